/*
 * Drives the settings window ThjsForm through its fixture, which resets the application state,
 * writes trelview.dat in a temporary folder before opening, and owns the form. The window reads
 * five lines at start: the from time, the until time, an ikkai/noikkai key and two
 * hyoji1/hyoji2/nohyoji keys. The close button writes what the window holds back as CRLF lines and
 * ends the application, while the title bar ends it without writing. MessageBoxScript answers and
 * records each message box shown while it lives. UnwritableFolder makes a save fail, and other
 * tests cover layout, focus, keys and accessible names.
 */
#include "displaysettings/Utrelview.h"
#include "platform/widgets.h"
#include "tests/support/support.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <sys/resource.h>

namespace fs = std::filesystem;
using platform::ModalResult;
using platform::UpDown;
using testing_support::crlf;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

enum class Mode { hyoji1, hyoji2, nohyoji };

// The bools add up as 0 or 1, so any count other than one is reported. The function still returns,
// falling back to nohyoji when nothing is checked.
Mode checkedMode(const QRadioButton* hyoji1, const QRadioButton* hyoji2, const QRadioButton* nohyoji)
{
    EXPECT_EQ(hyoji1->isChecked() + hyoji2->isChecked() + nohyoji->isChecked(), 1);
    if (hyoji1->isChecked())
        return Mode::hyoji1;
    return hyoji2->isChecked() ? Mode::hyoji2 : Mode::nohyoji;
}

