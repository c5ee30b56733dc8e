// After the run: the timer's countdown and opening of the result files, the
// button, closing the window and the run log saved at the end.
#include "run_fixture.h"

#include "platform/dialogs.h"

#include <QPushButton>
#include <QTest>

#include <climits>
#include <filesystem>

using namespace spine_test;
using testing_support::crlf;
using testing_support::readBytes;

namespace {

// Ticks until the program is told to end (at most limit ticks); returns how
// many it took, or 0 when it never ended.
int tickUntilEnd(TchkForm& form, int limit)
{
    // Calls the tick handler directly, so the timer's interval and running state play no part. It
    // stops at the first tick after which the program is told to end, and 0 means limit ticks
    // passed without that.
    for (int tick = 1; tick <= limit; ++tick) {
        form.Timer1Timer();
        if (platform::app::terminated())
            return tick;
    }
    return 0;
}

// countdown and intervalBefore recreate what FormCreate's end would leave. ticksToEnd counts the
// first tick as well, and intervalAfterFirstTick shows whether that tick switched to one-second
// ticks.
struct CountdownCase {
    const char* name;
    std::string exitState;
    std::string messageMode;
    int msgTime;
    int countdown;      // as the run's end left it
    int intervalBefore; // as the run's end left it
    std::vector<std::string> lines;
    int ticksToEnd;
    int intervalAfterFirstTick;
};

// MessageTime60 starting at countdown 1 ends on tick 61, writing every fifth second down to 5 and
// then each second. Failure starts at 6 with 1000 ms and ends on tick 6 after writing 5 down to 1.
// Quiet ends on its first tick. MessagesOff and CapitalisedMsgIsOff keep the 1 ms interval and end
// on the second tick, because only exactly "msg" turns messages on.
const CountdownCase countdownCases[] = {
    {"MessageTime60",
     "normal end",
     "msg",
     60,
     1,
     1,
     {"終了55秒前", "終了50秒前", "終了45秒前", "終了40秒前", "終了35秒前", "終了30秒前", "終了25秒前", "終了20秒前",
      "終了15秒前", "終了10秒前", "終了5秒前", "終了4秒前", "終了3秒前", "終了2秒前", "終了1秒前"},
     61,
     1000},
    {"MessageTime5", "normal end", "msg", 5, 1, 1, {"終了4秒前", "終了3秒前", "終了2秒前", "終了1秒前"}, 6, 1000},
    {"MessageTime1", "normal end", "msg", 1, 1, 1, {}, 2, 1000},
    // Ends like 1 rather than leaving the window up.
    {"MessageTime0", "normal end", "msg", 0, 1, 1, {}, 2, 1000},
    {"MessagesOff", "normal end", "nomsg", 60, 1, 1, {}, 2, 1},
    {"CapitalisedMsgIsOff", "normal end", "MSG", 60, 1, 1, {}, 2, 1},
    {"Failure",
     "abend and exit",
     "msg",
     60,
     6,
     1000,
     {"終了5秒前", "終了4秒前", "終了3秒前", "終了2秒前", "終了1秒前"},
     6,
     1000},
    {"Quiet", "abend and exit", "msg", 60, 1, 1, {}, 1, 1},
};

// Failures name the case, not its bytes.
void PrintTo(const CountdownCase& c, std::ostream* os)
{
    *os << c.name;
}

class Countdowns : public RunTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(Countdowns, WriteTheirLinesAndEndTheProgram)
{
    const CountdownCase& c = GetParam();
    // The timer is stopped and the state is set by hand, without FormCreate, so only the ticks
    // called here run. A fresh RunLog therefore ends up holding only the countdown lines.
    form->Timer1->stop();
    form->Timer1->setInterval(c.intervalBefore);
    Utrelscan::ExitState = c.exitState;
    Utrelscan::MessageMode = c.messageMode;
    Utrelscan::MsgTime = static_cast<std::uint8_t>(c.msgTime);
    Utrelscan::Countdown = c.countdown;
    Utrelscan::RunLog = std::make_unique<Utrelscan::StringList>();

    form->Timer1Timer();
    EXPECT_EQ(form->Timer1->interval(), c.intervalAfterFirstTick);
    // When the first tick already ends the program, the count is 1. Otherwise the first tick is
    // added to the count from tickUntilEnd.
    const int ticks = platform::app::terminated() ? 1 : 1 + tickUntilEnd(*form, 300);

