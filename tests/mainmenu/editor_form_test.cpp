// The conditions editor driven through its controls.
#include "mainmenu/Utest1.h"
#include "mainmenu/Utest3.h"

#include "platform/sjis.h"
#include "platform/widgets.h"
#include "shared/settings.h"
#include "tests/support/support.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using platform::ModalResult;
using platform::MsgDlgButtons;
using platform::MsgDlgType;
using shared::DefaultEntry;
using testing_support::crlf;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace fs = std::filesystem;

namespace {

// Builds the content an untouched editor writes: n copies of the default entry, SlotCount of them
// unless a count is given.
std::vector<std::string> defaults(int n = shared::SlotCount)
{
    return std::vector<std::string>(static_cast<std::size_t>(n), DefaultEntry);
}

// Owns one editor built inside a temporary folder, where the tests expect it to read and write
// kansidtf.dat.
class EditorForm : public ::testing::Test {
protected:
    // Clears the global form pointers so the next test starts with none set; the form itself is
    // destroyed afterwards with the fixture's unique_ptr.
    void TearDown() override
    {
        platform::app::reset();
        Form1 = nullptr;
        Form3 = nullptr;
    }

    // Loading happens at construction: WatchList is already filled right after this call, so tests
    // write kansidtf.dat before calling it.
    TForm1* create()
    {
        form.reset(platform::app::createForm<TForm1>());
        Form1 = form.get();
        return form.get();
    }

    std::string text(const QLineEdit* e) { return platform::text(e); }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Clicks 6 pixels in from the left at mid-height instead of the widget centre, which QTest
    // uses by default.
    void clickRadio(QRadioButton* r) { QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2)); }
    // Raw bytes, so Shift-JIS text and CRLF line ends are compared without conversion.
    std::string file() { return readBytes(dir.path() / "kansidtf.dat"); }

    // The eleven text edits in the order their fields appear in a saved line; shown() and the
    // input-filter test rely on this order.
    std::vector<QLineEdit*> fieldEdits() const
    {
        return {form->syoken_no_Edit, form->kaisyamei_Edit, form->jyogen_Edit,   form->kagen_Edit,
                form->kijyun_Edit,    form->percent1_Edit,  form->percent2_Edit, form->jyosyo_Edit,
                form->geraku_Edit,    form->zouka_Edit,     form->gensyo_Edit};
    }

    // The whole line the controls show, read back through the edits.
    std::string shown()
    {
        std::string line;
        for (QLineEdit* e : fieldEdits())
            line += text(e) + ",";
        // The radio pairs become the twelfth and thirteenth fields; only the checked radio of each
        // pair is read.
        line += form->wariai_RBtn->isChecked() ? "wariai," : "kingaku,";
        line += form->highlow_RBtn->isChecked() ? "highlow" : "last";
        return line;
    }

    // Holds kansidtf.dat for the length of one test.
    testing_support::TempDir dir;
    // Declared after dir, so the form is destroyed before the folder is removed.
    std::unique_ptr<TForm1> form;
};

} // namespace

// A fresh editor with no file shows slot 1 with the default entry in kingaku mode, so among the
// price edits only the two yen limits are enabled. syuryo_Btn then writes thirty default lines and
// hides the form.
TEST_F(EditorForm, NoFileShowsSlotOneUnusedAndClosingWritesThirtyDefaults)
{
    create();
    EXPECT_EQ(platform::sjis::fromQString(form->windowTitle()), "監視内容設定画面");
    // Loading without a file creates nothing; the file first appears when the editor closes.
    EXPECT_FALSE(testing_support::exists(dir.path() / "kansidtf.dat"));
    EXPECT_EQ(text(form->kansi_no_Edit), "1");
    EXPECT_TRUE(form->kansi_no_Edit->isReadOnly());
    EXPECT_EQ(shown(), DefaultEntry);
    EXPECT_TRUE(form->jyogen_Edit->isEnabled());
    EXPECT_TRUE(form->kagen_Edit->isEnabled());
    EXPECT_FALSE(form->kijyun_Edit->isEnabled());
    EXPECT_FALSE(form->percent1_Edit->isEnabled());
    EXPECT_FALSE(form->percent2_Edit->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{form->syoken_no_Edit, form->kaisyamei_Edit, form->jyosyo_Edit,
                                                      form->geraku_Edit, form->zouka_Edit, form->gensyo_Edit,
                                                      form->highlow_RBtn, form->last_RBtn, form->kaisya_Btn})
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();

    // Shown first so the check after the click proves the button hides it.
    form->show();
    click(form->syuryo_Btn);
    EXPECT_EQ(file(), crlf(defaults()));
    EXPECT_FALSE(form->isVisible());
}