// A folder into which nothing can be written. Root passes the permission
// check, so every byte written to a file is refused as well.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const fs::path& dir) : dir_(dir)
    {
        // replace leaves only owner read and execute, so the folder's entries can be listed but
        // none created, removed or renamed.
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
        // The old limits are kept so the destructor can put them back. The new soft limit of zero
        // keeps the hard limit, since lowering the hard limit could not be undone without
        // privilege.
        getrlimit(RLIMIT_FSIZE, &previous_);
        const rlimit none{0, previous_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
        // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignoring it
        // makes the write fail with an error the window has to handle.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~UnwritableFolder()
    {
        // Restores in the reverse order of the constructor. owner_all is added back so the
        // temporary folder can be cleaned up afterwards.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    }
    // A copy would restore the limits and handler a second time, with stale values.
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

private:
    fs::path dir_;
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

class TrelviewWindow : public ::testing::Test {
protected:
    void SetUp() override { platform::app::reset(); }
    void TearDown() override
    {
        // The form is destroyed before the application state is reset, the reverse of the order
        // open uses.
        form.reset();
        platform::app::reset();
    }

    // Starts the window as the program does, in the test's folder.
    ThjsForm& open()
    {
        // Any earlier form goes first and the state is reset, so each case in a loop gets a fresh
        // window and terminated() speaks only of it.
        form.reset();
        platform::app::reset();
        form.reset(platform::app::createForm<ThjsForm>());
        form->show();
        // Waiting until the window is exposed lets the simulated clicks and keys reach it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return *form;
    }
    ThjsForm& openWith(const std::string& fileBytes)
    {
        // The file is written before open, since the window reads it as it starts.
        writeBytes(file(), fileBytes);
        return open();
    }
    fs::path file() const { return dir.path() / "trelview.dat"; }
    // A real mouse click on the button, not a direct call, so the button's own handling runs.
    void pressClose() { QTest::mouseClick(form->close_Btn, Qt::LeftButton); }

    testing_support::TempDir dir;
    std::unique_ptr<ThjsForm> form;
};

// With no file, the window shows 00:00, 23:59, ikkai and hyoji1 in both groups. Opening writes
// nothing; close writes those five values and ends the application.
TEST_F(TrelviewWindow, WithoutAFileShowsTheDefaultsAndCloseWritesThem)
{
    ThjsForm& w = open();
    EXPECT_EQ(platform::text(w.kara_Edit), "00:00");
    EXPECT_EQ(platform::text(w.made_Edit), "23:59");
    EXPECT_TRUE(w.ikkai_CBox->isChecked());
    EXPECT_EQ(checkedMode(w.dt_hyoji1_RBtn, w.dt_hyoji2_RBtn, w.dt_nohyoji_RBtn), Mode::hyoji1);
    EXPECT_EQ(checkedMode(w.ck_hyoji1_RBtn, w.ck_hyoji2_RBtn, w.ck_nohyoji_RBtn), Mode::hyoji1);
    EXPECT_FALSE(testing_support::exists(file()));

    pressClose();
    // One value per line, each ending in CRLF: from, until, ikkai or noikkai, the first group's
    // mode, then the second's.
    EXPECT_EQ(readBytes(file()), "00:00\r\n23:59\r\nikkai\r\nhyoji1\r\nhyoji1\r\n");
    EXPECT_TRUE(platform::app::terminated());
}

// Keys match only exactly: capitals, blanks or other words leave the box unchecked and select
// nohyoji. The times are shown byte for byte, even when they are not times or not valid Shift-JIS.
// Lines after the fifth are ignored, and missing lines read as empty. What is written comes from
// the window's state, not from the file.
TEST_F(TrelviewWindow, ReadsTheLinesExactlyAndCloseWritesWhatTheWindowHolds)
{
    struct Case {
        const char* what;
        std::string file;
        std::string kara, made;
        bool once;
        Mode day, check;
        std::vector<std::string> written;
    } cases[] = {
        {"every value",
         crlf({"22:00", "06:00", "ikkai", "hyoji2", "nohyoji"}),
         "22:00",
         "06:00",
         true,
         Mode::hyoji2,
         Mode::nohyoji,
         {"22:00", "06:00", "ikkai", "hyoji2", "nohyoji"}},
        {"keys in capitals",
         crlf({"00:00", "23:59", "IKKAI", "HYOJI1", "Hyoji2"}),
         "00:00",
         "23:59",
         false,
         Mode::nohyoji,
         Mode::nohyoji,
         {"00:00", "23:59", "noikkai", "nohyoji", "nohyoji"}},
        {"keys with a blank behind",
         crlf({"00:00", "23:59", "ikkai ", "hyoji1 ", " hyoji2"}),
         "00:00",
         "23:59",
         false,
         Mode::nohyoji,
         Mode::nohyoji,
         {"00:00", "23:59", "noikkai", "nohyoji", "nohyoji"}},
        {"other words and empty modes",
         crlf({"00:00", "23:59", "noikkai", "", "always"}),
         "00:00",
         "23:59",
         false,
         Mode::nohyoji,
         Mode::nohyoji,
         {"00:00", "23:59", "noikkai", "nohyoji", "nohyoji"}},
        {"nohyoji and hyoji1",
         crlf({"00:00", "23:59", "ikkai", "nohyoji", "hyoji1"}),
         "00:00",
         "23:59",
         true,
         Mode::nohyoji,
         Mode::hyoji1,
         {"00:00", "23:59", "ikkai", "nohyoji", "hyoji1"}},
        {"times shown unchanged",
         crlf({"9:5", "12:34:56", "ikkai", "hyoji1", "hyoji2"}),
         "9:5",
         "12:34:56",
         true,
         Mode::hyoji1,
         Mode::hyoji2,
         {"9:5", "12:34:56", "ikkai", "hyoji1", "hyoji2"}},
        {"bytes that are no Shift-JIS and codes held twice",
         crlf({"22:00\x80\xFD", "\x87\x90\x81\x60\xED\x40 6:00\x81", "ikkai", "hyoji2", "nohyoji"}),
         "22:00\x80\xFD",
         "\x87\x90\x81\x60\xED\x40 6:00\x81",
         true,
         Mode::hyoji2,
         Mode::nohyoji,
         {"22:00\x80\xFD", "\x87\x90\x81\x60\xED\x40 6:00\x81", "ikkai", "hyoji2", "nohyoji"}},
        {"lines after the fifth",
         crlf({"01:00", "02:00", "ikkai", "hyoji1", "hyoji1", "extra", "hyoji2"}),
         "01:00",
         "02:00",
         true,
         Mode::hyoji1,
         Mode::hyoji1,
         {"01:00", "02:00", "ikkai", "hyoji1", "hyoji1"}},
        {"last line without its end",
         "01:00\r\n02:00\r\nikkai\r\nhyoji2\r\nhyoji2",
         "01:00",
         "02:00",
         true,
         Mode::hyoji2,
         Mode::hyoji2,
         {"01:00", "02:00", "ikkai", "hyoji2", "hyoji2"}},
        {"a long line",
         crlf({std::string(40000, '9'), "23:59", "ikkai", "hyoji1", "hyoji1"}),
         std::string(40000, '9'),
         "23:59",
         true,
         Mode::hyoji1,
         Mode::hyoji1,
         {std::string(40000, '9'), "23:59", "ikkai", "hyoji1", "hyoji1"}},
        {"two lines only",
         crlf({"", "xx"}),
         "",
         "xx",
         false,
         Mode::nohyoji,
         Mode::nohyoji,
         {"", "xx", "noikkai", "nohyoji", "nohyoji"}},
        {"empty file", "", "", "", false, Mode::nohyoji, Mode::nohyoji, {"", "", "noikkai", "nohyoji", "nohyoji"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // openWith recreates the window for each case, so each case's file is read afresh.
        ThjsForm& w = openWith(c.file);
        EXPECT_EQ(platform::text(w.kara_Edit), c.kara);
        EXPECT_EQ(platform::text(w.made_Edit), c.made);
        EXPECT_EQ(w.ikkai_CBox->isChecked(), c.once);
        EXPECT_EQ(checkedMode(w.dt_hyoji1_RBtn, w.dt_hyoji2_RBtn, w.dt_nohyoji_RBtn), c.day);
        EXPECT_EQ(checkedMode(w.ck_hyoji1_RBtn, w.ck_hyoji2_RBtn, w.ck_nohyoji_RBtn), c.check);

        pressClose();
        EXPECT_EQ(readBytes(file()), crlf(c.written));
        EXPECT_TRUE(platform::app::terminated());
    }
}

TEST_F(TrelviewWindow, ClicksOnTheWindowChangeWhatCloseWrites)
{
    ThjsForm& w = open();
    // Each click changes one value from the defaults: unchecks ikkai, picks hyoji2 in the first
    // group and nohyoji in the second.
    QTest::mouseClick(w.ikkai_CBox, Qt::LeftButton);
    QTest::mouseClick(w.dt_hyoji2_RBtn, Qt::LeftButton);
    QTest::mouseClick(w.ck_nohyoji_RBtn, Qt::LeftButton);
    pressClose();
    EXPECT_EQ(readBytes(file()), crlf({"00:00", "23:59", "noikkai", "hyoji2", "nohyoji"}));
}

// How the investor works an up-down.
enum class Press { UpArrow, DownArrow, RightButton, LeftOnUpArrow, LeftOnDownArrow, MiddleButton };

// The arrow points sit at the centre of the upper and lower halves of the up-down. The two arrow
// cases emit clicked directly, as the control does for its arrows; the other cases send real mouse
// clicks.
void press(UpDown* upDown, Press how)
{
    const QPoint upArrow(upDown->width() / 2, upDown->height() / 4);
    const QPoint downArrow(upDown->width() / 2, upDown->height() * 3 / 4);
    switch (how) {
    case Press::UpArrow: emit upDown->clicked(UpDown::Button::Up); break;
    case Press::DownArrow: emit upDown->clicked(UpDown::Button::Down); break;
    case Press::RightButton: QTest::mouseClick(upDown, Qt::RightButton, {}, upArrow); break;
    case Press::LeftOnUpArrow: QTest::mouseClick(upDown, Qt::LeftButton, {}, upArrow); break;
    case Press::LeftOnDownArrow: QTest::mouseClick(upDown, Qt::LeftButton, {}, downArrow); break;
    case Press::MiddleButton: QTest::mouseClick(upDown, Qt::MiddleButton, {}, upArrow); break;
    }
}

// Going by the cases, an arrow steps one minute, wrapping across midnight either way, and the
// right button adds an hour. Stepping rewrites the time as hh:mm, so "9:5" becomes "09:06" and
// seconds are dropped. The middle button does nothing.
TEST_F(TrelviewWindow, TheUpDownsStepTheirOwnEditOnly)
{
    struct Case {
        bool from; // kara_UD, else made_UD
        std::string time;
        Press how;
        std::string result;
    } cases[] = {
        {true, "23:59", Press::UpArrow, "00:00"},       {false, "00:00", Press::DownArrow, "23:59"},
        {true, "23:30", Press::RightButton, "00:30"},   {false, "00:00", Press::RightButton, "01:00"},
        {true, "9:5", Press::UpArrow, "09:06"},         {false, "12:34:56", Press::UpArrow, "12:35"},
        {true, "10:00", Press::LeftOnUpArrow, "10:01"}, {false, "10:00", Press::LeftOnDownArrow, "09:59"},
        {true, "10:00", Press::MiddleButton, "10:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const std::string other = "other";
        // The other edit holds "other", which is not a time, and it must stay as it is.
        ThjsForm& w = openWith(crlf({c.from ? c.time : other, c.from ? other : c.time, "ikkai", "hyoji1", "hyoji1"}));
        QLineEdit* edit = c.from ? w.kara_Edit : w.made_Edit;
        QLineEdit* untouched = c.from ? w.made_Edit : w.kara_Edit;
        press(c.from ? w.kara_UD : w.made_UD, c.how);
        EXPECT_EQ(platform::text(edit), c.result);
        EXPECT_EQ(platform::text(untouched), other);
    }
}

// Tab reaches an up-down (the focus walk below); a click steps it and leaves
// the focus where it was.
TEST_F(TrelviewWindow, AClickStepsAnUpDownWithoutTakingTheFocus)
{
    // Two changes from the defaults let each step be seen in only one edit.
    ThjsForm& w = openWith(crlf({"10:00", "20:00", "ikkai", "hyoji1", "hyoji1"}));
    w.activateWindow();
    // Only in an active window does focusWidget name the control holding the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const struct {
        QWidget* focused;
        UpDown* upDown;
        Press how;
        std::string kara, made;
    } cases[] = {
        {w.kara_Edit, w.kara_UD, Press::LeftOnUpArrow, "10:01", "20:00"},
        {w.made_Edit, w.made_UD, Press::LeftOnDownArrow, "10:01", "19:59"},
        {w.kara_Edit, w.made_UD, Press::RightButton, "10:01", "20:59"},
        {w.close_Btn, w.kara_UD, Press::RightButton, "11:01", "20:59"},
    };
    // The cases run on one window, so the times build on one another: kara goes 10:00, 10:01, then
    // 11:01 after its right-button step.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focused->objectName().toStdString());
        // TabFocusReason gives the focus as the Tab key would, before the click on an up-down.
        c.focused->setFocus(Qt::TabFocusReason);
        press(c.upDown, c.how);
        EXPECT_EQ(QApplication::focusWidget(), c.focused);
        EXPECT_EQ(platform::text(w.kara_Edit), c.kara);
        EXPECT_EQ(platform::text(w.made_Edit), c.made);
    }
}

// A step on text that is not a time, such as "", "24:00" or "12:60", shows one error box quoting
// the text and leaves the text as it was.
TEST_F(TrelviewWindow, AStepOnNoTimeShowsTheErrorAndKeepsTheText)
{
    struct Case {
        bool from;
        std::string time;
        Press how;
    } cases[] = {
        {true, "", Press::UpArrow},       {true, "24:00", Press::DownArrow},    {true, "12:60", Press::RightButton},
        {false, "24:00", Press::UpArrow}, {false, "12:60", Press::RightButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        ThjsForm& w =
            openWith(crlf({c.from ? c.time : "08:00", c.from ? "08:00" : c.time, "ikkai", "hyoji1", "hyoji1"}));
        QLineEdit* edit = c.from ? w.kara_Edit : w.made_Edit;
        QLineEdit* other = c.from ? w.made_Edit : w.kara_Edit;
        {
            // The script lives only in this block, answering the box with Ok. Boxes after the
            // block are not recorded or answered by it.
            testing_support::MessageBoxScript boxes;
            boxes.answer(ModalResult::Ok);
            press(c.from ? w.kara_UD : w.made_UD, c.how);
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].type, platform::MsgDlgType::Error);
            EXPECT_EQ(boxes.shown[0].text, "'" + c.time + "' は時刻ではありません.");
        }
        EXPECT_EQ(platform::text(edit), c.time);

        // The window goes on working.
        press(c.from ? w.made_UD : w.kara_UD, Press::UpArrow);
        EXPECT_EQ(platform::text(other), "08:01");
        pressClose();
        EXPECT_EQ(readBytes(file()),
                  crlf({c.from ? c.time : "08:01", c.from ? "08:01" : c.time, "ikkai", "hyoji1", "hyoji1"}));
    }
}

// The title bar's close, w.close(), returns true and ends the application without saving the
// changes made. A file that was there keeps its bytes, and none is created when none was there.
TEST_F(TrelviewWindow, TheTitleBarEndsWithoutWriting)
{
    for (const bool withFile : {true, false}) {
        SCOPED_TRACE(withFile);
        const std::string before = crlf({"22:00", "06:00", "ikkai", "hyoji2", "hyoji2"});
        // The file is removed first so the case without a file starts empty, whatever the earlier
        // case left.
        fs::remove(file());
        if (withFile)
            writeBytes(file(), before);
        ThjsForm& w = open();
        press(w.kara_UD, Press::UpArrow);
        QTest::mouseClick(w.ikkai_CBox, Qt::LeftButton);
        QTest::mouseClick(w.dt_nohyoji_RBtn, Qt::LeftButton);

        EXPECT_TRUE(w.close());
        EXPECT_TRUE(platform::app::terminated());
        if (withFile)
            EXPECT_EQ(readBytes(file()), before);
        else
            EXPECT_FALSE(testing_support::exists(file()));
    }
}

// The right button makes the from time 23:00 before the save is tried.
TEST_F(TrelviewWindow, ASaveThatFailsKeepsTheWindowOpenAndTheOldFileWhole)
{
    const std::string before = crlf({"22:00", "06:00", "ikkai", "hyoji2", "hyoji2"});
    ThjsForm& w = openWith(before);
    press(w.kara_UD, Press::RightButton);
    {
        // Both objects live only in this block; the folder becomes writable again when it ends.
        UnwritableFolder readOnly(dir.path());
        testing_support::MessageBoxScript boxes;
        boxes.answer(ModalResult::Ok);
        pressClose();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].type, platform::MsgDlgType::Error);
    }
    // A failed save leaves the application running, the window shown, the edits as they were and
    // the old file's bytes whole.
    EXPECT_FALSE(platform::app::terminated());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(readBytes(file()), before);
    // Exactly one entry in the folder: the save leaves no partial or extra file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    EXPECT_EQ(platform::text(w.kara_Edit), "23:00");

    // Once the folder can be written again, the same press saves and ends.
    pressClose();
    EXPECT_TRUE(platform::app::terminated());
    EXPECT_EQ(readBytes(file()), crlf({"23:00", "06:00", "ikkai", "hyoji2", "hyoji2"}));
}

TEST_F(TrelviewWindow, AFileThatCannotBeReadIsReportedAndTheWindowStillOpens)
{
    // A regular file whose first read fails.
    fs::create_symlink("/proc/self/mem", file());
    testing_support::MessageBoxScript boxes;
    boxes.answer(ModalResult::Ok);
    ThjsForm& w = open();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].type, platform::MsgDlgType::Error);
    EXPECT_EQ(platform::text(w.kara_Edit), "00:00");
    EXPECT_EQ(platform::text(w.made_Edit), "23:59");
    EXPECT_TRUE(w.ikkai_CBox->isChecked());
    EXPECT_TRUE(w.isVisible());
}

