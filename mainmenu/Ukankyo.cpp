/*
 * Builds and runs the five-page environment settings dialog, whose controls mirror one
 * kankyo::EnvChoices value. FormCreate reads the settings file line by line into a copy of the
 * choices now shown, then shows the result. Every close turns the shown controls back into choices
 * and writes all the lines again; a failed write keeps the window open. Two enable rules tie the
 * message-time and editor-path controls to their radios, and they are applied again after each
 * load and each release on those radios. The price-file lookup parameters follow the data-source
 * radio: they are set at creation and recomputed whenever the watch editor asks through
 * CurrentLookupSource.
 */
#include "mainmenu/Ukankyo.h"

#include "mainmenu/Utest3.h"
#include "mainmenu/kankyo_steps.h"
#include "platform/runtime.h"
#include "platform/textfile.h"
#include "platform/widgets.h"
#include "shared/pricefile.h"
#include "shared/settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>

#include <tuple>

// The single dialog instance, reached by the watch editor's company lookup through
// CurrentLookupSource.
TksForm* ksForm = nullptr;

namespace {

// The settings file, named at creation and written again at every close.
std::string KankyoFileName;

// Tabs padded as narrowly as the desktop's own tab control pads them, so that
// the five captions stand side by side, whole, at the form font.
class NarrowTabStyle : public QProxyStyle {
public:
    // Wraps a fresh instance of the application's current style, created by name, so that only
    // this tab bar gets the narrower padding. QProxyStyle takes ownership of that base style, and
    // setParent ties the proxy's own lifetime to the owner.
    explicit NarrowTabStyle(QObject* owner) : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
    {
        setParent(owner);
    }

    // Only the horizontal tab padding is replaced; every other metric comes from the wrapped
    // style.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return TabPadding;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    static constexpr int TabPadding = 12; // both sides together
};

// The dialog's controls: labels 13 pixels high, edits 20 and radios 17.
const auto groupBox = &platform::captioned<QGroupBox>;
const auto button = &platform::captioned<QPushButton>;

QRadioButton* radio(QGroupBox* box, const std::string& caption, int left, int top, int width)
{
    return platform::captioned<QRadioButton>(box, caption, left, top, width, 17);
}

QLabel* label(QWidget* parent, const std::string& caption, int left, int top, int width)
{
    return platform::captioned<QLabel>(parent, caption, left, top, width, 13);
}

QLineEdit* edit(QWidget* parent, int left, int top, int width)
{
    return platform::lengthFreeEdit(parent, left, top, width, 20);
}

// Checks the first radio when first is true and the second otherwise. It never unchecks the
// partner itself, which is why the constructor calls ShowChoices only after the radioGroup calls.
void selectOne(bool first, QRadioButton* firstRadio, QRadioButton* secondRadio)
{
    (first ? firstRadio : secondRadio)->setChecked(true);
}

} // namespace