// A 35-line file and a 3-line file both end up as exactly 30 slots. Extra lines are dropped,
// missing ones become the default entry, and the two-field line is padded to thirteen fields.
TEST_F(EditorForm, LongFileIsCutAndShortFileFilled)
{
    struct Case {
        int lines;
        int shortLineAt; // a line of two fields, written back as 13
    } cases[] = {{35, 2}, {3, 2}};
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        for (int i = 1; i <= c.lines; ++i)
            lines.push_back(i == c.shortLineAt
                                ? "7203,トヨタ"
                                : std::to_string(1000 + i) + ",社" + std::to_string(i) + ",,,,,,,,,,kingaku,last");
        writeBytes(dir.path() / "kansidtf.dat", crlf(lines));
        create();

        std::vector<std::string> expected = lines;
        expected.resize(shared::SlotCount, DefaultEntry);
        // Slot numbers count from 1, hence the -1: shortLineAt 2 sets expected[1].
        expected[static_cast<std::size_t>(c.shortLineAt - 1)] = "7203,トヨタ,,,,,,,,,,kingaku,last";
        EXPECT_EQ(form->WatchList.size(), 30u);
        // Walks all thirty slots forward, checking the shown number and line at each one; closing
        // afterwards must write the expected lines.
        for (int slot = 1; slot <= shared::SlotCount; ++slot) {
            EXPECT_EQ(text(form->kansi_no_Edit), std::to_string(slot));
            EXPECT_EQ(shown(), expected[static_cast<std::size_t>(slot - 1)]) << c.lines << " lines, slot " << slot;
            click(form->tugi_Btn);
        }
        click(form->syuryo_Btn);
        EXPECT_EQ(file(), crlf(expected)) << c.lines << " lines";
    }
}

// Stepping wraps around: mae_Btn from slot 1 goes to slot 30, and tugi_Btn from slot 30 goes back
// to slot 1.
TEST_F(EditorForm, StepsRunInARing)
{
    std::vector<std::string> lines = defaults();
    lines[0] = "1111,一,,,,,,,,,,kingaku,last";
    lines[29] = "3030,三十,,,,,,,,,,wariai,highlow";
    writeBytes(dir.path() / "kansidtf.dat", crlf(lines));
    create();

    click(form->mae_Btn);
    EXPECT_EQ(text(form->kansi_no_Edit), "30");
    EXPECT_EQ(shown(), lines[29]);
    click(form->tugi_Btn);
    EXPECT_EQ(text(form->kansi_no_Edit), "1");
    EXPECT_EQ(shown(), lines[0]);
}

// Thirty steps forward and thirty back return to slot 1, storing every slot on the way. A mix of
// signs, default lines, both modes of each pair (i % 2 and i % 3) and one 40000-character field
// must be rewritten byte for byte.
TEST_F(EditorForm, SteppingThroughEverySlotRewritesTheSameBytes)
{
    std::vector<std::string> lines;
    for (int i = 0; i < shared::SlotCount; ++i)
        lines.push_back(i % 4 == 3 ? DefaultEntry
                                   : std::to_string(2000 + i) + ",日本" + std::to_string(i) + "," + std::to_string(i) +
                                         ",1,2,3,4,5,-6,7,8," + (i % 2 ? "wariai" : "kingaku") + "," +
                                         (i % 3 ? "highlow" : "last"));
    // A field longer than a line edit holds by default.
    lines[5] = "2005," + std::string(40000, 'x') + ",,,,,,,,,,kingaku,last";
    const std::string bytes = crlf(lines);
    writeBytes(dir.path() / "kansidtf.dat", bytes);
    create();
    for (QPushButton* step : {form->tugi_Btn, form->mae_Btn})
        for (int i = 0; i < shared::SlotCount; ++i)
            click(step);
    EXPECT_EQ(text(form->kansi_no_Edit), "1");
    click(form->syuryo_Btn);
    EXPECT_EQ(file(), bytes);
}