// Each control is checked for its parent, its place in that parent, its caption and its hint. Only
// the two up-downs carry a hint, and the up-downs have no caption, so their caption is an empty
// QString.
TEST_F(TrelviewWindow, ControlsSitInTheirGroupsWithTheirCaptionsHintsAndTabOrder)
{
    ThjsForm& w = open();
    EXPECT_EQ(w.windowTitle(), platform::qstr("作業結果ファイル　自動表示設定"));

    struct Control {
        QWidget* widget;
        QWidget* parent;
        QRect place;
        QString caption;
    } controls[] = {
        {w.GroupBox1, &w, {16, 7, 305, 98}, w.GroupBox1->title()},
        {w.kara_Edit, w.GroupBox1, {24, 25, 41, 20}, w.kara_Edit->text()},
        {w.kara_UD, w.GroupBox1, {65, 25, 16, 20}, {}},
        {w.kara_Lbl, w.GroupBox1, {84, 29, 22, 12}, w.kara_Lbl->text()},
        {w.made_Edit, w.GroupBox1, {112, 25, 41, 20}, w.made_Edit->text()},
        {w.made_UD, w.GroupBox1, {153, 25, 16, 20}, {}},
        {w.aida_Lbl, w.GroupBox1, {172, 29, 91, 12}, w.aida_Lbl->text()},
        {w.ikkai_CBox, w.GroupBox1, {24, 64, 121, 17}, w.ikkai_CBox->text()},
        {w.GroupBox3, &w, {16, 111, 305, 98}, w.GroupBox3->title()},
        {w.dt_hyoji1_RBtn, w.GroupBox3, {32, 20, 105, 17}, w.dt_hyoji1_RBtn->text()},
        {w.dt_hyoji2_RBtn, w.GroupBox3, {32, 44, 213, 17}, w.dt_hyoji2_RBtn->text()},
        {w.dt_nohyoji_RBtn, w.GroupBox3, {32, 68, 77, 17}, w.dt_nohyoji_RBtn->text()},
        {w.GroupBox5, &w, {16, 216, 305, 105}, w.GroupBox5->title()},
        {w.ck_hyoji1_RBtn, w.GroupBox5, {32, 24, 105, 17}, w.ck_hyoji1_RBtn->text()},
        {w.ck_hyoji2_RBtn, w.GroupBox5, {32, 48, 217, 17}, w.ck_hyoji2_RBtn->text()},
        {w.ck_nohyoji_RBtn, w.GroupBox5, {32, 72, 77, 17}, w.ck_nohyoji_RBtn->text()},
        {w.close_Btn, &w, {245, 327, 75, 25}, w.close_Btn->text()},
    };
    const char* const captions[] = {
        "表示する条件",
        "00:00",
        "",
        "から",
        "23:59",
        "",
        "の間なら表示する",
        "一度だけ表示する",
        "株価データファイルの表示",
        "いつも表示する",
        "チェックにかかった場合のみ表示する",
        "表示しない",
        "持株チェック結果ファイルの表示",
        "いつも表示する",
        "チェックにかかった場合のみ表示する",
        "表示しない",
        "閉じる",
    };
    // Keeps the controls and the expected captions aligned entry by entry.
    static_assert(std::size(controls) == std::size(captions));
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        const Control& c = controls[i];
        SCOPED_TRACE(captions[i]);
        EXPECT_EQ(c.widget->parentWidget(), c.parent);
        EXPECT_EQ(c.widget->geometry(), c.place);
        EXPECT_EQ(c.caption, platform::qstr(captions[i]));
        const bool stepper = c.widget == w.kara_UD || c.widget == w.made_UD;
        EXPECT_EQ(c.widget->toolTip(),
                  stepper ? platform::qstr("右クリックで時間が、左クリックで分が変更できます") : QString());
    }
    // The times can be changed only through the up-downs, since both edits are read-only.
    EXPECT_TRUE(w.kara_Edit->isReadOnly());
    EXPECT_TRUE(w.made_Edit->isReadOnly());

    // Tab order: GroupBox3, GroupBox5, GroupBox1, then the button; each
    // up-down after its time.
    const QWidget* const order[] = {
        w.dt_hyoji1_RBtn, w.dt_hyoji2_RBtn, w.dt_nohyoji_RBtn, w.ck_hyoji1_RBtn, w.ck_hyoji2_RBtn, w.ck_nohyoji_RBtn,
        w.kara_Edit,      w.kara_UD,        w.made_Edit,       w.made_UD,        w.ikkai_CBox,     w.close_Btn,
    };
    std::vector<const QWidget*> chain;
    QWidget* next = w.dt_hyoji1_RBtn;
    // Walks the focus chain from the first radio and keeps only the listed widgets, in the order
    // they are met. The cap of 100 steps ends the walk if the chain never meets them all.
    for (int step = 0; step < 100 && chain.size() < std::size(order); ++step, next = next->nextInFocusChain())
        if (std::find(std::begin(order), std::end(order), next) != std::end(order))
            chain.push_back(next);
    EXPECT_EQ(chain, std::vector<const QWidget*>(std::begin(order), std::end(order)));
}

