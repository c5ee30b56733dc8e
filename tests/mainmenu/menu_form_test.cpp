// The main menu on the offscreen platform: its buttons, the shell calls and
// the end of the program.
#include "mainmenu/Ukankyo.h"
#include "mainmenu/Utest1.h"
#include "mainmenu/Utest3.h"
#include "platform/runtime.h"
#include "platform/shell.h"
#include "platform/widgets.h"
#include "tests/support/support.h"
#include "tests/support/vantrel_windows.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Members are built in declaration order, so dir exists before windows are created and outlives
// them at teardown.
class MainMenu : public ::testing::Test {
protected:
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    testing_support::TempDir dir;
    testing_support::VantrelWindows windows; // in the folder
};

TEST_F(MainMenu, FiveButtonsInTabOrder)
{
    EXPECT_EQ(Form3->windowTitle(), platform::qstr("Vantrel"));
    EXPECT_EQ(Form3->StartDir, dir.osFolder());
    const struct {
        QPushButton* button;
        const char* caption;
    } buttons[] = {{Form3->settei_Btn, "監視内容の設定"},
                   {Form3->jikko_Btn, "手動実行"},
                   {Form3->kankyo_Btn, "環境設定"},
                   {Form3->help_Btn, "ヘルプ"},
                   {Form3->syuryo_Btn, "終了"}};
    // The buttons stack at 24-pixel steps from y 12 and are 25 high, so neighbours overlap by one
    // pixel. For example, the fifth sits at y 12 + 24 × 4 = 108. Each button's focus chain leads
    // to the next one in the table.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(buttons[i].button->text(), platform::qstr(buttons[i].caption)) << i;
        EXPECT_EQ(buttons[i].button->geometry(), QRect(30, 12 + 24 * i, 249, 25)) << i;
        if (i > 0) {
            EXPECT_EQ(buttons[i - 1].button->nextInFocusChain(), buttons[i].button) << i;
        }
    }
}

TEST_F(MainMenu, StartsTheCheckRunAndOpensTheHelpByRelativeName)
{
    // ShellRecorder collects the shell requests the clicks make. Three clicks give three calls:
    // the check run twice as a program by relative path, then the help file as a document. All
    // three have empty parameters and folder.
    testing_support::ShellRecorder shell;
    click(Form3->jikko_Btn);
    click(Form3->jikko_Btn); // each press starts one more run
    click(Form3->help_Btn);
    using platform::ShellTarget;
    const struct {
        const char* file;
        ShellTarget target;
    } expected[] = {{"./trelscan", ShellTarget::Program},
                    {"./trelscan", ShellTarget::Program},
                    {"treldoc.hlp", ShellTarget::Document}};
    ASSERT_EQ(shell.calls.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shell.calls[i].file, expected[i].file);
        EXPECT_EQ(shell.calls[i].parameters, "");
        EXPECT_EQ(shell.calls[i].folder, "");
        EXPECT_EQ(shell.calls[i].showMode, platform::SW_SHOW);
        EXPECT_EQ(shell.calls[i].target, expected[i].target);
    }
    // Starting the programs leaves the current folder at StartDir.
    EXPECT_EQ(platform::currentFolder(), Form3->StartDir);
}

TEST_F(MainMenu, ShowsTheOtherWindowsModelessBesideIt)
{
    Form3->show();
    click(Form3->settei_Btn);
    click(Form3->kankyo_Btn);
    click(Form3->kankyo_Btn); // already shown: only brought forward
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(ksForm->isVisible());
    EXPECT_TRUE(Form3->isVisible());
    // Both other windows open modeless, and opening them does not end the program.
    EXPECT_FALSE(Form1->isModal());
    EXPECT_FALSE(ksForm->isModal());
    EXPECT_FALSE(platform::app::terminated());
}

TEST_F(MainMenu, EndButtonAndTitleBarEndTheProgramWritingNothing)
{
    // Each way to end is tried with all three windows shown, and app::reset clears the ended state
    // before each try.
    const std::function<void()> endWays[] = {
        [] { click(Form3->syuryo_Btn); },
        [] { Form3->close(); },
    };
    for (const auto& end : endWays) {
        platform::app::reset();
        Form3->show();
        Form1->show();
        ksForm->show();
        end();
        EXPECT_TRUE(platform::app::terminated());
    }
    // Neither way of ending writes the two data files into the test folder.
    EXPECT_FALSE(testing_support::exists(dir.path() / "kankyof.dat"));
    EXPECT_FALSE(testing_support::exists(dir.path() / "kansidtf.dat"));
}

// Return presses the focused button, as Space and the mouse do.
TEST_F(MainMenu, ReturnPressesTheFocusedButton)
{
    testing_support::ShellRecorder shell;
    Form3->show();
    Form3->activateWindow();
    // The window must be active for the Return sent by pressKey to reach the focused button.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form3));
    const struct {
        QPushButton* button;
        std::function<bool()> pressed;
    } cases[] = {
        {Form3->settei_Btn, [] { return Form1->isVisible(); }},
        {Form3->jikko_Btn, [&shell] { return shell.calls.size() == 1 && shell.calls[0].file == "./trelscan"; }},
        {Form3->kankyo_Btn, [] { return ksForm->isVisible(); }},
        {Form3->help_Btn, [&shell] { return shell.calls.size() == 2 && shell.calls[1].file == "treldoc.hlp"; }},
        {Form3->syuryo_Btn, [] { return platform::app::terminated(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->text().toStdString());
        // An earlier case may have shown Form1 or ksForm in front, so Form3 is activated again
        // before each press.
        Form3->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form3));
        c.button->setFocus(Qt::TabFocusReason);
        // Each check must be false before Return and true after it. The shell checks count 1 and
        // then 2 calls, because the recorder keeps the calls across cases.
        EXPECT_FALSE(c.pressed());
        testing_support::pressKey(Qt::Key_Return);
        EXPECT_TRUE(c.pressed());
    }
}

} // namespace