// "閉じる" stores the slot while its edits still show the line it replaces:
// a long name, shown by its start, is written whole at each store, and the
// edits keep what the slot holds.
TEST_F(EditorForm, ALongFieldStaysWholeWhileItsSlotIsStoredAgain)
{
    const std::string name(40000, 'x');
    std::vector<std::string> lines = defaults();
    lines[0] = "1301," + name + ",100,,,,,,,,,kingaku,last";
    writeBytes(dir.path() / "kansidtf.dat", crlf(lines));
    create();
    // Edits one yen limit and closes, then shows the form again and edits the other. Both closes
    // must write the whole name, and the first edit must survive the second store.
    for (QLineEdit* typed : {form->jyogen_Edit, form->kagen_Edit}) {
        form->show();
        typed->selectAll();
        typed->insert(QStringLiteral("7"));
        click(form->syuryo_Btn);
    }
    lines[0] = "1301," + name + ",7,7,,,,,,,,kingaku,last";
    EXPECT_EQ(file(), crlf(lines));
    EXPECT_EQ(shown(), lines[0]);
}

// Bytes that are no Shift-JIS, codes that Shift-JIS holds twice and the
// punctuation that converts to other codes, in every field of every slot.
TEST_F(EditorForm, SlotsWithBytesWithoutUnicodeFormStepAndSaveUnchanged)
{
    // Nine field values, cycled with (i + f) % 9 so each slot is shifted by one: slot 0 field 0
    // takes odd[0], and slot 1 field 0 takes odd[1].
    const std::string odd[] = {"\x80",
                               "a\xA0",
                               "\xFD\xFE\xFF",
                               "株\x81",
                               "\x87\x90\xED\x40",
                               "\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA\x81\x5C",
                               "\xEF\x40",
                               "",
                               "12"};
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < shared::SlotCount; ++i) {
        std::string line;
        for (std::size_t f = 0; f < 11; ++f)
            line += odd[(i + f) % std::size(odd)] + ",";
        // Odd slots are wariai,last and even slots kingaku,highlow, so both radio pairs flip at
        // every step of the walk.
        lines.push_back(line + (i % 2 ? "wariai,last" : "kingaku,highlow"));
    }
    writeBytes(dir.path() / "kansidtf.dat", crlf(lines));
    create();
    form->show();
    for (QPushButton* step : {form->tugi_Btn, form->mae_Btn})
        for (int i = 0; i < shared::SlotCount; ++i)
            click(step);
    click(form->syuryo_Btn);
    EXPECT_EQ(file(), crlf(lines));

    // A field typed into keeps its untouched odd bytes.
    form->show();
    form->kaisyamei_Edit->setFocus();
    // Moves the cursor to the end without selecting, so the insert appends after the first slot's
    // second field, odd[1], instead of replacing it.
    form->kaisyamei_Edit->end(false);
    form->kaisyamei_Edit->insert(platform::qstr("社"));
    // A step away and back stores the typed text, and closing then writes it.
    click(form->tugi_Btn);
    click(form->mae_Btn);
    click(form->syuryo_Btn);
    lines[0] =
        "\x80,a\xA0社,\xFD\xFE\xFF,株\x81,\x87\x90\xED\x40,\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA\x81\x5C,"
        "\xEF\x40,,12,\x80,a\xA0,kingaku,highlow";
    EXPECT_EQ(file(), crlf(lines));
}