// The five lines are read and nothing after them, however long the file.
TEST_F(TrelviewWindow, ReadsNoFurtherThanItsFiveLines)
{
    ThjsForm& w = open();
    writeBytes(file(), crlf({"22:00", "06:00", "noikkai", "hyoji2", "nohyoji"}) + std::string(16 << 20, '\n'));
    const long long before = testing_support::bytesReadSoFar();
    // bytesReadSoFar returns a negative value when the read counter cannot be had, and the test is
    // then skipped.
    if (before < 0)
        GTEST_SKIP() << "no /proc/self/io";
    w.LoadSettings();
    EXPECT_LT(testing_support::bytesReadSoFar() - before, 1 << 20);
    // The values come from the newly written file, not from the defaults shown at open.
    EXPECT_EQ(platform::text(w.made_Edit), "06:00");
    EXPECT_EQ(checkedMode(w.ck_hyoji1_RBtn, w.ck_hyoji2_RBtn, w.ck_nohyoji_RBtn), Mode::nohyoji);
}

} // namespace

// The focus starts at the checked radio of the first group. Tab enters the second group at its
// checked radio, then walks the times and their up-downs, the box and the button, and wraps back;
// Backtab walks the same path in reverse. The pointers to members pick the radios each case
// expects.
TEST_F(TrelviewWindow, FocusStartsAtTheSelectedRadioOfTheFirstGroupAndTabWalksTheGroupsInOrder)
{
    struct Case {
        const char* day;
        const char* check;
        QRadioButton* ThjsForm::*dayRadio;
        QRadioButton* ThjsForm::*checkRadio;
    } cases[] = {
        {"hyoji1", "hyoji1", &ThjsForm::dt_hyoji1_RBtn, &ThjsForm::ck_hyoji1_RBtn},
        {"hyoji2", "nohyoji", &ThjsForm::dt_hyoji2_RBtn, &ThjsForm::ck_nohyoji_RBtn},
        {"nohyoji", "hyoji2", &ThjsForm::dt_nohyoji_RBtn, &ThjsForm::ck_hyoji2_RBtn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        ThjsForm& w = openWith(crlf({"00:00", "23:59", "ikkai", c.day, c.check}));
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QRadioButton* const day = w.*c.dayRadio;
        QRadioButton* const check = w.*c.checkRadio;
        EXPECT_EQ(QApplication::focusWidget(), day);

        const std::vector<QWidget*> walk = {check,     w.kara_Edit,  w.kara_UD,   w.made_Edit,
                                            w.made_UD, w.ikkai_CBox, w.close_Btn, day};
        for (QWidget* expected : walk) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
        }
        // After the forward walk the focus is back on day. rbegin()+1 is the button, so the
        // reverse walk ends at check, and one more Backtab wraps to day.
        for (auto it = walk.rbegin() + 1; it != walk.rend(); ++it) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            EXPECT_EQ(QApplication::focusWidget(), *it);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), day);
    }
}

