// The run sequence through FormCreate: each of the four ends, with the
// window, the lines, the beep, the timer and the states it leaves.
#include "run_fixture.h"

#include "platform/dialogs.h"
#include "platform/runtime.h"

#include <QPushButton>
#include <QTextDocument>

#include <filesystem>
#include <optional>
#include <set>

using namespace spine_test;
using testing_support::crlf;
using testing_support::writeBytes;

namespace {

const std::string Stars(63, '*');
const std::string StartLine = "01/03/01（木）09:00:00 起動";
const std::string StopHint = "（ＰＧＭ終了を中止するには右下の中止ボタンを押してください。）";

const std::string BoardPrices = crlf({
    "01/03/01,1,T,0,0,0,1301,\"極洋\",250,260,245,255,5,1200",
    "01/03/01,1,T,0,0,0,7203,\"トヨタ自動車\",3800,3900,3750,3850,-50,8200",
});
const std::string Watch = crlf({
    "1301,極洋,300,200,,,,,,,,kingaku,last",
    "0000,,,,,,,,,,,kingaku,last",
    "7203,トヨタ自動車,3800,,,,,,,,,kingaku,last",
});

const std::vector<std::string> GoodRunLines = {
    "株価調査を行います。",
    "株価ファイルを調査しています。",
    "処理対象ファイル kb010301.dat",
    "\"極洋\"の株価を取得しました。",
    "\"トヨタ自動車\"の株価を取得しました。",
    "本日の持株内容記録ファイル作成が正常に行われました。",
    "本日の持株チェック結果ファイル作成が正常に行われました。",
};

// What an end leaves behind, as the table of the four ends gives it.
struct EndState {
    bool visible;
    int beeps;
    int interval;
    int countdown;
    std::string exitState;
    std::string buttonState;
    std::string caption;
};

const EndState FailureEnd = {true, 1, 1000, 6, "abend and exit", "stop", "中止"};
const EndState QuietEnd = {false, 0, 1, 1, "abend and exit", "stop", "中止"};
const EndState NormalEndShown = {true, 0, 1, 1, "normal end", "", "終了"};
const EndState NormalEndHidden = {false, 0, 1, 1, "normal end", "", "終了"};

struct EndCase {
    const char* name;
    std::optional<EnvLines> env = EnvLines{}; // none: no kankyof.dat
    const char* envBytes = nullptr;           // when set, kankyof.dat holds these bytes instead
    bool priceFile = true;                    // kb010301.dat in the price folder
    bool dayRecord = false;                   // td010301.txt from an earlier run
    bool checkFileBlocked = false;            // a folder named ck010301.txt
    std::string watch = Watch;
    EndState end = FailureEnd;
    std::vector<std::string> lines = {};
    std::vector<std::string> boxes = {}; // texts, each shown while the window is still hidden
    bool watchRead = true;
};

EnvLines with(void (*change)(EnvLines&))
{
    EnvLines e;
    change(e);
    return e;
}

const EndCase endCases[] = {
    {.name = "SettingsMissing",
     .env = std::nullopt,
     .lines = {"環境設定ファイルが存在しません。", "メインプログラムで環境設定を行ってから起動してください。",
               "処理を中止し、ＰＧＭを終了します。", StopHint},
     .watchRead = false},
    // The condition comes before the window, so even "msg" shows nothing.
    {.name = "QuietNoPriceFile",
     .env = with([](EnvLines& e) {
         e.messageMode = "msg";
         e.conditionMode = "jyoken";
     }),
     .priceFile = false,
     .end = QuietEnd,
     .lines = {"株価ファイルを発見出来ませんでした。", "処理を中止します。"},
     .watchRead = false},
    {.name = "QuietSameDate",
     .env = with([](EnvLines& e) { e.conditionMode = "jyoken"; }),
     .dayRecord = true,
     .end = QuietEnd,
     .lines = {"新しい株価ファイルを発見出来ませんでした。", "処理を中止します。"},
     .watchRead = false},
    {.name = "NoPriceFile",
     .priceFile = false,
     .lines = {"株価調査を行います。", "株価ファイルを調査しています。", "株価ファイルを発見出来ませんでした。",
               "処理を中止します。", StopHint}},
    {.name = "DayFileNotWritten",
     .watch = crlf({"0000,,,,,,,,,,,kingaku,last"}),
     .lines = {"株価調査を行います。", "株価ファイルを調査しています。", "処理対象ファイル kb010301.dat",
               "株価ファイルから本日の持株データが得られませんでした。", "処理を中止します。", StopHint}},
    {.name = "CheckFileNotWritten",
     .watch = crlf(std::vector<std::string>(30, "9999,,,,,,,,,,,kingaku,last")),
     .lines = {"株価調査を行います。", "株価ファイルを調査しています。", "処理対象ファイル kb010301.dat",
               "本日の持株内容記録ファイル作成が正常に行われました。",
               "株価ファイルから本日の持株データが得られませんでした。", "処理を中止します。", StopHint}},
    // An exception escaping a step: its box, then the failure end.
    // Without its check result the day record goes too, so the next run
    // with the new-files-only condition does the day again.
    {.name = "CheckFileCannotBeWritten",
     .checkFileBlocked = true,
     .lines = {"株価調査を行います。", "株価ファイルを調査しています。", "処理対象ファイル kb010301.dat",
               "\"極洋\"の株価を取得しました。", "\"トヨタ自動車\"の株価を取得しました。",
               "本日の持株内容記録ファイル作成が正常に行われました。", StopHint},
     .boxes = {"ファイル ck010301.txt を作成できません（フォルダです）."}},
    {.name = "EmptySettingsFile",
     .env = std::nullopt,
     .envBytes = "",
     .lines = {StopHint},
     .boxes = {"'' は整数ではありません."},
     .watchRead = false},
    {.name = "NormalWithMessages",
     .env = with([](EnvLines& e) { e.messageMode = "msg"; }),
     .end = NormalEndShown,
     .lines = GoodRunLines},
    {.name = "NormalWithoutMessages", .end = NormalEndHidden, .lines = GoodRunLines},
    {.name = "NormalCapitalisedMsg",
     .env = with([](EnvLines& e) { e.messageMode = "Msg"; }),
     .end = NormalEndHidden,
     .lines = GoodRunLines},
};

// Failures name the case, not its bytes.
void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

class RunEnds : public RunTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RunEnds, LeaveTheStateOfTheirEnd)
{
    const EndCase& c = GetParam();
    std::filesystem::create_directory("prices");
    if (c.envBytes) {
        writeBytes("kankyof.dat", c.envBytes);
    } else if (c.env) {
        EnvLines e = *c.env;
        e.dataDir = dir.sjisPath() + "/prices";
        writeBytes("kankyof.dat", envFile(e));
    }
    writeBytes("kansidtf.dat", c.watch);
    if (c.priceFile)
        writeBytes("prices/kb010301.dat", BoardPrices);
    if (c.dayRecord)
        writeBytes("td010301.txt", "old\r\n");
    if (c.checkFileBlocked)
        std::filesystem::create_directory("ck010301.txt");