// Places every control at fixed pixel positions, shows the default choices, then wires the
// handlers; no file is read until FormCreate.
TksForm::TksForm(QWidget* parent) : platform::Form(parent)
{
    platform::setWindowCaption(this, "環境設定画面");
    platform::applyFormFont(this);
    platform::setFormSize(this, 449, 327);

    PageControl1 = new QTabWidget(this);
    platform::place(PageControl1, 8, 8, 425, 257);
    QTabBar* tabBar = PageControl1->tabBar();
    // The style is parented to the tab bar, so it is deleted along with the tab bar.
    tabBar->setStyle(new NarrowTabStyle(tabBar));
    // With no eliding and no scroll buttons, all five captions must fit in the bar at full length;
    // NarrowTabStyle's padding is what makes them fit.
    PageControl1->setElideMode(Qt::ElideNone);
    PageControl1->setUsesScrollButtons(false);
    TabSheet1 = new QWidget;
    TabSheet3 = new QWidget;
    TabSheet5 = new QWidget;
    TabSheet2 = new QWidget;
    TabSheet4 = new QWidget;
    // The tab indexes follow this array, not the TabSheet numbers: index 0 is TabSheet1, which
    // FormCreate selects, and index 1 is TabSheet3.
    const struct {
        QWidget* page;
        const char* caption;
    } pages[] = {
        {TabSheet1, "使用データ設定"}, {TabSheet3, "作業後ファイル表示"},
        {TabSheet5, "表示エディタ"},   {TabSheet2, "メッセージ表示"},
        {TabSheet4, "その他"},
    };
    // Each tab is added with an empty caption, and its text is then set through the index that
    // addTab returned.
    for (const auto& p : pages)
        platform::setTabCaption(PageControl1, PageControl1->addTab(p.page, QString()), p.caption);

    // Page 1: the data source and the price folder.
    GroupBox1 = groupBox(TabSheet1, "使用するデータファイル", 16, 16, 385, 81);
    kabboard_RBtn = radio(GroupBox1, "株価ボード（ＫＣ－２０Ｗ）", 16, 24, 353);
    kabukatu_RBtn = radio(GroupBox1, "株勝（Ｎｉｆｔｙ）", 16, 48, 353);
    GroupBox4 = groupBox(TabSheet1, "データファイルの存在するフォルダ", 16, 112, 385, 73);
    datadir_Edit = edit(GroupBox4, 16, 32, 273);
    // Every close writes the paths: what was typed must have a Shift-JIS form
    // that names the same file.
    platform::restrictToShiftJisName(datadir_Edit);
    sansyo_Btn1 = button(GroupBox4, "参照", 296, 30, 75, 25);

    // Page 2: when the two result files are shown.
    const int wide[] = {353, 353, 353};
    // The wide array gives each of the group's three radios a width of 353, and parts() unpacks
    // the group box and its radios into the members in this order.
    std::tie(GroupBox3, dt_hyoji1_RBtn, dt_hyoji2_RBtn, dt_nohyoji_RBtn) =
        platform::displayModeGroup(TabSheet3, "株価データファイルの表示", {16, 8, 385, 97}, 16, 24, wide).parts();
    std::tie(GroupBox5, ck_hyoji1_RBtn, ck_hyoji2_RBtn, ck_nohyoji_RBtn) =
        platform::displayModeGroup(TabSheet3, "持株チェック結果ファイルの表示", {16, 112, 385, 97}, 16, 24, wide)
            .parts();

    // Page 3: the editor that opens them.
    GroupBox8 = groupBox(TabSheet5, "株価データファイル、持株チェック結果ファイルを表示するエディタ", 16, 16, 385, 145);
    kanrenzuke_RBtn = radio(GroupBox8, "テキストファイルに関連付けられたエディタを利用する", 16, 28, 353);
    editer_settei_RBtn = radio(GroupBox8, "使用するエディタを設定する", 16, 52, 353);
    editer_name_Edit = edit(GroupBox8, 32, 84, 257);
    platform::restrictToShiftJisName(editer_name_Edit);
    editer_sansyo_Btn = button(GroupBox8, "参照", 296, 82, 75, 25);

    // Page 4: the messages of the check run.
    GroupBox2 = groupBox(TabSheet2, "実行中のメッセージ表示", 16, 16, 385, 129);
    msg_RBtn = radio(GroupBox2, "メッセージを表示する", 16, 24, 353);
    nomsg_RBtn = radio(GroupBox2, "メッセージを表示しない", 16, 48, 353);
    Label1 = label(GroupBox2, "終了時メッセージ表示時間", 32, 88, 150);
    msgtime_Edit = edit(GroupBox2, 184, 84, 33);
    // The seconds change only through the up-down, whose handlers keep the value between 1 and 60.
    msgtime_Edit->setReadOnly(true);
    msgtime_UD = new platform::UpDown(GroupBox2);
    platform::place(msgtime_UD, 217, 84, 16, 20);
    platform::setHint(msgtime_UD, "右クリック１０秒、左クリックで１秒変更できます");
    Label2 = label(GroupBox2, "秒", 240, 88, 12);
    Label1->setBuddy(msgtime_Edit); // named by its label, not by the group box

    // Page 5: deleting old files and the new-file condition.
    GroupBox6 = groupBox(TabSheet4, "ファイルの自動削除", 16, 8, 385, 97);
    Label3 = label(GroupBox6, "株価データファイル、持株チェック結果ファイルについて", 16, 22, 353);
    sakujyo_RBtn = radio(GroupBox6, "古いファイルを自動削除する", 16, 44, 353);
    nosakujyo_RBtn = radio(GroupBox6, "自動削除を行わない", 16, 68, 353);
    GroupBox7 = groupBox(TabSheet4, "作業を行う条件", 16, 112, 385, 81);
    jyoken_RBtn = radio(GroupBox7, "新規の株価ファイルがある場合のみ作業を行う", 16, 24, 353);
    nojyoken_RBtn = radio(GroupBox7, "新規の株価ファイルのあるなしにかかわらず作業を行う", 16, 48, 353);

    tojiru_Btn = button(this, "閉じる", 304, 272, 121, 25);

    // Pairs the two-way radios that ShowChoices sets one side of; the display-mode groups on page
    // 2 are built by displayModeGroup instead.
    platform::radioGroup({kabboard_RBtn, kabukatu_RBtn});
    platform::radioGroup({kanrenzuke_RBtn, editer_settei_RBtn});
    platform::radioGroup({msg_RBtn, nomsg_RBtn});
    platform::radioGroup({sakujyo_RBtn, nosakujyo_RBtn});
    platform::radioGroup({jyoken_RBtn, nojyoken_RBtn});

    // Shows the default choices first, so the controls are filled even when no settings file
    // exists, and LoadSettings starts from these values.
    ShowChoices(kankyo::EnvChoices{});

    platform::connectGuarded(tojiru_Btn, &QPushButton::clicked, this, &TksForm::tojiru_BtnClick);
    platform::connectGuarded(sansyo_Btn1, &QPushButton::clicked, this, &TksForm::sansyo_Btn1Click);
    platform::connectGuarded(editer_sansyo_Btn, &QPushButton::clicked, this, &TksForm::editer_sansyo_BtnClick);
    platform::connectGuarded(msgtime_UD, &platform::UpDown::clicked, this, &TksForm::msgtime_UDClick);
    platform::connectGuarded(msgtime_UD, &platform::UpDown::mouseDown, this, &TksForm::msgtime_UDMouseDown);
    // A key released on either radio of a pair applies its rule.
    const auto msgKeyUp = platform::guardedHandler(this, &TksForm::UpdateMsgTimeEnabled);
    const auto editorKeyUp = platform::guardedHandler(this, &TksForm::UpdateEditorEnabled);
    platform::onRelease(msg_RBtn, platform::guardedHandler(this, &TksForm::msg_RBtnMouseUp), msgKeyUp);
    platform::onRelease(nomsg_RBtn, platform::guardedHandler(this, &TksForm::nomsg_RBtnMouseUp), msgKeyUp);
    platform::onRelease(kanrenzuke_RBtn, platform::guardedHandler(this, &TksForm::kanrenzuke_RBtnMouseUp), editorKeyUp);
    platform::onRelease(editer_settei_RBtn, platform::guardedHandler(this, &TksForm::editer_settei_RBtnMouseUp),
                        editorKeyUp);
}

