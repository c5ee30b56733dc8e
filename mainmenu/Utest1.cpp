/*
 * Edits the watch list, a vector of one text line per slot that is loaded from and saved to
 * WatchFileName. Navigation always stores the shown slot through BuildRecord before moving, and
 * ShowRecord splits the new slot's line back into the edits and radios. If loading fails, the
 * editor works on default slots and asks for confirmation before "閉じる" overwrites the unread file.
 * The company lookup takes the data source and folder that the settings dialog shows now. It
 * caches the first price file found, together with that origin, in PriceFile1, and searches for
 * the code in that file first and then in a second file when the source has one.
 */
#include "mainmenu/Utest1.h"

#include "mainmenu/Ukankyo.h"
#include "mainmenu/Utest3.h"
#include "mainmenu/lookup.h"
#include "mainmenu/watchentry.h"
#include "platform/beep.h"
#include "platform/dialogs.h"
#include "platform/runtime.h"
#include "platform/textfile.h"
#include "platform/widgets.h"
#include "shared/dateparts.h"
#include "shared/settings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <exception>
#include <iterator>
#include <utility>
#include <vector>

// The single editor instance.
TForm1* Form1 = nullptr;
// Path of the first price file found by the last lookup; empty means the next lookup searches
// again. FormCreate clears it.
std::string PriceFile1;

namespace {

// Where PriceFile1 was found; a lookup for another source or folder searches anew.
mainmenu::LookupOrigin PriceFile1Origin;

const std::string ClearQuestion = "このデータを消去します。\r\nよろしいですか？";
const std::string NoPriceFileText =
    "株価ファイルを発見できませんでした。\r\n"
    "会社名を参照する場合は、環境設定画面で設定したフォルダに\r\n"
    "最近の株価ファイルを置いてください。";
const std::string NoCompanyText =
    "株価ファイルには、入力された証券コードの会社は\r\n"
    "存在しません。\r\n"
    "株価ファイルに納められていない会社の株価は\r\n"
    "監視することができません。";
const std::string ReplaceUnreadText =
    "kansidtf.dat は起動時に読み込めませんでした。\r\n"
    "保存すると、このファイルを今の監視内容で置き換えます。\r\n"
    "よろしいですか？";

// Lets pending messages through once so an interim text is painted, but
// keeps the investor's clicks and keys for later: a "次" or "閉じる" run
// now would store the interim text with the slot.
void paintPendingMessages()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The editor's controls: labels 14 pixels high, edits 21, radios 18 and
// buttons 75 by 25.
const auto group = &platform::captioned<QGroupBox>;

QLabel* label(QWidget* parent, const std::string& caption, int left, int top, int width)
{
    return platform::captioned<QLabel>(parent, caption, left, top, width, 14);
}

QLineEdit* edit(QWidget* parent, int left, int top, int width)
{
    return platform::lengthFreeEdit(parent, left, top, width, 21);
}

QPushButton* button(QWidget* parent, const std::string& caption, int left, int top)
{
    return platform::captioned<QPushButton>(parent, caption, left, top, 75, 25);
}

QRadioButton* radio(QWidget* parent, const std::string& caption, int left, int top, int width)
{
    return platform::captioned<QRadioButton>(parent, caption, left, top, width, 18);
}

} // namespace

