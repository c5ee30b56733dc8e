// trelscan at the file system's edges: files kept in nodes that are no
// regular file, and a watch list that ends in a hole of gigabytes.
#include "tests/e2e/process.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using testing_support::crlf;
using testing_support::FifoReader;
using testing_support::folderNames;
using testing_support::readBytes;
using testing_support::writeBytes;
using namespace e2e;

namespace {

const std::string Now = "2001-03-01 09:00:00";
const std::string Prices = crlf({"01/03/01,1,T,0,0,0,1301,\"極洋\",250,260,245,255,5,1200"});
const std::string DayRecord = crlf({
    "＜＜Vantrel＞＞",
    "持株データ（010301）",
    " 会社名　　　　  始値 　高値 　安値 　終値　前比 出来高",
    "極洋              250    260    245    255     5   1200",
});

// A working folder with a board-source price file dated Now, the settings
// and the watch list.
fs::path layRun(const fs::path& root, const std::string& watch)
{
    const fs::path run = root / "run";
    fs::create_directories(root / "prices");
    fs::create_directory(run);
    writeBytes(root / "prices" / "kb010301.dat", Prices);
    testing_support::KankyoLines settings;
    settings.dataDir = (root / "prices").string();
    writeBytes(run / "kankyof.dat", settings.file());
    writeBytes(run / "kansidtf.dat", watch);
    return run;
}

const std::string Watch = crlf({"1301,極洋,300,200,,,,,,,,kingaku,last"});

// The run log through a link to a FIFO whose reader takes it, the check
// result through a link to a null device: both nodes stay what they are, the
// day record is written as always, nothing is left beside them.
TEST(TrelscanEdges, WritesIntoAFifoAndADeviceWhereTheyStand)
{
    if (!fs::exists(FakeTimeLibrary))
        GTEST_SKIP() << "libfaketime is not installed";
    testing_support::TempDir temp;
    const fs::path root = fs::canonical(temp.path());
    const fs::path run = layRun(root, Watch);
    const fs::path nodes = root / "nodes";
    fs::create_directory(nodes);
    ASSERT_EQ(::mkfifo((nodes / "log").c_str(), 0600), 0);
    const bool device = ::mknod((nodes / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
    fs::create_symlink("../nodes/log", run / "kansikrk.txt");
    if (device)
        fs::create_symlink(nodes / "null", run / "ck010301.txt");
    else
        std::cout << "no device can be made here: the check result is a file\n";

    FifoReader reader(nodes / "log", SIZE_MAX);
    const Outcome outcome = runTrelscan(run, Now, root / "trelscan.out");
    const std::string log = reader.received();
    ASSERT_TRUE(outcome.ended) << "trelscan did not end; killed";
    EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0) << readBytes(root / "trelscan.out");

    EXPECT_NE(log.find("\r\n本日の持株チェック結果ファイル作成が正常に行われました。\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.substr(log.size() < 6 ? 0 : log.size() - 6), "終了\r\n");
    EXPECT_EQ(readBytes(run / "td010301.txt"), DayRecord);
    EXPECT_EQ(fs::symlink_status(nodes / "log").type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(run / "kansikrk.txt"));
    std::set<std::string> expected = {"kankyof.dat", "kansidtf.dat", "kansikrk.txt", "td010301.txt", "ck010301.txt"};
    if (device) {
        EXPECT_EQ(fs::symlink_status(nodes / "null").type(), fs::file_type::character);
        EXPECT_TRUE(fs::is_symlink(run / "ck010301.txt"));
    }
    EXPECT_EQ(folderNames(run), expected);
    EXPECT_EQ(folderNames(nodes), (std::set<std::string>{"log", device ? "null" : "log"}));
}

// A result file or the run log through a link to a FIFO whose reader takes
// 100 bytes and leaves while the write goes on (long company names and long
// codes that the price file lacks make each file over 200 KB): trelscan is
// not killed. The write fails with its box, which is answered; the run then
// takes the failure end, and its run log is written, unless the run log is
// what failed.
TEST(TrelscanEdges, AReaderThatLeavesFailsTheWriteNotTheProgram)
{
    if (!fs::exists(FakeTimeLibrary))
        GTEST_SKIP() << "libfaketime is not installed";
    const std::string name(100000, 'N');
    std::string prices;
    std::string watch;
    for (const std::string code : {"1301", "1332", "1333"}) {
        prices += crlf({"01/03/01,1,T,0,0,0," + code + ",\"" + name + "\",250,260,245,255,5,1200"});
        watch += crlf({code + ",x,250,,,,,,,,,kingaku,last"}); // closes at 255, above 250: a hit
    }
    for (const char digit : {'7', '8', '9'})
        watch += crlf({std::string(100000, digit) + ",x,,,,,,,,,,kingaku,last"}); // no row of its own
    const std::vector<std::string> failureEnd = {"（ＰＧＭ終了を中止するには右下の中止ボタンを押してください。）",
                                                 "終了5秒前",
                                                 "終了4秒前",
                                                 "終了3秒前",
                                                 "終了2秒前",
                                                 "終了1秒前",
                                                 std::string(63, '*')};
    const struct {
        const char* file;
        std::set<std::string> written; // result files left as files
        std::string said;              // the run's last line before the failure end, when it says why
    } cases[] = {
        {"kansikrk.txt", {"td010301.txt", "ck010301.txt"}, ""},
        {"ck010301.txt", // the day record withheld, and the log says so
         {"kansikrk.txt"},
         "本日の持株チェック結果ファイルを作成出来なかったため、本日の持株内容記録ファイルは残しませんでした。"},
        {"td010301.txt", {"kansikrk.txt"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        testing_support::TempDir temp;
        const fs::path root = fs::canonical(temp.path());
        const fs::path run = layRun(root, watch);
        writeBytes(root / "prices" / "kb010301.dat", prices);
        ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);
        fs::create_symlink("../fifo", run / c.file);

        FifoReader reader(root / "fifo", 100);
        const Outcome outcome = runTrelscan(run, Now, root / "trelscan.out");
        ASSERT_TRUE(outcome.ended) << "trelscan did not end; killed";
        EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0)
            << "status " << outcome.status << "\n"
            << readBytes(root / "trelscan.out");
        EXPECT_EQ(reader.received().size(), 100u);
        EXPECT_EQ(outcome.boxes, std::vector<std::string>{"ファイル " + std::string(c.file) +
                                                          " に書き込めません（読み取る相手がいません）."});

        std::set<std::string> expected = {"kankyof.dat", "kansidtf.dat", c.file};
        expected.insert(c.written.begin(), c.written.end());
        EXPECT_EQ(folderNames(run), expected);
        EXPECT_TRUE(fs::is_symlink(run / c.file));
        EXPECT_EQ(fs::symlink_status(root / "fifo").type(), fs::file_type::fifo);
        for (const std::string& file : c.written)
            EXPECT_GT(fs::exists(run / file) ? fs::file_size(run / file) : 0, 200000u) << file;
        if (!c.written.count("kansikrk.txt") || !fs::exists(run / "kansikrk.txt"))
            continue;
        // The failure end before the end line, and no line that claims the
        // file that failed; lines cut short, so that a failure shows them.
        std::vector<std::string> log = readLines(run / "kansikrk.txt");
        for (std::string& line : log)
            line = line.substr(0, std::min<std::size_t>(line.size() - 1, 200)); // without the CR
        ASSERT_GT(log.size(), failureEnd.size());
        EXPECT_EQ(
            std::vector<std::string>(log.end() - static_cast<std::ptrdiff_t>(failureEnd.size()) - 1, log.end() - 1),
            failureEnd);
        const std::string claim = std::string(c.file) == "td010301.txt"
                                      ? "本日の持株内容記録ファイル作成が正常に行われました。"
                                      : "本日の持株チェック結果ファイル作成が正常に行われました。";
        EXPECT_EQ(std::count(log.begin(), log.end(), claim), 0);
        if (!c.said.empty()) {
            EXPECT_EQ(log[log.size() - failureEnd.size() - 2], c.said);
        }
    }
}

// Thirty lines, one of them long, then a hole of 2 GB: the run reads its
// thirty lines and never makes room for the hole, so an address space of
// 1.5 GB is plenty, and its files are those of a run without the hole.
TEST(TrelscanEdges, AWatchListThatEndsInAHoleCostsOnlyItsLines)
{
    if (!testing_support::AddressSpaceLimitsHold)
        GTEST_SKIP() << "the sanitizer maps memory on its own terms";
    if (!fs::exists(FakeTimeLibrary))
        GTEST_SKIP() << "libfaketime is not installed";
    std::vector<std::string> lines(30, "0000,,,,,,,,,,,kingaku,last");
    lines[0] = "1301,極洋" + std::string(300000, 'A') + ",300,200,,,,,,,,kingaku,last"; // over several blocks
    testing_support::TempDir temp;
    const fs::path root = fs::canonical(temp.path());
    const fs::path reference = layRun(root / "reference", crlf(lines));
    ASSERT_TRUE(runTrelscan(reference, Now, root / "reference.out").ended);

    const fs::path run = layRun(root, crlf(lines));
    fs::resize_file(run / "kansidtf.dat", fs::file_size(run / "kansidtf.dat") + (std::uintmax_t(2) << 30));
    const Outcome outcome = runTrelscan(run, Now, root / "trelscan.out", {}, RLIM_INFINITY, rlim_t(3) << 29);
    ASSERT_TRUE(outcome.ended) << "trelscan did not end; killed";
    EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0) << readBytes(root / "trelscan.out");
    for (const char* name : {"td010301.txt", "ck010301.txt"})
        EXPECT_EQ(readBytes(run / name), readBytes(reference / name)) << name;
    EXPECT_EQ(readBytes(run / "td010301.txt"), DayRecord);
}

} // namespace