    EXPECT_EQ(ticks, c.ticksToEnd);
    EXPECT_EQ(memoLines(), c.lines);
    // The memo and the run log must receive the same countdown lines, in the same order.
    EXPECT_EQ(*Utrelscan::RunLog, c.lines);
    EXPECT_TRUE(shell.calls.empty()) << "neither file was written";
}

INSTANTIATE_TEST_SUITE_P(Timer, Countdowns, ::testing::ValuesIn(countdownCases),
                         [](const auto& p) { return std::string(p.param.name); });

// noHit is 1 when no watch entry was hit and 0 when one was. The cases show that an on-hit file
// opens only for 0.
struct OpeningCase {
    const char* name;
    std::string dayMode;
    std::string checkMode;
    bool dayWritten;
    bool checkWritten;
    int noHit;
    std::vector<std::string> opened;
};

// A file that was not written is never opened, whatever its mode. "Hyoji1" with a capital letter
// counts as never.
const OpeningCase openingCases[] = {
    {"AlwaysBothNoHit", "hyoji1", "hyoji1", true, true, 1, {"td010301.txt", "ck010301.txt"}},
    {"OnHitBothNoHit", "hyoji2", "hyoji2", true, true, 1, {}},
    {"OnHitBothHit", "hyoji2", "hyoji2", true, true, 0, {"td010301.txt", "ck010301.txt"}},
    {"AlwaysAndOnHitHit", "hyoji1", "hyoji2", true, true, 0, {"td010301.txt", "ck010301.txt"}},
    {"AlwaysAndOnHitNoHit", "hyoji1", "hyoji2", true, true, 1, {"td010301.txt"}},
    // The files shown always come first, then those shown on a hit.
    {"OnHitAndAlwaysHit", "hyoji2", "hyoji1", true, true, 0, {"ck010301.txt", "td010301.txt"}},
    {"NeverAndCapitalised", "nohyoji", "Hyoji1", true, true, 0, {}},
    {"DayRecordNotWritten", "hyoji1", "hyoji2", false, true, 0, {}},
    {"CheckResultNotWritten", "hyoji1", "hyoji2", true, false, 0, {"td010301.txt"}},
};

void PrintTo(const OpeningCase& c, std::ostream* os)
{
    *os << c.name;
}

class Openings : public RunTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(Openings, FollowTheDisplayModes)
{
    const OpeningCase& c = GetParam();
    // A normal end with messages off and files opened by association: EditorMode "kanrenzuke"
    // makes each request a document open, with no program or parameters.
    form->Timer1->stop();
    Utrelscan::ExitState = "normal end";
    Utrelscan::Countdown = 1;
    Utrelscan::MessageMode = "nomsg";
    Utrelscan::EditorMode = "kanrenzuke";
    Utrelscan::DayDisplayMode = c.dayMode;
    Utrelscan::CheckDisplayMode = c.checkMode;
    Utrelscan::DayFileWritten = c.dayWritten;
    Utrelscan::CheckFileWritten = c.checkWritten;
    Utrelscan::NoHit = static_cast<std::uint8_t>(c.noHit);
    Utrelscan::DayFileName = "td010301.txt";
    Utrelscan::CheckFileName = "ck010301.txt";

    // A single tick does the opening. It does not end the program, because the exit state moves on
    // to "pgmend".
    form->Timer1Timer();