TForm1::TForm1(QWidget* parent) : platform::Form(parent)
{
    platform::setWindowCaption(this, "監視内容設定画面");
    platform::applyFormFont(this);
    platform::setFormSize(this, 569, 434);

    GroupBox6 = group(this, "監視ＮＯ", 8, 4, 545, 50);
    Label1 = label(GroupBox6, "監視ＮＯ", 12, 22, 52);
    kansi_no_Edit = edit(GroupBox6, 66, 18, 41);
    // The slot number changes only through "前" and "次".
    kansi_no_Edit->setReadOnly(true);
    mae_Btn = button(GroupBox6, "前", 128, 16);
    tugi_Btn = button(GroupBox6, "次", 208, 16);
    clear_Btn = button(GroupBox6, "クリア", 360, 16);
    syuryo_Btn = button(GroupBox6, "閉じる", 448, 16);

    PageControl1 = new QTabWidget(this);
    platform::place(PageControl1, 8, 60, 545, 341);
    TabSheet1 = new QWidget;
    PageControl1->addTab(TabSheet1, QString());
    platform::setTabCaption(PageControl1, 0, "監視内容設定");

    syoken_GBox = group(TabSheet1, "証券コード", 8, 6, 521, 50);
    Label2 = label(syoken_GBox, "証券コード", 12, 22, 62);
    syoken_no_Edit = edit(syoken_GBox, 76, 18, 57);
    Label3 = label(syoken_GBox, "会社名", 150, 22, 40);
    kaisyamei_Edit = edit(syoken_GBox, 192, 18, 233);
    kaisya_Btn = button(syoken_GBox, "参照", 436, 16);

    kakaku_GBox = group(TabSheet1, "価格を監視", 8, 60, 521, 126);
    kingaku_RBtn = radio(kakaku_GBox, "金額で指定する", 12, 16, 180);
    wariai_RBtn = radio(kakaku_GBox, "基準価格との割合で指定する", 200, 16, 240);
    kingaku_GBox = group(kakaku_GBox, "", 12, 36, 177, 82);
    Label4 = label(kingaku_GBox, "上限価格", 8, 18, 52);
    jyogen_Edit = edit(kingaku_GBox, 62, 14, 81);
    Label5 = label(kingaku_GBox, "円", 148, 18, 16);
    Label6 = label(kingaku_GBox, "下限価格", 8, 50, 52);
    kagen_Edit = edit(kingaku_GBox, 62, 46, 81);
    Label7 = label(kingaku_GBox, "円", 148, 50, 16);
    wariai_GBox = group(kakaku_GBox, "", 200, 36, 309, 82);
    Label8 = label(wariai_GBox, "基準価格", 8, 12, 52);
    kijyun_Edit = edit(wariai_GBox, 62, 8, 81);
    Label9 = label(wariai_GBox, "円", 148, 12, 16);
    Label10 = label(wariai_GBox, "基準価格の", 8, 36, 64);
    percent1_Edit = edit(wariai_GBox, 74, 32, 41);
    Label11 = label(wariai_GBox, "％増の価格を上限価格とする", 120, 36, 180);
    Label12 = label(wariai_GBox, "基準価格の", 8, 60, 64);
    percent2_Edit = edit(wariai_GBox, 74, 56, 41);
    Label13 = label(wariai_GBox, "％減の価格を下限価格とする", 120, 60, 180);

    kakakuhenka_GBox = group(TabSheet1, "価格変化を監視", 8, 190, 257, 72);
    Label14 = label(kakakuhenka_GBox, "上限前日比", 10, 20, 64);
    jyosyo_Edit = edit(kakakuhenka_GBox, 76, 16, 97);
    Label15 = label(kakakuhenka_GBox, "円", 178, 20, 16);
    Label16 = label(kakakuhenka_GBox, "下限前日比", 10, 46, 64);
    geraku_Edit = edit(kakakuhenka_GBox, 76, 42, 97);
    Label17 = label(kakakuhenka_GBox, "円", 178, 46, 16);

    dekidaka_GBox = group(TabSheet1, "出来高の監視", 272, 190, 257, 72);
    Label18 = label(dekidaka_GBox, "上限出来高", 10, 20, 64);
    zouka_Edit = edit(dekidaka_GBox, 76, 16, 97);
    Label19 = label(dekidaka_GBox, "千株", 178, 20, 28);
    Label20 = label(dekidaka_GBox, "下限出来高", 10, 46, 64);
    gensyo_Edit = edit(dekidaka_GBox, 76, 42, 97);
    Label21 = label(dekidaka_GBox, "千株", 178, 46, 28);

    hanteitaisyo_GBox = group(TabSheet1, "価格監視時の判定対象値", 8, 268, 521, 40);
    highlow_RBtn = radio(hanteitaisyo_GBox, "高値安値で判定する", 16, 16, 160);
    last_RBtn = radio(hanteitaisyo_GBox, "終値で判定する", 200, 16, 160);

    // Accessibility tools name each edit by its label, not by its group box;
    // the two percents by the label after them, which tells them apart.
    const std::pair<QLabel*, QLineEdit*> buddies[] = {
        {Label1, kansi_no_Edit}, {Label2, syoken_no_Edit}, {Label3, kaisyamei_Edit}, {Label4, jyogen_Edit},
        {Label6, kagen_Edit},    {Label8, kijyun_Edit},    {Label11, percent1_Edit}, {Label13, percent2_Edit},
        {Label14, jyosyo_Edit},  {Label16, geraku_Edit},   {Label18, zouka_Edit},    {Label20, gensyo_Edit},
    };
    for (const auto& [caption, field] : buddies)
        caption->setBuddy(field);

    // This order is the index order of WatchEntryFields::texts that BuildRecord and ShowRecord
    // pass through, and ClearControls relies on index 0 being the code edit.
    QLineEdit* const fields[mainmenu::WatchTextFields] = {syoken_no_Edit, kaisyamei_Edit, jyogen_Edit,   kagen_Edit,
                                                          kijyun_Edit,    percent1_Edit,  percent2_Edit, jyosyo_Edit,
                                                          geraku_Edit,    zouka_Edit,     gensyo_Edit};
    for (int i = 0; i < mainmenu::WatchTextFields; ++i) {
        fieldEdits_[i] = fields[i];
        // A comma would split the unquoted line when read back, and the file
        // is Shift-JIS.
        platform::restrictToShiftJis(fields[i], ",");
    }

    // The state of the layout; creation then shows slot 1 over it.
    platform::setText(syoken_no_Edit, "0000");
    // Amount mode and close-price judging are the layout's defaults, the same ones that
    // ClearControls restores.
    kingaku_RBtn->setChecked(true);
    last_RBtn->setChecked(true);
    platform::radioGroup({kingaku_RBtn, wariai_RBtn});
    platform::radioGroup({highlow_RBtn, last_RBtn});

    platform::connectGuarded(tugi_Btn, &QPushButton::clicked, this, &TForm1::tugi_BtnClick);
    platform::connectGuarded(mae_Btn, &QPushButton::clicked, this, &TForm1::mae_BtnClick);
    platform::connectGuarded(syuryo_Btn, &QPushButton::clicked, this, &TForm1::syuryo_BtnClick);
    platform::connectGuarded(clear_Btn, &QPushButton::clicked, this, &TForm1::clear_BtnClick);
    platform::connectGuarded(kaisya_Btn, &QPushButton::clicked, this, &TForm1::kaisya_BtnClick);
    platform::onRelease(kingaku_RBtn, platform::guardedHandler(this, &TForm1::kingaku_RBtnMouseUp),
                        platform::guardedHandler(this, &TForm1::kingaku_RBtnKeyUp));
    platform::onRelease(wariai_RBtn, platform::guardedHandler(this, &TForm1::wariai_RBtnMouseUp),
                        platform::guardedHandler(this, &TForm1::wariai_RBtnKeyUp));
}