// A Cancel on the warning leaves both the edits and WatchList untouched. An Ok resets only slot 2
// to the default, restores the kingaku enabling and does not beep.
TEST_F(EditorForm, ClearAsksFirstAndOnlyOkResetsTheSlot)
{
    std::vector<std::string> lines = defaults();
    const std::string percentLine = "1234,ソニー,1,2,1000,10,5,3,-3,500,100,wariai,highlow";
    lines[1] = percentLine;
    writeBytes(dir.path() / "kansidtf.dat", crlf(lines));
    create();
    // Moves to slot 2, which holds the wariai line.
    click(form->tugi_Btn);

    // boxes takes scripted answers and records each box shown; beeps counts beeps.
    testing_support::MessageBoxScript boxes;
    testing_support::BeepRecorder beeps;
    boxes.answer(ModalResult::Cancel);
    click(form->clear_Btn);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "このデータを消去します。\r\nよろしいですか？");
    EXPECT_EQ(boxes.shown[0].caption, "警告");
    EXPECT_EQ(boxes.shown[0].type, MsgDlgType::Warning);
    EXPECT_EQ(boxes.shown[0].buttons, MsgDlgButtons::OkCancel);
    EXPECT_EQ(shown(), percentLine);
    EXPECT_EQ(form->WatchList[1], percentLine);

    boxes.answer(ModalResult::Ok);
    click(form->clear_Btn);
    EXPECT_EQ(shown(), DefaultEntry);
    EXPECT_EQ(text(form->kansi_no_Edit), "2");
    EXPECT_TRUE(form->jyogen_Edit->isEnabled());
    EXPECT_FALSE(form->kijyun_Edit->isEnabled());
    EXPECT_EQ(form->WatchList[1], DefaultEntry);
    EXPECT_EQ(beeps.count, 0);

    // Closing from slot 3 shows that the cleared slot 2 reaches the file as the default entry.
    click(form->tugi_Btn);
    click(form->syuryo_Btn);
    EXPECT_EQ(file(), crlf(defaults()));
}

// Text is saved as typed. Letters in a price field are kept, and the yen values typed before
// wariai disables their edits are still written.
TEST_F(EditorForm, DisabledEditsAndLettersAreWrittenAsTyped)
{
    create();
    form->show();
    platform::setText(form->syoken_no_Edit, "1234");
    QTest::keyClicks(form->jyogen_Edit, QStringLiteral("abc"));
    QTest::keyClicks(form->kagen_Edit, QStringLiteral("900"));
    clickRadio(form->wariai_RBtn);
    EXPECT_FALSE(form->jyogen_Edit->isEnabled());
    QTest::keyClicks(form->kijyun_Edit, QStringLiteral("1000"));
    QTest::keyClicks(form->percent1_Edit, QStringLiteral("10"));
    QTest::keyClicks(form->percent2_Edit, QStringLiteral("5"));
    clickRadio(form->highlow_RBtn);
    click(form->syuryo_Btn);
    std::vector<std::string> expected = defaults();
    expected[0] = "1234,,abc,900,1000,10,5,,,,,wariai,highlow";
    EXPECT_EQ(file(), crlf(expected));
}

// The window's own close hides the editor without storing the slot or writing the file. The typed
// text stays in its edit and is stored when syuryo_Btn is pressed after the menu shows the form
// again.
TEST_F(EditorForm, TitleBarHidesWithoutStoringAndTheNextShowKeepsTheText)
{
    create();
    TForm3 menu;
    Form3 = &menu;
    // The menu's settei_Btn is what shows the editor here.
    menu.settei_Btn->click();
    ASSERT_TRUE(form->isVisible());
    QTest::keyClicks(form->syoken_no_Edit, QStringLiteral("5")); // "00005"

    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(testing_support::exists(dir.path() / "kansidtf.dat"));
    EXPECT_EQ(form->WatchList[0], DefaultEntry);

    menu.settei_Btn->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(text(form->kansi_no_Edit), "1");
    EXPECT_EQ(text(form->syoken_no_Edit), "00005");
    click(form->syuryo_Btn);
    std::vector<std::string> expected = defaults();
    expected[0] = "00005,,,,,,,,,,,kingaku,last";
    EXPECT_EQ(file(), crlf(expected));
}

// wariai enables kijyun and both percent edits and disables the yen edits; kingaku does the
// reverse, whether chosen by mouse or by Space.
TEST_F(EditorForm, PriceModeEnablingFollowsMouseAndKeyboard)
{
    create();
    form->show();
    struct Case {
        const char* what;
        QRadioButton* target;
        bool mouse;
        bool yenEnabled;
    } cases[] = {
        {"mouse on wariai", form->wariai_RBtn, true, false},
        {"mouse on kingaku", form->kingaku_RBtn, true, true},
        {"space on wariai", form->wariai_RBtn, false, false},
        {"space on kingaku", form->kingaku_RBtn, false, true},
    };
    for (const Case& c : cases) {
        if (c.mouse) {
            clickRadio(c.target);
        } else {
            c.target->setFocus();
            QTest::keyClick(c.target, Qt::Key_Space);
        }
        EXPECT_TRUE(c.target->isChecked()) << c.what;
        EXPECT_EQ(form->jyogen_Edit->isEnabled(), c.yenEnabled) << c.what;
        EXPECT_EQ(form->kagen_Edit->isEnabled(), c.yenEnabled) << c.what;
        for (QLineEdit* e : {form->kijyun_Edit, form->percent1_Edit, form->percent2_Edit})
            EXPECT_EQ(e->isEnabled(), !c.yenEnabled) << c.what;
    }

    // An arrow key moves the selection at the press; the release applies it.
    QApplication::setActiveWindow(form.get());
    // Starts from kingaku so the right arrow has to move the selection to wariai.
    form->kingaku_RBtn->setFocus();
    QTest::keyClick(form->kingaku_RBtn, Qt::Key_Right);
    EXPECT_TRUE(form->wariai_RBtn->isChecked());
    EXPECT_TRUE(form->kijyun_Edit->isEnabled());
    EXPECT_FALSE(form->jyogen_Edit->isEnabled());
}