// Selects the first tab and fixes the file name that both the load and every later close use. The
// enable rules and lookup parameters are applied on both paths; a load error is rethrown
// afterwards so that the caller reports it.
void TksForm::FormCreate()
{
    PageControl1->setCurrentIndex(0);
    KankyoFileName = shared::EnvFileName;
    // Also after a file that cannot be read, the dialog's states and the
    // lookup parameters must match what it shows.
    try {
        LoadSettings();
    } catch (...) {
        UpdateMsgTimeEnabled();
        UpdateEditorEnabled();
        SetLookupParams();
        throw;
    }
    UpdateMsgTimeEnabled();
    UpdateEditorEnabled();
    SetLookupParams();
}

void TksForm::LoadSettings()
{
    // A missing file is not an error: the defaults shown by the constructor stay.
    if (!platform::fileExists(KankyoFileName))
        return;
    // Starting from the shown choices means each line applies only its own field; if reading fails
    // partway, the fields not yet read keep their shown values.
    kankyo::EnvChoices choices = CurrentChoices();
    try {
        platform::TextReader reader(KankyoFileName);
        // Always reads shared::EnvLineCount lines, applying line n to field n through
        // kankyo::ApplyEnvLine.
        for (int number = 1; number <= shared::EnvLineCount; ++number)
            kankyo::ApplyEnvLine(choices, number, reader.readLine());
        reader.close();
    } catch (...) {
        ShowChoices(choices); // the lines read before the failure
        throw;
    }
    ShowChoices(choices);
}