// Down moves the focus and the check together within the first group and leaves the second group's
// choice alone. Tab and Backtab enter each group at its checked radio.
TEST_F(TrelviewWindow, ArrowKeysMoveWithinARadioGroupAndTabThenEntersAtTheNewSelection)
{
    ThjsForm& w = open();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(QApplication::focusWidget(), w.dt_hyoji1_RBtn);

    QTest::keyClick(w.dt_hyoji1_RBtn, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w.dt_hyoji2_RBtn);
    EXPECT_TRUE(w.dt_hyoji2_RBtn->isChecked());
    QTest::keyClick(w.dt_hyoji2_RBtn, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w.dt_nohyoji_RBtn);
    EXPECT_TRUE(w.dt_nohyoji_RBtn->isChecked());
    EXPECT_TRUE(w.ck_hyoji1_RBtn->isChecked()); // the other group keeps its choice

    QTest::keyClick(w.dt_nohyoji_RBtn, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.ck_hyoji1_RBtn);
    QTest::keyClick(w.ck_hyoji1_RBtn, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), w.dt_nohyoji_RBtn);

    // A click selects a radio there, and Tab enters the group at it next time.
    QTest::mouseClick(w.ck_hyoji2_RBtn, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), w.ck_hyoji2_RBtn);
    QTest::keyClick(w.ck_hyoji2_RBtn, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), w.dt_nohyoji_RBtn);
    QTest::keyClick(w.dt_nohyoji_RBtn, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.ck_hyoji2_RBtn);

    pressClose();
    EXPECT_EQ(readBytes(file()), crlf({"00:00", "23:59", "ikkai", "nohyoji", "hyoji2"}));
}