// With wariai selected, Tab from kaisya_Btn enters the price pair at wariai and skips kingaku and
// the disabled yen edits. It then runs through the other edits to the highlow radio, and Backtab
// from kijyun goes back to wariai.
TEST_F(EditorForm, TabEntersEachRadioPairAtItsSelectedRadio)
{
    std::vector<std::string> lines = defaults();
    lines[0] = "1301,青葉電機,3000,2500,1000,10,10,,,,,wariai,highlow";
    writeBytes(dir.path() / "kansidtf.dat", crlf(lines));
    create();
    form->show();
    form->activateWindow();
    // Focus and key checks need an active window; stopping here avoids a run of unrelated failures
    // below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    // The yen edits are disabled in this mode and take no focus.
    form->kaisya_Btn->setFocus(Qt::TabFocusReason);
    const std::vector<QWidget*> walk = {form->wariai_RBtn,   form->kijyun_Edit, form->percent1_Edit,
                                        form->percent2_Edit, form->jyosyo_Edit, form->geraku_Edit,
                                        form->zouka_Edit,    form->gensyo_Edit, form->highlow_RBtn};
    for (QWidget* expected : walk) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected);
    }
    form->kijyun_Edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->kijyun_Edit, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), form->wariai_RBtn);

    // The arrow moves within the pair; Tab then enters it at the new choice.
    QTest::keyClick(form->wariai_RBtn, Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), form->kingaku_RBtn);
    EXPECT_TRUE(form->kingaku_RBtn->isChecked());
    EXPECT_TRUE(form->jyogen_Edit->isEnabled());
    QTest::keyClick(form->kingaku_RBtn, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->jyogen_Edit);
    // Back at kaisya_Btn, Tab now lands on kingaku, the pair's newly selected radio.
    form->kaisya_Btn->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->kaisya_Btn, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->kingaku_RBtn);
}

// Each edit's accessible name must equal its label text, and its role must be editable text.
TEST_F(EditorForm, EachEditIsNamedByItsLabel)
{
    create();
    const struct {
        QLineEdit* edit;
        const char* name;
    } pairs[] = {
        {form->kansi_no_Edit, "監視ＮＯ"},
        {form->syoken_no_Edit, "証券コード"},
        {form->kaisyamei_Edit, "会社名"},
        {form->jyogen_Edit, "上限価格"},
        {form->kagen_Edit, "下限価格"},
        {form->kijyun_Edit, "基準価格"},
        {form->percent1_Edit, "％増の価格を上限価格とする"},
        {form->percent2_Edit, "％減の価格を下限価格とする"},
        {form->jyosyo_Edit, "上限前日比"},
        {form->geraku_Edit, "下限前日比"},
        {form->zouka_Edit, "上限出来高"},
        {form->gensyo_Edit, "下限出来高"},
    };
    for (const auto& p : pairs) {
        // Converted so a failing label prints readably in the trace.
        SCOPED_TRACE(platform::sjis::toUtf8(p.name));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(p.edit);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), platform::qstr(p.name));
        EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    }
}