// Writes every field from the controls as they are now, so unsaved edits are kept by any close.
void TksForm::FormClose()
{
    const kankyo::EnvChoices choices = CurrentChoices();
    platform::saveStringList(KankyoFileName, kankyo::EnvLines(choices));
}

void TksForm::closeEvent(QCloseEvent* event)
{
    // At program end the windows go without their close handlers.
    if (platform::app::terminated()) {
        event->accept();
        return;
    }
    // The window is accepted only when guarded reports that FormClose finished; otherwise it stays
    // open with the user's input intact.
    if (platform::guarded([this] { FormClose(); }))
        event->accept();
    else
        event->ignore();
}

void TksForm::tojiru_BtnClick()
{
    close();
}

// Shared by both browse buttons, each of which sets the request's title and file name first; the
// result is empty when the dialog gives no file.
std::optional<std::string> TksForm::Browse()
{
    std::optional<std::string> chosen;
    {
        // The inner scope limits the ReturnToFolder guard on Form3->StartDir to the dialog call
        // alone.
        const platform::ReturnToFolder back(Form3->StartDir);
        chosen = platform::openFileDialog(sansyo_ODlg);
    }
    if (chosen)
        sansyo_ODlg.fileName = *chosen;
    return chosen;
}

void TksForm::sansyo_Btn1Click()
{
    // A folder is chosen by picking any file inside it; dummy.dat is only the preset name, and
    // only the directory part of the chosen path is kept.
    sansyo_ODlg.title = "参照するフォルダ内の任意のファイルを選択してください";
    sansyo_ODlg.fileName = "dummy.dat";
    if (const auto chosen = Browse())
        platform::setText(datadir_Edit, platform::extractFileDir(*chosen));
}

void TksForm::editer_sansyo_BtnClick()
{
    sansyo_ODlg.title = "参照するファイルを選択してください";
    // The editor browse starts with no preset name, and the whole chosen path goes into the edit.
    sansyo_ODlg.fileName.clear();
    if (const auto chosen = Browse())
        platform::setText(editer_name_Edit, *chosen);
}

// The up arrow adds 1 and the down arrow subtracts 1, kept between 1 and 60 by
// kankyo::StepClamped.
void TksForm::msgtime_UDClick(platform::UpDown::Button button)
{
    const std::int16_t step = button == platform::UpDown::Button::Up ? 1 : -1;
    platform::setText(msgtime_Edit, StepClamped(platform::text(msgtime_Edit), step, 1, 60));
}

// Only the right button acts here: it adds 10, wrapped within 1 to 60 by kankyo::StepWrapped.
void TksForm::msgtime_UDMouseDown(Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    platform::setText(msgtime_Edit, StepWrapped(platform::text(msgtime_Edit), 10, 1, 60));
}

void TksForm::msg_RBtnMouseUp()
{
    UpdateMsgTimeEnabled();
}

void TksForm::nomsg_RBtnMouseUp()
{
    UpdateMsgTimeEnabled();
}

void TksForm::kanrenzuke_RBtnMouseUp()
{
    UpdateEditorEnabled();
}

void TksForm::editer_settei_RBtnMouseUp()
{
    UpdateEditorEnabled();
}