// Each time edit is named, for accessibility, by the words of the label that follows it.
TEST_F(TrelviewWindow, TheTimesAreNamedByTheWordsAfterThem)
{
    ThjsForm& w = open();
    const struct {
        QLineEdit* edit;
        const char* name;
    } pairs[] = {{w.kara_Edit, "から"}, {w.made_Edit, "の間なら表示する"}};
    for (const auto& p : pairs) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(p.edit);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), platform::qstr(p.name));
    }
}

// The keys instead of the mouse: Up and Down on a focused up-down step it as
// its arrows, PageUp as the right button (PageDown steps nothing); the arrows
// move within a radio group, wrapping; Return presses the focused button.
TEST_F(TrelviewWindow, KeysDoWhatTheMouseDoes)
{
    using Control = QWidget* (*)(ThjsForm&);
    struct Case {
        const char* what;
        std::string checkMode;
        Control focused;
        Qt::Key key;
        std::vector<std::string> written;
    } cases[] = {
        {"up on kara_UD",
         "hyoji2",
         [](ThjsForm& w) -> QWidget* { return w.kara_UD; },
         Qt::Key_Up,
         {"00:00", "12:00", "ikkai", "hyoji1", "hyoji2"}},
        {"down on kara_UD",
         "hyoji2",
         [](ThjsForm& w) -> QWidget* { return w.kara_UD; },
         Qt::Key_Down,
         {"23:58", "12:00", "ikkai", "hyoji1", "hyoji2"}},
        {"page up on made_UD",
         "hyoji2",
         [](ThjsForm& w) -> QWidget* { return w.made_UD; },
         Qt::Key_PageUp,
         {"23:59", "13:00", "ikkai", "hyoji1", "hyoji2"}},
        {"page down on made_UD",
         "hyoji2",
         [](ThjsForm& w) -> QWidget* { return w.made_UD; },
         Qt::Key_PageDown,
         {"23:59", "12:00", "ikkai", "hyoji1", "hyoji2"}},
        {"up on the first radio",
         "hyoji2",
         [](ThjsForm& w) -> QWidget* { return w.dt_hyoji1_RBtn; },
         Qt::Key_Up,
         {"23:59", "12:00", "ikkai", "nohyoji", "hyoji2"}},
        {"down on the middle radio",
         "hyoji2",
         [](ThjsForm& w) -> QWidget* { return w.ck_hyoji2_RBtn; },
         Qt::Key_Down,
         {"23:59", "12:00", "ikkai", "hyoji1", "nohyoji"}},
        {"right on the last radio",
         "nohyoji",
         [](ThjsForm& w) -> QWidget* { return w.ck_nohyoji_RBtn; },
         Qt::Key_Right,
         {"23:59", "12:00", "ikkai", "hyoji1", "hyoji1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The until time 12:00 and the second group's mode vary by case, so the effect of each key
        // shows in a single line of the written file.
        ThjsForm& w = openWith(crlf({"23:59", "12:00", "ikkai", "hyoji1", c.checkMode}));
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        c.focused(w)->setFocus(Qt::TabFocusReason);
        // The key goes to the control given the focus just before.
        testing_support::pressKey(c.key);
        // Return on the focused button saves through the close button, so what was written shows
        // the key's effect.
        w.close_Btn->setFocus(Qt::TabFocusReason);
        testing_support::pressKey(Qt::Key_Return);
        EXPECT_TRUE(platform::app::terminated());
        EXPECT_EQ(readBytes(file()), crlf(c.written));
    }
}