    std::vector<std::string> boxes;
    platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& r) {
        EXPECT_FALSE(form->isVisible()) << "box shown after the window";
        EXPECT_EQ(r.type, platform::MsgDlgType::Error);
        boxes.push_back(r.text);
        // A tick while the box is open finds nothing to do.
        form->Timer1Timer();
        return platform::ModalResult::Ok;
    });

    form->FormCreate();

    EXPECT_FALSE(platform::app::showMainForm());
    EXPECT_EQ(form->isVisible(), c.end.visible);
    EXPECT_EQ(beeps.count, c.end.beeps);
    EXPECT_EQ(form->Timer1->interval(), c.end.interval);
    EXPECT_EQ(Utrelscan::Countdown, c.end.countdown);
    EXPECT_EQ(Utrelscan::ExitState, c.end.exitState);
    EXPECT_EQ(Utrelscan::ButtonState, c.end.buttonState);
    EXPECT_EQ(form->util_Btn->text(), platform::qstr(c.end.caption));
    // A window that stays hidden has built no memo and laid out no text; its
    // lines still wait for it (reading them builds it).
    EXPECT_EQ(form->hyoji_Memo->built(), c.end.visible);
    EXPECT_EQ(form->findChildren<QTextDocument*>().isEmpty(), !c.end.visible);
    EXPECT_EQ(memoLines(), c.lines);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_FALSE(platform::app::terminated());

    // The run log holds the start line, the asterisks and the same lines.
    std::vector<std::string> log = {StartLine, Stars};
    log.insert(log.end(), c.lines.begin(), c.lines.end());
    ASSERT_TRUE(Utrelscan::RunLog);
    EXPECT_EQ(*Utrelscan::RunLog, log);
    EXPECT_EQ(Utrelscan::RunLogFileName, "kansikrk.txt");
    EXPECT_EQ(dir.osFolder(), platform::currentFolder());
    EXPECT_EQ(static_cast<bool>(Utrelscan::WatchList), c.watchRead);
    if (c.dayRecord) {
        EXPECT_EQ(testing_support::readBytes("td010301.txt"), "old\r\n");
        EXPECT_FALSE(testing_support::exists("ck010301.txt"));
    }
    if (c.checkFileBlocked) {
        std::filesystem::remove("ck010301.txt");
        std::set<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator("."))
            left.insert(e.path().filename().string());
        EXPECT_EQ(left, (std::set<std::string>{"kankyof.dat", "kansidtf.dat", "prices"}));
    }
}

INSTANTIATE_TEST_SUITE_P(FourEnds, RunEnds, ::testing::ValuesIn(endCases),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