    std::vector<std::string> opened;
    // Each shell request must carry only the file name, with empty parameters and folder, a normal
    // show and the document target.
    for (const platform::ShellRequest& r : shell.calls) {
        opened.push_back(r.file);
        EXPECT_EQ(r.parameters, "");
        EXPECT_EQ(r.folder, "");
        EXPECT_EQ(r.showMode, platform::SW_SHOW);
        EXPECT_EQ(r.target, platform::ShellTarget::Document);
    }
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(Utrelscan::ExitState, "pgmend");
    // After the opening, the button is back in its stop state with the 中止 caption, ready for the
    // countdown that follows.
    EXPECT_EQ(Utrelscan::ButtonState, "stop");
    EXPECT_EQ(form->util_Btn->text(), platform::qstr("中止"));
    EXPECT_FALSE(platform::app::terminated());
    // With messages off, the tick right after the opening ends the program.
    EXPECT_EQ(tickUntilEnd(*form, 5), 1) << "messages off: the next tick ends";
}

INSTANTIATE_TEST_SUITE_P(Timer, Openings, ::testing::ValuesIn(openingCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RunTest, ButtonStopsTheCountdownThenEndsTheProgram)
{
    // While a countdown runs and the button is in its stop state, a click halts the countdown at
    // -1 and turns the button into an end button without ending the program.
    form->Timer1->stop();
    form->show();
    Utrelscan::ExitState = "abend and exit";
    Utrelscan::ButtonState = "stop";
    Utrelscan::Countdown = 4;
    platform::setCaption(form->util_Btn, "中止");

    QTest::mouseClick(form->util_Btn, Qt::LeftButton);
    EXPECT_FALSE(platform::app::terminated());
    EXPECT_EQ(Utrelscan::Countdown, -1);
    EXPECT_EQ(Utrelscan::ButtonState, "end");
    EXPECT_EQ(form->util_Btn->text(), platform::qstr("終了"));

    // At -1 the countdown never reaches its end and writes no lines, so the window stays up until
    // the second click.
    EXPECT_EQ(tickUntilEnd(*form, 20), 0) << "a stopped countdown never ends the program";
    EXPECT_TRUE(memoLines().empty());
    EXPECT_TRUE(form->isVisible());

    QTest::mouseClick(form->util_Btn, Qt::LeftButton);
    EXPECT_TRUE(platform::app::terminated());
}

// Return on the focused button presses it, as the mouse does.
TEST_F(RunTest, ReturnPressesTheButton)
{
    // A key press reaches the focused button only once the window is active, so the test waits for
    // activation before pressing Return.
    form->Timer1->stop();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Utrelscan::ExitState = "abend and exit";
    Utrelscan::ButtonState = "stop";
    Utrelscan::Countdown = 4;
    platform::setCaption(form->util_Btn, "中止");
    form->util_Btn->setFocus(Qt::TabFocusReason);

    testing_support::pressKey(Qt::Key_Return);
    EXPECT_EQ(Utrelscan::ButtonState, "end");
    EXPECT_EQ(form->util_Btn->text(), platform::qstr("終了"));
    EXPECT_FALSE(platform::app::terminated());
    testing_support::pressKey(Qt::Key_Return);
    EXPECT_TRUE(platform::app::terminated());
}

TEST_F(RunTest, ButtonEndsTheProgramUnlessACountdownRuns)
{
    // For both "" and "end", a click ends at once and leaves the countdown untouched. The
    // application is reset on each pass so that the first pass's end does not satisfy the second.
    for (const char* state : {"", "end"}) {
        platform::app::reset();
        form->Timer1->stop();
        form->show();
        Utrelscan::ButtonState = state;
        Utrelscan::Countdown = 3;
        QTest::mouseClick(form->util_Btn, Qt::LeftButton);
        EXPECT_TRUE(platform::app::terminated()) << '"' << state << '"';
        EXPECT_EQ(Utrelscan::Countdown, 3);
    }
}

TEST_F(RunTest, ClosingTheWindowEndsTheProgram)
{
    form->Timer1->stop();
    form->show();
    Utrelscan::ButtonState = "end";
    // Closing with the button in its end state is expected to end the program just as a click
    // would.
    form->close();
    EXPECT_TRUE(platform::app::terminated());
}

TEST_F(RunTest, RunLogIsSavedWithAFreshEndLine)
{
    // Without kankyof.dat, FormCreate takes the failure end with a countdown of 6. WatchList and
    // TodayRows are filled here only so the test can show that FormDestroy frees them.
    form->FormCreate(); // no kankyof.dat: the settings failure end
    form->Timer1->stop();
    Utrelscan::WatchList = std::make_unique<Utrelscan::StringList>(1, "x");
    Utrelscan::TodayRows = std::make_unique<Utrelscan::StringList>(1, "y");
    ASSERT_EQ(tickUntilEnd(*form, 10), 6);
    // The clock moves on 7 seconds, so the end line that FormDestroy adds carries the new time
    // while the start line keeps the old one.
    clock.set(2001, 3, 1, 9, 0, 7);

    form->FormDestroy();

    // The saved log wraps the run's lines and countdown lines between two rows of 63 asterisks,
    // followed by the end line, each line ending in CRLF.
    const std::string stars(63, '*');
    EXPECT_EQ(readBytes("kansikrk.txt"),
              crlf({"01/03/01（木）09:00:00 起動", stars, "環境設定ファイルが存在しません。",
                    "メインプログラムで環境設定を行ってから起動してください。", "処理を中止し、ＰＧＭを終了します。",
                    "（ＰＧＭ終了を中止するには右下の中止ボタンを押してください。）", "終了5秒前", "終了4秒前",
                    "終了3秒前", "終了2秒前", "終了1秒前", stars, "01/03/01（木）09:00:07 終了"}));
    EXPECT_FALSE(Utrelscan::RunLog);
    EXPECT_FALSE(Utrelscan::WatchList);
    EXPECT_FALSE(Utrelscan::TodayRows);
}

// A long company name: the memo shows its line by the start, the run log
// saves it whole. An editor path too long to name a file starts nothing, and
// the run goes on to its end.
TEST_F(RunTest, LongLinesAreShownByTheirStartAndSavedWhole)
{
    // The company name makes one memo line far longer than the memo shows.
    std::string name;
    for (int i = 0; i < 20000; ++i)
        name += "株";
    std::filesystem::create_directory("prices");
    EnvLines e;
    e.dataDir = dir.sjisPath() + "/prices";
    e.dayMode = "hyoji1";
    e.checkMode = "hyoji1";
    e.messageMode = "msg";
    // A message time of 0 ends like 1, on the second tick. The editor path is longer than
    // PATH_MAX, so opening the files with it starts nothing and leaves no shell call.
    e.msgTime = "0";
    e.editorMode = "editerset";
    e.editorPath = "/opt/" + std::string(PATH_MAX, 'e') + "/ed";
    testing_support::writeBytes("kankyof.dat", envFile(e));
    testing_support::writeBytes("kansidtf.dat", crlf({"1301,name,100,,,,,,,,,kingaku,last"}));
    testing_support::writeBytes("prices/kb010301.dat",
                                crlf({"01/03/01,1,T,0,0,0,1301,\"" + name + "\",250,260,245,255,5,1200"}));

    form->FormCreate();
    form->Timer1->stop();
    const std::string gotLine = "\"" + name + "\"の株価を取得しました。";
    ASSERT_TRUE(form->hyoji_Memo->built());
    // The memo keeps only the first platform::ShownBytes - 1 bytes of the long line; the other
    // lines are unchanged.
    EXPECT_EQ(memoLines(),
              (std::vector<std::string>{"株価調査を行います。", "株価ファイルを調査しています。",
                                        "処理対象ファイル kb010301.dat", gotLine.substr(0, platform::ShownBytes - 1),
                                        "本日の持株内容記録ファイル作成が正常に行われました。",
                                        "本日の持株チェック結果ファイル作成が正常に行われました。"}));
    EXPECT_EQ(tickUntilEnd(*form, 10), 2);
    EXPECT_TRUE(shell.calls.empty());

    form->FormDestroy();
    // The run log saves that same line whole, between two CRLFs.
    EXPECT_NE(readBytes("kansikrk.txt").find("\r\n" + gotLine + "\r\n"), std::string::npos);
}

TEST_F(RunTest, RunLogThatCannotBeSavedShowsTheErrorAndStillEnds)
{
    form->FormCreate();
    form->Timer1->stop();
    // A folder with the log's name makes saving fail. The scripted box answers Ok, and the test
    // expects exactly one error box, naming the file and ending in '.'.
    std::filesystem::create_directory("kansikrk.txt"); // nothing can replace a folder
    testing_support::MessageBoxScript boxes;
    boxes.answer(platform::ModalResult::Ok);

    form->FormDestroy();

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].type, platform::MsgDlgType::Error);
    EXPECT_NE(boxes.shown[0].text.find("kansikrk.txt"), std::string::npos) << "the error names the file";
    EXPECT_EQ(boxes.shown[0].text.back(), '.');
    // RunLog is freed even when saving it failed.
    EXPECT_FALSE(Utrelscan::RunLog);
}

} // namespace