// The board radio selects the board parameters; otherwise, with the Nifty radio checked, the Nifty
// parameters are used.
void TksForm::SetLookupParams()
{
    lookupParams_ = kabboard_RBtn->isChecked() ? shared::BoardSourceParams() : shared::NiftySourceParams();
}

// Recomputes the parameters first, so that a source switched since creation is honoured before any
// close has written the file.
TksForm::LookupSource TksForm::CurrentLookupSource()
{
    SetLookupParams();
    // The folder is the edit's current text, which may differ from what the file holds.
    return LookupSource{lookupParams_, kabukatu_RBtn->isChecked(), platform::text(datadir_Edit)};
}

std::string TksForm::StepClamped(const std::string& text, std::int16_t step, std::int16_t minimum, std::int16_t maximum)
{
    return kankyo::StepClamped(text, step, minimum, maximum);
}

std::string TksForm::StepWrapped(const std::string& text, std::int16_t step, std::int16_t minimum, std::int16_t maximum)
{
    return kankyo::StepWrapped(text, step, minimum, maximum);
}

// The seconds edit and its up-down are usable only while the show-messages radio is checked.
void TksForm::UpdateMsgTimeEnabled()
{
    const bool on = msg_RBtn->isChecked();
    msgtime_Edit->setEnabled(on);
    msgtime_UD->setEnabled(on);
}

// The editor path and its browse button are usable only while "set the editor" is checked;
// choosing the association leaves the path text in place.
void TksForm::UpdateEditorEnabled()
{
    const bool on = editer_settei_RBtn->isChecked();
    editer_name_Edit->setEnabled(on);
    editer_sansyo_Btn->setEnabled(on);
}

// Each field is set from its matching member of c; for the two-way pairs, true checks the first
// radio.
void TksForm::ShowChoices(const kankyo::EnvChoices& c)
{
    selectOne(c.boardSource, kabboard_RBtn, kabukatu_RBtn);
    platform::setText(datadir_Edit, c.dataDir);
    platform::selectDisplayMode({GroupBox3, dt_hyoji1_RBtn, dt_hyoji2_RBtn, dt_nohyoji_RBtn}, c.dayDisplay);
    platform::selectDisplayMode({GroupBox5, ck_hyoji1_RBtn, ck_hyoji2_RBtn, ck_nohyoji_RBtn}, c.checkDisplay);
    selectOne(c.showMessages, msg_RBtn, nomsg_RBtn);
    platform::setText(msgtime_Edit, c.msgTime);
    selectOne(c.deleteOld, sakujyo_RBtn, nosakujyo_RBtn);
    selectOne(c.newFilesOnly, jyoken_RBtn, nojyoken_RBtn);
    selectOne(c.byAssociation, kanrenzuke_RBtn, editer_settei_RBtn);
    platform::setText(editer_name_Edit, c.editorPath);
}

// The inverse of ShowChoices, and the source of every write; each boolean is read from the radio
// that ShowChoices checks when the value is true.
kankyo::EnvChoices TksForm::CurrentChoices() const
{
    kankyo::EnvChoices c;
    c.boardSource = kabboard_RBtn->isChecked();
    c.dataDir = platform::sharedText(datadir_Edit);
    c.dayDisplay =
        platform::displayModeOf<kankyo::Display>({GroupBox3, dt_hyoji1_RBtn, dt_hyoji2_RBtn, dt_nohyoji_RBtn});
    c.checkDisplay =
        platform::displayModeOf<kankyo::Display>({GroupBox5, ck_hyoji1_RBtn, ck_hyoji2_RBtn, ck_nohyoji_RBtn});
    c.showMessages = msg_RBtn->isChecked();
    c.msgTime = platform::sharedText(msgtime_Edit);
    c.deleteOld = sakujyo_RBtn->isChecked();
    c.newFilesOnly = jyoken_RBtn->isChecked();
    c.byAssociation = kanrenzuke_RBtn->isChecked();
    c.editorPath = platform::sharedText(editer_name_Edit);
    return c;
}