// Every field edit refuses commas, line breaks and characters Shift-JIS cannot hold. A typed comma
// is dropped on its own, so "1,2" plus a Hangul syllable leaves "12". A pasted text that holds one
// is refused whole: "3\r\n4" and "5,6" add nothing and "株7" is appended.
TEST_F(EditorForm, EditsRefuseCommasLineBreaksAndTextWithoutShiftJis)
{
    create();
    form->show();
    const QString hangul(QChar(0xD55C));
    int field = 0;
    for (QLineEdit* e : fieldEdits()) {
        ++field;
        const bool percentMode = e == form->kijyun_Edit || e == form->percent1_Edit || e == form->percent2_Edit;
        // Each edit is tried in the mode that enables it, since a disabled edit takes no input.
        clickRadio(percentMode ? form->wariai_RBtn : form->kingaku_RBtn);
        e->clear();
        QTest::keyClicks(e, QStringLiteral("1,2"));
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, hangul, Qt::NoModifier);
        EXPECT_EQ(text(e), "12") << "field " << field;
        QGuiApplication::clipboard()->setText(QStringLiteral("3\r\n4"));
        e->paste();
        QGuiApplication::clipboard()->setText(QStringLiteral("5,6"));
        e->paste();
        QGuiApplication::clipboard()->setText(platform::qstr("株7"));
        e->paste();
        EXPECT_EQ(text(e), "12株7") << "field " << field;
    }
    click(form->syuryo_Btn);
    std::vector<std::string> expected = defaults();
    expected[0] = "12株7,12株7,12株7,12株7,12株7,12株7,12株7,12株7,12株7,12株7,12株7,kingaku,last";
    EXPECT_EQ(file(), crlf(expected));
}

TEST_F(EditorForm, UnreadableFileShowsTheErrorKeepsThirtySlotsAndIsReplacedOnlyWhenAsked)
{
    // Exists as a regular file, but cannot be read: write-only, and read as
    // an ordinary user (root reads anything). Not a link: a save goes
    // through a link to the file it names.
    writeBytes(dir.path() / "kansidtf.dat", "");
    fs::permissions(dir.path() / "kansidtf.dat", fs::perms::owner_write);
    testing_support::MessageBoxScript boxes;
    boxes.answer(ModalResult::Ok);
    // Root could still read the file, so only when running as root the effective user is switched
    // to an unprivileged id for the load; dropped records whether to switch back.
    const bool dropped = ::geteuid() == 0 && ::seteuid(65534) == 0;
    create();
    if (dropped) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].type, MsgDlgType::Error);
    // The load error names the file, and all thirty slots stay at the default entry.
    EXPECT_NE(boxes.shown[0].text.find("kansidtf.dat"), std::string::npos);
    EXPECT_EQ(std::vector<std::string_view>(form->WatchList.begin(), form->WatchList.end()),
              std::vector<std::string_view>(shared::SlotCount, DefaultEntry));
    EXPECT_EQ(text(form->kansi_no_Edit), "1");
    EXPECT_EQ(shown(), DefaultEntry);

    form->show();
    platform::setText(form->syoken_no_Edit, "4321");
    // Closing over an unreadable file asks first; Cancel keeps the window open and leaves the file
    // empty.
    boxes.answer(ModalResult::Cancel);
    click(form->syuryo_Btn);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].type, MsgDlgType::Warning);
    EXPECT_EQ(boxes.shown[1].buttons, MsgDlgButtons::OkCancel);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(fs::file_size(dir.path() / "kansidtf.dat"), 0u);

    boxes.answer(ModalResult::Ok);
    click(form->syuryo_Btn);
    EXPECT_FALSE(form->isVisible());
    std::vector<std::string> expected = defaults();
    expected[0] = "4321,,,,,,,,,,,kingaku,last";
    // Read permission is added back only so the test can compare the result.
    fs::permissions(dir.path() / "kansidtf.dat", fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(file(), crlf(expected));

    // Once replaced, the file is the editor's own again: no more question.
    form->show();
    click(form->syuryo_Btn);
    // The count stays at the three boxes shown so far.
    EXPECT_EQ(boxes.shown.size(), 3u);
}

