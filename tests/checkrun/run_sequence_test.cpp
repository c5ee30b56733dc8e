// The run sequence through FormCreate: each of the four ends, with the
// window, the lines, the beep, the timer and the states it leaves.
#include "run_fixture.h"

#include "platform/dialogs.h"
#include "platform/runtime.h"

#include <QPushButton>
#include <QTextDocument>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <thread>

using namespace spine_test;
using testing_support::crlf;
using testing_support::folderNames;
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

const std::string DayRecordMade = "本日の持株内容記録ファイル作成が正常に行われました。";
const std::string DayRecordWithheld =
    "本日の持株チェック結果ファイルを作成出来なかったため、本日の持株内容記録ファイルは残しませんでした。";
const std::string DayRecordNotMade = "本日の持株内容記録ファイルを作成出来ませんでした。";

const std::vector<std::string> GoodRunLines = {
    "株価調査を行います。",
    "株価ファイルを調査しています。",
    "処理対象ファイル kb010301.dat",
    "\"極洋\"の株価を取得しました。",
    "\"トヨタ自動車\"の株価を取得しました。",
    DayRecordMade,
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
    // The check result's own check fails: the day record stays, as the log says.
    {.name = "CheckFileNotWritten",
     .watch = crlf(std::vector<std::string>(30, "9999,,,,,,,,,,,kingaku,last")),
     .lines = {"株価調査を行います。", "株価ファイルを調査しています。", "処理対象ファイル kb010301.dat", DayRecordMade,
               "株価ファイルから本日の持株データが得られませんでした。", "処理を中止します。", StopHint}},
    // An exception escaping a step: its box, then the failure end.
    // Without its check result the day record goes too, so the next run
    // with the new-files-only condition does the day again; the log says so.
    {.name = "CheckFileCannotBeWritten",
     .checkFileBlocked = true,
     .lines = {"株価調査を行います。", "株価ファイルを調査しています。", "処理対象ファイル kb010301.dat",
               "\"極洋\"の株価を取得しました。", "\"トヨタ自動車\"の株価を取得しました。", DayRecordMade,
               DayRecordWithheld, StopHint},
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
    // The log never claims a day record that is not there.
    const auto logged = [&c](const std::string& line) {
        return std::find(c.lines.begin(), c.lines.end(), line) != c.lines.end();
    };
    const bool claimed = logged(DayRecordMade) && !logged(DayRecordWithheld) && !logged(DayRecordNotMade);
    EXPECT_EQ(std::filesystem::is_regular_file("td010301.txt"), claimed || c.dayRecord);
    if (c.dayRecord) {
        EXPECT_EQ(testing_support::readBytes("td010301.txt"), "old\r\n");
        EXPECT_FALSE(testing_support::exists("ck010301.txt"));
    }
    if (c.checkFileBlocked) {
        std::filesystem::remove("ck010301.txt");
        EXPECT_EQ(folderNames("."), (std::set<std::string>{"kankyof.dat", "kansidtf.dat", "prices"}));
    }
}

INSTANTIATE_TEST_SUITE_P(FourEnds, RunEnds, ::testing::ValuesIn(endCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The check result is written, but the day record cannot go in place after
// it (its name became a folder meanwhile): the log takes back what it said
// of the day record, the error is shown, and the run takes the failure end.
// The check result is a FIFO whose reader makes that folder on the first
// bytes; a hit with a name longer than a pipe holds keeps the write waiting
// for the reader until then.
TEST_F(RunTest, ADayRecordThatCannotGoInPlaceIsSaidNotMade)
{
    std::filesystem::create_directory("prices");
    EnvLines e;
    e.dataDir = dir.sjisPath() + "/prices";
    writeBytes("kankyof.dat", envFile(e));
    writeBytes("kansidtf.dat", Watch);
    const std::string name = "\"" + std::string(300000, 'N') + "\"";
    writeBytes("prices/kb010301.dat", crlf({"01/03/01,1,T,0,0,0,7203," + name + ",3800,3900,3750,3850,-50,8200"}));
    ASSERT_EQ(::mkfifo("ck010301.txt", 0600), 0);
    const int reading = ::open("ck010301.txt", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reading, 0);
    const int holding = ::open("ck010301.txt", O_WRONLY); // no end seen before the run writes
    ASSERT_GE(holding, 0);
    ::fcntl(reading, F_SETFL, 0);
    const std::string blocker = (dir.path() / "td010301.txt").string();
    std::string received;
    std::thread reader([reading, &blocker, &received] {
        char chunk[4096];
        ssize_t n;
        while ((n = ::read(reading, chunk, sizeof chunk)) > 0) {
            if (received.empty())
                ::mkdir(blocker.c_str(), 0700);
            received.append(chunk, static_cast<std::size_t>(n));
        }
        ::close(reading);
    });
    std::vector<std::string> boxes;
    platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& r) {
        boxes.push_back(r.text);
        return platform::ModalResult::Ok;
    });

    form->FormCreate();
    ::close(holding);
    reader.join();

    EXPECT_NE(received.find(name + "がチェックにかかりました！！！"), std::string::npos);
    EXPECT_EQ(boxes, std::vector<std::string>{"ファイル td010301.txt を作成できません（フォルダです）."});
    ASSERT_TRUE(Utrelscan::RunLog);
    EXPECT_EQ(*Utrelscan::RunLog,
              (std::vector<std::string>{StartLine, Stars, "株価調査を行います。", "株価ファイルを調査しています。",
                                        "処理対象ファイル kb010301.dat", name + "の株価を取得しました。", DayRecordMade,
                                        DayRecordNotMade, StopHint}));
    EXPECT_EQ(Utrelscan::ExitState, "abend and exit");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(folderNames("."),
              (std::set<std::string>{"kankyof.dat", "kansidtf.dat", "prices", "ck010301.txt", "td010301.txt"}));
}

} // namespace