// Loads the list, shows slot 1 and forgets any cached price file. A load error is rethrown only
// after the window shows data.
void TForm1::FormCreate()
{
    WatchFileName = shared::WatchFileName;
    // Filled with defaults first, so a failed load still leaves shared::SlotCount usable slots.
    WatchList.assign(shared::SlotCount, shared::DefaultEntry);
    WatchListUnread = false;
    std::exception_ptr loadError;
    try {
        std::vector<std::string> lines = shared::LoadWatchList(WatchFileName, shared::DefaultEntry);
        // On success the loaded lines replace the defaults, and navigation wraps at the list's
        // size, whatever it is.
        WatchList.assign(std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    } catch (...) {
        // The editor still works on 30 unused slots; the error is shown once
        // the window is complete.
        WatchListUnread = true;
        loadError = std::current_exception();
    }
    CurIndex = 0;
    ShowSlotNumber();
    ShowRecord();
    // Clearing the cache forces the next lookup to search again.
    PriceFile1.clear();
    if (loadError)
        std::rethrow_exception(loadError);
}

void TForm1::FormDestroy()
{
    // Changes not written by "閉じる" are lost.
    WatchList.clear();
}

// Reads every field edit, the disabled ones included, and the two mode radios, then joins them
// into one line through mainmenu::JoinWatchEntry.
std::string TForm1::BuildRecord()
{
    // The texts as the edits hold them: a field shown as loaded is not copied
    // before the line is built.
    platform::SharedText texts[mainmenu::WatchTextFields];
    mainmenu::WatchEntryFields f;
    for (int i = 0; i < mainmenu::WatchTextFields; ++i)
        f.texts[i] = texts[i] = platform::sharedText(fieldEdits_[i]);
    f.wariai = wariai_RBtn->isChecked();
    f.highlow = highlow_RBtn->isChecked();
    return mainmenu::JoinWatchEntry(f);
}

void TForm1::ShowRecord()
{
    // SplitWatchEntry describes each field as a part of the stored line, and line.part gives that
    // part's text for the edit.
    const platform::SharedText& line = WatchList[CurIndex];
    const mainmenu::WatchEntryFields f = mainmenu::SplitWatchEntry(line);
    for (int i = 0; i < mainmenu::WatchTextFields; ++i)
        platform::setText(fieldEdits_[i], line.part(f.texts[i]));
    (f.wariai ? wariai_RBtn : kingaku_RBtn)->setChecked(true);
    (f.highlow ? highlow_RBtn : last_RBtn)->setChecked(true);
    // Needed here because the release handlers fire only on user input, not when the radios are
    // set from code.
    UpdatePriceModeEnabled();
}

void TForm1::ShowSlotNumber()
{
    platform::setText(kansi_no_Edit, mainmenu::SlotNumberText(CurIndex));
}

// Amount mode enables the upper and lower prices, and ratio mode enables the base price and both
// percents; disabled edits keep their text and are still stored.
void TForm1::UpdatePriceModeEnabled()
{
    jyogen_Edit->setEnabled(kingaku_RBtn->isChecked());
    kagen_Edit->setEnabled(kingaku_RBtn->isChecked());
    kijyun_Edit->setEnabled(wariai_RBtn->isChecked());
    percent1_Edit->setEnabled(wariai_RBtn->isChecked());
    percent2_Edit->setEnabled(wariai_RBtn->isChecked());
}

// Resets the code to "0000" and empties every other field edit, starting at index 1.
void TForm1::ClearControls()
{
    platform::setText(syoken_no_Edit, "0000");
    for (int i = 1; i < mainmenu::WatchTextFields; ++i)
        platform::setText(fieldEdits_[i], std::string());
    kingaku_RBtn->setChecked(true);
    last_RBtn->setChecked(true);
    UpdatePriceModeEnabled();
}

// The stored line is replaced only when the built one differs from it.
void TForm1::StoreShownSlot()
{
    std::string line = BuildRecord();
    if (WatchList[CurIndex] != line)
        WatchList[CurIndex] = std::move(line);
}

// With 30 slots, "次" on index 29 moves to 30, which wraps to 0.
void TForm1::tugi_BtnClick()
{
    StoreShownSlot();
    if (++CurIndex >= static_cast<int>(WatchList.size()))
        CurIndex = 0;
    ShowSlotNumber();
    ShowRecord();
}

void TForm1::mae_BtnClick()
{
    StoreShownSlot();
    // "前" on index 0 gives -1, which wraps to the last index, 29 for 30 slots.
    if (--CurIndex < 0)
        CurIndex = static_cast<std::int16_t>(WatchList.size() - 1);
    ShowSlotNumber();
    ShowRecord();
}

// The shown slot is stored before the question, so cancelling keeps it in memory. If the save
// throws, the window stays open and the unread flag is not cleared.
void TForm1::syuryo_BtnClick()
{
    StoreShownSlot();
    if (WatchListUnread && platform::messageDlg(ReplaceUnreadText, platform::MsgDlgType::Warning,
                                                platform::MsgDlgButtons::OkCancel) != platform::ModalResult::Ok)
        return;
    // Writes every slot in memory to WatchFileName.
    platform::saveStringList(WatchFileName, WatchList);
    WatchListUnread = false;
    hide();
}

void TForm1::clear_BtnClick()
{
    if (platform::messageDlg(ClearQuestion, platform::MsgDlgType::Warning, platform::MsgDlgButtons::OkCancel) !=
        platform::ModalResult::Ok)
        return;
    ClearControls();
    // The slot is reset in memory at once, without waiting for navigation.
    WatchList[CurIndex] = shared::DefaultEntry;
}

void TForm1::kingaku_RBtnMouseUp()
{
    UpdatePriceModeEnabled();
}
void TForm1::wariai_RBtnMouseUp()
{
    UpdatePriceModeEnabled();
}
void TForm1::kingaku_RBtnKeyUp()
{
    UpdatePriceModeEnabled();
}
void TForm1::wariai_RBtnKeyUp()
{
    UpdatePriceModeEnabled();
}

// Builds candidate names from the prefix, the extension and today's date, and returns the first
// that exists. When none exists it beeps, shows the no-file message and returns an empty string.
std::string TForm1::FindNewestPriceFile(const std::string& prefix, const std::string& extension)
{
    shared::DatePartsRecord today;
    shared::TakeDateParts(today);
    const std::string found =
        mainmenu::FirstExistingFile(mainmenu::LookupFileNames(prefix, extension, {today.Year, today.Month, today.Day}));
    if (found.empty()) {
        platform::messageBeep(0);
        platform::messageDlg(NoPriceFileText, platform::MsgDlgType::Error, platform::MsgDlgButtons::Ok);
    }
    return found;
}

// Callers treat mainmenu::FileEnd as "code not in this file".
std::string TForm1::LookupCompanyName(const std::string& fileName, const std::string& code,
                                      const std::string& separator, const std::string& quote, std::uint8_t codeColumn,
                                      std::uint8_t nameColumn)
{
    return mainmenu::ScanCompanyName(fileName, code, separator, quote, codeColumn, nameColumn);
}

void TForm1::kaisya_BtnClick()
{
    // Kept so that any exception can put the company name back as it was.
    const platform::SharedText nameBefore = platform::sharedText(kaisyamei_Edit);
    // The guard covers the whole handler, because setCurrentDir below changes the working
    // directory for the search.
    const platform::ReturnToFolder back(Form3->StartDir);
    try {
        // The source and folder selected now, not the ones at start-up.
        const TksForm::LookupSource source = ksForm->CurrentLookupSource();
        const shared::PriceFileParams& p = source.params;
        platform::setCurrentDir(source.dataDir); // when it fails, the search runs where we are
        // The Nifty source looks the code up with a "0" appended: code 1234 is searched as 12340.
        const std::string code = platform::text(syoken_no_Edit) + (source.nifty ? "0" : "");
        const mainmenu::LookupOrigin origin{source.nifty, source.dataDir};

        // The cached file belongs to one source and folder; a change to either forces a new
        // search.
        if (!PriceFile1.empty() && !(PriceFile1Origin == origin))
            PriceFile1.clear();
        if (PriceFile1.empty()) {
            PriceFile1 = FindNewestPriceFile(p.FilePrefix, p.FileExt);
            PriceFile1Origin = origin;
        }
        // Nothing to look in; FindNewestPriceFile has already reported it.
        if (PriceFile1.empty())
            return;

        std::string PriceFile2;
        // Searched only for sources with a second prefix; not finding it shows the same no-file
        // message, but the lookup goes on with the first file.
        if (!p.FilePrefix2.empty())
            PriceFile2 = FindNewestPriceFile(p.FilePrefix2, p.FileExt);

        // The interim text is painted before the scan blocks the window.
        platform::setText(kaisyamei_Edit, mainmenu::NowSearching);
        paintPendingMessages();
        std::string name = LookupCompanyName(PriceFile1, code, p.FieldSep, "\"", p.CodeColumn, p.NameColumn);
        // The second file is read only when the first one reached its end without the code.
        if (name == mainmenu::FileEnd && !p.FilePrefix2.empty() && !PriceFile2.empty()) {
            platform::setText(kaisyamei_Edit, mainmenu::SearchingNextFile);
            paintPendingMessages();
            name = LookupCompanyName(PriceFile2, code, p.FieldSep, "\"", p.CodeColumn, p.NameColumn);
        }

        if (name != mainmenu::FileEnd) {
            platform::setText(kaisyamei_Edit, mainmenu::NameForEdit(name));
        } else {
            platform::messageBeep(0);
            platform::messageDlg(NoCompanyText, platform::MsgDlgType::Error, platform::MsgDlgButtons::Ok);
            // A code found in neither file leaves the company name empty after the error.
            platform::setText(kaisyamei_Edit, std::string());
        }
    } catch (...) {
        // An interim text must not stay in the edit to be stored with the slot.
        platform::setText(kaisyamei_Edit, nameBefore);
        throw;
    }
}