// A failed save keeps the earlier file, leaves no second file in the folder, keeps the window open
// and still stores the slot in WatchList. The next close then succeeds.
TEST_F(EditorForm, FailedWriteKeepsTheEarlierFileAndTheWindowAndTheStoredSlot)
{
    const std::string earlier = crlf(defaults());
    writeBytes(dir.path() / "kansidtf.dat", earlier);
    create();
    form->show();
    platform::setText(form->syoken_no_Edit, "9999");

    testing_support::MessageBoxScript boxes;
    boxes.answer(ModalResult::Ok);
    {
        // Files may not grow past a few bytes while the button runs.
        const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit small = previous;
        // 16 bytes is below thirty default lines, so the save fails partway. Ignoring SIGXFSZ
        // turns the overflow into a write error instead of ending the process.
        small.rlim_cur = 16;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        click(form->syuryo_Btn);
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousSignal);
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].type, MsgDlgType::Error);
    EXPECT_NE(boxes.shown[0].text.find("kansidtf.dat"), std::string::npos);
    EXPECT_EQ(file(), earlier);
    // One entry only: the earlier file, with nothing else left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->WatchList[0], "9999,,,,,,,,,,,kingaku,last");

    click(form->syuryo_Btn);
    std::vector<std::string> expected = defaults();
    expected[0] = "9999,,,,,,,,,,,kingaku,last";
    EXPECT_EQ(file(), crlf(expected));
}

// The keys instead of the mouse: the arrows move within each radio pair,
// whichever arrow, wrapping, and the enabling rule follows at once; Return
// presses the focused button and nothing when an edit has the focus.
TEST_F(EditorForm, KeysDoWhatTheMouseDoes)
{
    using testing_support::pressKey;
    std::vector<std::string> lines = defaults();
    lines[1] = "1301,青葉電機,,,,,,,,,,kingaku,last";
    writeBytes(dir.path() / "kansidtf.dat", crlf(lines));
    create();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    const struct {
        QRadioButton* from;
        Qt::Key key;
        QRadioButton* to;
    } arrows[] = {
        {form->kingaku_RBtn, Qt::Key_Down, form->wariai_RBtn},  {form->wariai_RBtn, Qt::Key_Down, form->kingaku_RBtn},
        {form->kingaku_RBtn, Qt::Key_Up, form->wariai_RBtn},    {form->wariai_RBtn, Qt::Key_Left, form->kingaku_RBtn},
        {form->kingaku_RBtn, Qt::Key_Right, form->wariai_RBtn}, {form->wariai_RBtn, Qt::Key_Up, form->kingaku_RBtn},
        {form->last_RBtn, Qt::Key_Up, form->highlow_RBtn},      {form->highlow_RBtn, Qt::Key_Down, form->last_RBtn},
        {form->last_RBtn, Qt::Key_Right, form->highlow_RBtn},
    };
    for (const auto& a : arrows) {
        a.from->setFocus(Qt::TabFocusReason);
        pressKey(a.key);
        EXPECT_EQ(QApplication::focusWidget(), a.to);
        EXPECT_TRUE(a.to->isChecked());
        // After every arrow the enabling still matches whichever price radio is checked.
        EXPECT_EQ(form->jyogen_Edit->isEnabled(), form->kingaku_RBtn->isChecked());
        EXPECT_EQ(form->kijyun_Edit->isEnabled(), form->wariai_RBtn->isChecked());
    }
    // The price pair ends at kingaku and the other pair at highlow, because the moves above net
    // out that way.
    EXPECT_EQ(shown(), "0000,,,,,,,,,,,kingaku,highlow");

    testing_support::MessageBoxScript boxes;
    const struct {
        QWidget* focused;
        std::string slot;
        std::size_t boxes;
    } presses[] = {
        {form->syoken_no_Edit, "1", 0}, // an edit's Return presses nothing
        {form->tugi_Btn, "2", 0},
        {form->mae_Btn, "1", 0},
        {form->clear_Btn, "1", 1}, // asks; answered Cancel
    };
    // Return on syoken_no_Edit leaves slot 1, on tugi_Btn and mae_Btn it steps, and on clear_Btn
    // it asks once, where Cancel keeps slot 1.
    for (const auto& p : presses) {
        p.focused->setFocus(Qt::TabFocusReason);
        boxes.answer(platform::ModalResult::Cancel);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(text(form->kansi_no_Edit), p.slot);
        EXPECT_EQ(boxes.shown.size(), p.boxes);
        // Unused answers are dropped so none carries over to the next press.
        boxes.answers.clear();
    }
    form->syuryo_Btn->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    // Return on syuryo_Btn stores slot 1 with its new highlow choice and writes the file.
    lines[0] = "0000,,,,,,,,,,,kingaku,highlow";
    EXPECT_EQ(file(), crlf(lines));
}
