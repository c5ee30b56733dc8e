// trelscan run as a process in a generated working folder, on a chosen date,
// with its files compared byte for byte.
#include "tests/e2e/process.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing_support::crlf;
using testing_support::folderNames;
using testing_support::fromU8;
using testing_support::readBytes;
using testing_support::writeBytes;
using namespace e2e;

namespace {

using Lines = std::vector<std::string>;

// Takes the left list by value, appends the right one and returns it, so log expectations such as
// Searching + NoPriceFile + FailureCountdown read in order; duplicates are kept and the left
// operand comes first.
Lines operator+(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- Fixtures ---------------------------------------------------------------

const std::string BoardPrices = crlf({
    "01/03/01,1,T,0,0,0,1301,\"極洋\",250,260,245,255,5,1200",
    "01/03/01,1,T,0,0,0,7203,\"トヨタ自動車\",3800,3900,3750,3850,-50,8200",
});
// The Nifty pair: 1301 in both (the W row wins), 7203 only in N.
const std::string NiftyW = crlf({"\"極洋\",250,260,245,255,5,1200,0,0,13010"});
// The 1301 row carries only 1s, so if the N row were used in place of the W row, the day record
// would show 1s instead of 250 260 245 255 and the byte comparison with dayRecord would fail.
const std::string NiftyN = crlf({
    "\"極洋\",1,1,1,1,1,1,0,0,13010",
    "\"トヨタ自動車\",3800,3900,3750,3850,-50,8200,0,0,72030",
});

// 7203 closes at 3850: above 3800 it hits, below 4000 it does not.
const std::string WatchHit = crlf({
    "1301,極洋,300,200,,,,,,,,kingaku,last",
    "0000,,,,,,,,,,,kingaku,last",
    "7203,トヨタ自動車,3800,,,,,,,,,kingaku,last",
    "9999,なし,,,,,,,,,,kingaku,last",
});
// Both watch lists give 1301 a 300 in the third field, above its close of 255, so only 7203 can
// decide the hit. 9999 has no row in BoardPrices, which is why both expected files carry a
// not-found line for it.
const std::string WatchNoHit = crlf({
    "1301,極洋,300,200,,,,,,,,kingaku,last",
    "0000,,,,,,,,,,,kingaku,last",
    "7203,トヨタ自動車,4000,,,,,,,,,kingaku,last",
    "9999,なし,,,,,,,,,,kingaku,last",
});

// Rows follow the watch list: 1301, 7203, then the not-found line for 9999. The 0000 line yields
// no row. date is the yymmdd form also used in the file names, so both watch lists give these same
// bytes.
std::string dayRecord(const std::string& date)
{
    return crlf({
        "＜＜Vantrel＞＞",
        "持株データ（" + date + "）",
        " 会社名　　　　  始値 　高値 　安値 　終値　前比 出来高",
        "極洋              250    260    245    255     5   1200",
        "トヨタ自動車     3800   3900   3750   3850   -50   8200",
        "証券コード 9999  ***本日のデータに記録が存在しません***",
    });
}

// On a hit, a line of 50 asterisks opens the 7203 block: its close of 3850 against the 3800 in
// WatchHit. The 9999 line follows either way, and it keeps its trailing blank.
std::string checkResult(const std::string& date, bool hit)
{
    const Lines head = {"＜＜Vantrel＞＞", "持株チェック結果（" + date + "）"};
    const std::string notFound = "9999 ***本日のデータに記録が存在しません*** ";
    if (!hit)
        return crlf(head + Lines{notFound, "持株のうちチェックにかかる銘柄はありませんでした。"});
    return crlf(head + Lines{std::string(50, '*'), "\"トヨタ自動車\"がチェックにかかりました！！！",
                             "本日の株価が設定上限値を上回りました。", "＞本日の株価　　　3850",
                             "＞設定上限値　　　3800", notFound});
}

// The first two log lines of every run that gets as far as looking for price files.
const Lines Searching = {"株価調査を行います。", "株価ファイルを調査しています。"};
const Lines GotRows = {"\"極洋\"の株価を取得しました。", "\"トヨタ自動車\"の株価を取得しました。"};
const Lines Written = {"本日の持株内容記録ファイル作成が正常に行われました。",
                       "本日の持株チェック結果ファイル作成が正常に行われました。"};
const Lines NoPriceFile = {"株価ファイルを発見出来ませんでした。", "処理を中止します。"};
// The lines a failure end logs, counting down from 5 to 1, appended after the reason for the
// failure.
const Lines FailureCountdown = {"（ＰＧＭ終了を中止するには右下の中止ボタンを押してください。）",
                                "終了5秒前",
                                "終了4秒前",
                                "終了3秒前",
                                "終了2秒前",
                                "終了1秒前"};

// For example, boardRun("010301") puts the line naming kb010301.dat between Searching and GotRows.
Lines boardRun(const std::string& date)
{
    return Searching + Lines{"処理対象ファイル kb" + date + ".dat"} + GotRows + Written;
}

// ---- Scenarios --------------------------------------------------------------

// kankyof.dat; {PRICES} and {EDITOR} stand for the generated folders.
struct Env : testing_support::KankyoLines {
    // The braced placeholders are swapped for the real folder and editor paths by replaceAll in
    // the test. The remaining fields keep the defaults of KankyoLines.
    Env()
    {
        dataDir = "{PRICES}";
        msgTime = "1";
        editorMode = "editerset";
        editorPath = "{EDITOR}";
    }
};

// Picks the folder a File goes into before the run: the working folder or the prices folder.
enum class Where { Run, Prices };

// A file laid before the run or compared after it. bytes are written and compared exactly, CRLFs
// included.
struct File {
    Where where;
    std::string name;
    std::string bytes;
};

// The defaults describe a board-source run on 1 March 2001 with WatchHit and default settings.
// Each case overrides only what differs, using designated initializers, which C++ requires to
// appear in the members' declaration order.
struct Scenario {
    std::string name;
    // Handed to runTrelscan as the faked clock, and turned into the log's date by stampDate. It
    // must keep the fixed "yyyy-mm-dd hh:mm:ss" layout, because stampDate reads fixed offsets.
    std::string now = "2001-03-01 09:00:00";
    std::optional<Env> env = Env{}; // none: no kankyof.dat
    std::string watch = WatchHit;
    std::vector<File> given = {};
    Lines log = {};                    // the run log between its asterisk lines
    std::vector<File> expected = {};   // in the working folder after the run
    Lines deleted = {};                // given files that the run removes
    Lines opened = {};                 // files handed to the editor, in any order
    std::string runFolder = "run dir"; // the working folder's name (UTF-8); blanks in it
    Lines args = {};                   // after the program name
};

// Starts from the default Env and applies change. Only captureless lambdas convert to this
// function pointer, so the per-case edits cannot capture anything.
Env env(void (*change)(Env&))
{
    Env e;
    change(e);
    return e;
}

// A file in the prices folder, holding BoardPrices unless other bytes are given.
File price(const std::string& name, const std::string& bytes = BoardPrices)
{
    return {Where::Prices, name, bytes};
}

// The day record and the check result of a good run.
std::vector<File> results(const std::string& date, bool hit)
{
    return {{Where::Run, "td" + date + ".txt", dayRecord(date)},
            {Where::Run, "ck" + date + ".txt", checkResult(date, hit)}};
}

// Gives each date a td and a ck file that contain only "old" and a CRLF, so deletion cases can
// tell which files the run removed and which it kept.
std::vector<File> oldResults(const Lines& dates)
{
    std::vector<File> files;
    for (const std::string& d : dates) {
        files.push_back({Where::Run, "td" + d + ".txt", "old\r\n"});
        files.push_back({Where::Run, "ck" + d + ".txt", "old\r\n"});
    }
    return files;
}

// Names the same files as oldResults, in the same order, for the deleted list.
Lines resultNames(const Lines& dates)
{
    Lines names;
    for (const std::string& d : dates) {
        names.push_back("td" + d + ".txt");
        names.push_back("ck" + d + ".txt");
    }
    return names;
}

// Builds yymmdd dates in February 2001, zero-padding the day. For example, february(13, 15) gives
// 010213, 010214, 010215.
Lines february(int from, int to)
{
    Lines dates;
    for (int d = from; d <= to; ++d)
        dates.push_back("0102" + std::string(d < 10 ? "0" : "") + std::to_string(d));
    return dates;
}

// Concatenates file lists, so results(...) + oldResults(...) keeps the expected files of both.
std::vector<File> operator+(std::vector<File> a, const std::vector<File>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every parametrized case. Names become the test names through INSTANTIATE_TEST_SUITE_P, so they
// must be unique and use only letters, digits and underscores.
std::vector<Scenario> scenarios()
{
    // A day record already present for the run's date. Where it is expected unchanged, the run has
    // left it alone.
    const File oldDay{Where::Run, "td010301.txt", "old\r\n"};
    // 010222 is 16 days before 10 March, one day past the 15-day span, so it survives. The days
    // missing from this list (0224 to 0228, 0303 to 0305) test that deletion goes by date, not by
    // counting files.
    const Lines gapDates = {"010223", "010301", "010302", "010306", "010307", "010308", "010309"};
    return {
        {.name = "MissingSettings",
         .env = std::nullopt,
         .log = Lines{"環境設定ファイルが存在しません。", "メインプログラムで環境設定を行ってから起動してください。",
                      "処理を中止し、ＰＧＭを終了します。"} +
                FailureCountdown},
        {.name = "QuietWithoutPriceFile", .env = env([](Env& e) { e.conditionMode = "jyoken"; }), .log = NoPriceFile},
        {.name = "QuietWithDayRecordOfThatDate",
         .env = env([](Env& e) {
             // With jyoken and td010301.txt already present, the run stops before writing
             // anything, and oldDay is expected with its "old" bytes.
             e.conditionMode = "jyoken";
             e.messageMode = "msg";
         }),
         .given = {price("kb010301.dat"), oldDay},
         .log = {"新しい株価ファイルを発見出来ませんでした。", "処理を中止します。"},
         .expected = {oldDay}},
        {.name = "NewFilesOnlyWithoutDayRecord",
         .env = env([](Env& e) { e.conditionMode = "jyoken"; }),
         .given = {price("kb010301.dat")},
         .log = boardRun("010301"),
         .expected = results("010301", true)},
        {.name = "January2000IsNewerThanDecember1999",
         .now = "2000-01-05 09:00:00",
         .env = env([](Env& e) { e.conditionMode = "jyoken"; }),
         .watch = WatchNoHit,
         .given = {price("kb000104.dat"), {Where::Run, "td991230.txt", "old\r\n"}},
         .log = boardRun("000104"),
         .expected = results("000104", false)},
        {.name = "NoPriceFileFails", .log = Searching + NoPriceFile + FailureCountdown},
        // Seen by the condition (30 days), not by the price search (20 days).
        {.name = "PriceFile24DaysOldFails",
         .env = env([](Env& e) { e.conditionMode = "jyoken"; }),
         .given = {price("kb010205.dat")},
         .log = Searching + NoPriceFile + FailureCountdown},
        {.name = "BoardSourceWithMessages",
         .env = env([](Env& e) {
             // Compared with the default Env, the log gains exactly one countdown line after
             // Written. The success path is otherwise the same as boardRun.
             e.messageMode = "msg";
             e.msgTime = "2";
         }),
         .given = {price("kb010301.dat")},
         .log = boardRun("010301") + Lines{"終了1秒前"},
         .expected = results("010301", true)},
        // The programs read no command line; Qt's own options included.
        {.name = "QtOptionsOnTheCommandLine",
         .given = {price("kb010301.dat")},
         .log = boardRun("010301"),
         .expected = results("010301", true),
         .args = {"-platform", "none", "-reverse", "-style", "x", "kankyof.dat"}},
        {.name = "NiftyPairOfDifferentDates",
         .env = env([](Env& e) { e.source = "kabukatu"; }),
         .given = {price("W010228", NiftyW), price("N010301", NiftyN)},
         .log = Searching + Lines{"処理対象ファイル W010228", "処理対象ファイル N010301"} + GotRows + Written,
         .expected = results("010301", true)},
        {.name = "OpenBothAlways",
         .env = env([](Env& e) {
             // hyoji1 for both files: both are handed to the editor even without a hit.
             e.dayMode = "hyoji1";
             e.checkMode = "hyoji1";
         }),
         .watch = WatchNoHit,
         .given = {price("kb010301.dat")},
         .log = boardRun("010301"),
         .expected = results("010301", false),
         .opened = {"td010301.txt", "ck010301.txt"}},
        {.name = "OpenOnHitWithoutHit",
         .env = env([](Env& e) {
             // hyoji2 without a hit: opened stays empty, so no editor call is expected at all.
             e.dayMode = "hyoji2";
             e.checkMode = "hyoji2";
         }),
         .watch = WatchNoHit,
         .given = {price("kb010301.dat")},
         .log = boardRun("010301"),
         .expected = results("010301", false)},
        {.name = "OpenOnHitWithHit",
         .env = env([](Env& e) {
             // hyoji2 with the 7203 hit: both files are opened.
             e.dayMode = "hyoji2";
             e.checkMode = "hyoji2";
         }),
         .given = {price("kb010301.dat")},
         .log = boardRun("010301"),
         .expected = results("010301", true),
         .opened = {"td010301.txt", "ck010301.txt"}},
        {.name = "OpenDayAlwaysCheckOnHitWithoutHit",
         .env = env([](Env& e) {
             // Without a hit, only the hyoji1 day record is opened.
             e.dayMode = "hyoji1";
             e.checkMode = "hyoji2";
         }),
         .watch = WatchNoHit,
         .given = {price("kb010301.dat")},
         .log = boardRun("010301"),
         .expected = results("010301", false),
         .opened = {"td010301.txt"}},
        {.name = "OpenDayAlwaysCheckOnHitWithHit",
         .env = env([](Env& e) {
             // With a hit, hyoji2 opens the check result as well as the hyoji1 day record.
             e.dayMode = "hyoji1";
             e.checkMode = "hyoji2";
         }),
         .given = {price("kb010301.dat")},
         .log = boardRun("010301"),
         .expected = results("010301", true),
         .opened = {"td010301.txt", "ck010301.txt"}},
        {.name = "OpenCheckOnHitOnly",
         .env = env([](Env& e) {
             // nohyoji keeps the day record closed even on a hit, and only the check result is
             // opened.
             e.dayMode = "nohyoji";
             e.checkMode = "hyoji2";
         }),
         .given = {price("kb010301.dat")},
         .log = boardRun("010301"),
         .expected = results("010301", true),
         .opened = {"ck010301.txt"}},
        // From 1 March 2001 the 15 days before run back to 14 February.
        {.name = "DeleteAcrossMarchFirst",
         .env = env([](Env& e) { e.deleteMode = "sakujyo"; }),
         .given = std::vector<File>{price("kb010301.dat")} + oldResults(february(13, 28)),
         .log = boardRun("010301"),
         .expected = results("010301", true) + oldResults({"010213"}),
         .deleted = resultNames(february(14, 28))},
        {.name = "DeleteAcrossAGap",
         .now = "2001-03-10 09:00:00",
         .env = env([](Env& e) { e.deleteMode = "sakujyo"; }),
         .watch = WatchNoHit,
         .given = std::vector<File>{price("kb010310.dat")} + oldResults(gapDates) + oldResults({"010222"}),
         .log = boardRun("010310"),
         .expected = results("010310", false) + oldResults({"010222"}),
         .deleted = resultNames(gapDates)},
        // Leftovers whose names give no possible process are not judged: the
        // run saves its files beside them and leaves them.
        {.name = "LeftoversWithImpossibleProcessNumbers",
         .given = {price("kb010301.dat"),
                   {Where::Run, ".td010301.txt.vantrel-9999999999999999999-1.tmp", "partial"},
                   {Where::Run, ".ck010301.txt.vantrel-99999999999999999999-1.tmp", "partial"},
                   {Where::Run, ".kansikrk.txt.vantrel-0-1.tmp", "partial"}},
         .log = boardRun("010301"),
         .expected = results("010301", true)},
        // Working folders whose names do not come back the same through
        // Shift-JIS, or have no Shift-JIS form: the files land there all the same.
        {.name = "WorkingFolderWithLossyPunctuation",
         .env = env([](Env& e) {
             // Opening and sakujyo deletion together, so that both the editor's full paths and the
             // removal of the 010228 files go through a folder name with this punctuation.
             e.dayMode = "hyoji1";
             e.checkMode = "hyoji1";
             e.deleteMode = "sakujyo";
         }),
         .given = std::vector<File>{price("kb010301.dat")} + oldResults({"010228"}),
         .log = boardRun("010301"),
         .expected = results("010301", true),
         .deleted = resultNames({"010228"}),
         .opened = {"td010301.txt", "ck010301.txt"},
         .runFolder = fromU8(u8"run 〜‖−¢¬—")},
        {.name = "WorkingFolderWithoutShiftJisForm",
         .env = env([](Env& e) {
             // A folder name with a letter outside Shift-JIS. The files and the editor's paths
             // must still land in it.
             e.dayMode = "hyoji1";
             e.checkMode = "hyoji1";
         }),
         .given = {price("kb010301.dat")},
         .log = boardRun("010301"),
         .expected = results("010301", true),
         .opened = {"td010301.txt", "ck010301.txt"},
         .runFolder = fromU8(u8"run é")},
        {.name = "NewFilesOnlyFindsTheDayRecordInALossyFolder",
         .env = env([](Env& e) { e.conditionMode = "jyoken"; }),
         .given = {price("kb010301.dat"), oldDay},
         .log = {"新しい株価ファイルを発見出来ませんでした。", "処理を中止します。"},
         .expected = {oldDay},
         .runFolder = fromU8(u8"run 〜‖−")},
        // A working folder named in Shift-JIS bytes (株価表), which are no
        // UTF-8 and end in a byte of the value of a backslash: the editor,
        // named with its folder, gets the result files' full names byte for
        // byte.
        {.name = "WorkingFolderInShiftJisBytes",
         .env = env([](Env& e) {
             // The expected editor calls are built from these raw path bytes, so the comparison
             // checks the names arrive unchanged.
             e.dayMode = "hyoji1";
             e.checkMode = "hyoji1";
         }),
         .given = {price("kb010301.dat")},
         .log = boardRun("010301"),
         .expected = results("010301", true),
         .opened = {"td010301.txt", "ck010301.txt"},
         .runFolder = "run \x8a\x94\x89\xbf\x95\x5c"},
    };
}

// "yy/mm/dd（w）" of a "yyyy-mm-dd hh:mm:ss" time.
std::string stampDate(const std::string& now)
{
    int y = std::stoi(now.substr(0, 4));
    const int m = std::stoi(now.substr(5, 2));
    const int d = std::stoi(now.substr(8, 2));
    static const char* const weekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
    static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as months of the previous year, so that a leap day falls before
    // them in the sum.
    y -= m < 3;
    // For 2001-03-01: 2001 + 500 - 20 + 5 + 2 + 1 = 2489, and 2489 % 7 = 4, giving 木. For
    // 2000-01-05, y becomes 1999: 1999 + 499 - 19 + 4 + 0 + 5 = 2488, and 2488 % 7 = 3, giving 水.
    const int weekday = (y + y / 4 - y / 100 + y / 400 + offsets[m - 1] + d) % 7;
    // Characters 2 and 3 give the two-digit year, so 2001-03-01 becomes "01/03/01（木）".
    return now.substr(2, 2) + "/" + now.substr(5, 2) + "/" + now.substr(8, 2) + "（" + weekdays[weekday] + "）";
}

// The clock time after the weekday of a start or end line, as "hh:mm:ss".
std::string maskTime(std::string line)
{
    // Only the 8 bytes right after the first full-width close bracket are replaced, and only if
    // they look like hh:mm:ss. Any other line comes back unchanged, so a malformed start or end
    // line shows in the failure message.
    const std::string close = "）";
    const std::size_t p = line.find(close);
    if (p == std::string::npos || line.size() < p + close.size() + 8)
        return line;
    const std::string t = line.substr(p + close.size(), 8);
    const bool isTime = std::all_of(t.begin(), t.end(), [](char c) { return (c >= '0' && c <= '9') || c == ':'; }) &&
                        t[2] == ':' && t[5] == ':';
    if (isTime)
        line.replace(p + close.size(), 8, "hh:mm:ss");
    return line;
}

// Splits at CRLF and masks the clock time in the first and last lines only. It rejoins with crlf,
// then drops the line end crlf added after a last line that had none, so a missing final CRLF
// still fails the comparison.
std::string maskedRunLog(const std::string& bytes)
{
    Lines lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    if (start != bytes.size())
        lines.push_back(bytes.substr(start)); // kept, so the missing line end shows
    if (!lines.empty()) {
        lines.front() = maskTime(lines.front());
        lines.back() = maskTime(lines.back());
    }
    std::string out = crlf(lines);
    if (start != bytes.size())
        out.erase(out.size() - 2);
    return out;
}

// Searching resumes after the inserted text, so a replacement that contains the placeholder is not
// expanded again.
std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t p = 0; (p = text.find(from, p)) != std::string::npos; p += to.size())
        text.replace(p, from.size(), to);
    return text;
}

// Failures name the case, not its bytes.
void PrintTo(const Scenario& c, std::ostream* os)
{
    *os << c.name;
}

// Runs once for each Scenario. PrintTo makes failures show the case's name.
class TrelscanRun : public ::testing::TestWithParam<Scenario> {};

TEST_P(TrelscanRun, LeavesItsFilesAndRunLog)
{
    // The run's date comes from the faked clock, and without libfaketime the log and file names
    // could not be predicted.
    if (!fs::exists(FakeTimeLibrary))
        GTEST_SKIP() << "libfaketime is not installed";
    const Scenario& s = GetParam();

    testing_support::TempDir temp;
    // Resolves the temporary folder once, so the paths written into kankyof.dat and those in the
    // expected editor calls share one form.
    const fs::path root = fs::canonical(temp.path());
    const fs::path run = root / s.runFolder;
    const fs::path prices = root / "prices";
    const fs::path editorDir = root / "editor bin";
    // The working folder's name comes from the case and may hold blanks or bytes that are not
    // UTF-8.
    for (const fs::path& p : {run, prices, editorDir})
        fs::create_directory(p);
    const fs::path editor = editorDir / "editor";
    // The editor records each call into editorLog, which editorCalls reads after the run.
    const fs::path editorLog = writeRecordingEditor(editor);

    // Without settings no kankyof.dat is written, and its name stays out of expectedNames.
    if (s.env) {
        std::string text = s.env->file();
        text = replaceAll(replaceAll(text, "{PRICES}", prices.string()), "{EDITOR}", editor.string());
        writeBytes(run / "kankyof.dat", text);
    }
    writeBytes(run / "kansidtf.dat", s.watch);
    // Every run leaves the run log and the watch list. Given, expected and deleted names then
    // adjust this set, which must equal the folder's listing exactly, so any leftover temporary
    // fails the case.
    std::set<std::string> expectedNames = {"kansikrk.txt", "kansidtf.dat"};
    if (s.env)
        expectedNames.insert("kankyof.dat");
    for (const File& f : s.given) {
        writeBytes((f.where == Where::Run ? run : prices) / f.name, f.bytes);
        if (f.where == Where::Run)
            expectedNames.insert(f.name);
    }

    const Outcome outcome = runTrelscan(run, s.now, root / "trelscan.out", s.args);
    // A fatal assertion, because the checks that follow read files of a run that must have ended.
    ASSERT_TRUE(outcome.ended) << "trelscan did not end; killed";
    EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0) << "status " << outcome.status << "\n"
                                                                               << readBytes(root / "trelscan.out");

    // The run log's body sits between two lines of 63 asterisks, framed by the start and end lines
    // with their masked clock times.
    const std::string stars(63, '*');
    const std::string date = stampDate(s.now);
    EXPECT_EQ(maskedRunLog(readBytes(run / "kansikrk.txt")),
              crlf(Lines{date + "hh:mm:ss 起動", stars} + s.log + Lines{stars, date + "hh:mm:ss 終了"}));

    for (const File& f : s.expected) {
        EXPECT_EQ(readBytes(run / f.name), f.bytes) << f.name;
        expectedNames.insert(f.name);
    }
    for (const std::string& name : s.deleted)
        expectedNames.erase(name);
    EXPECT_EQ(folderNames(run), expectedNames);

    // Each call is recorded as the editor's folder, "1" and the result file's full path. The list
    // is sorted because opened carries no order.
    Lines expectedCalls;
    for (const std::string& name : s.opened)
        expectedCalls.push_back(editorDir.string() + "|1|" + (run / name).string());
    std::sort(expectedCalls.begin(), expectedCalls.end());
    EXPECT_EQ(editorCalls(editorLog, expectedCalls.size()), expectedCalls);
}

// A run killed while it writes its result files (a file-size limit) leaves
// no day record, only the temporaries of the interrupted saves: the day
// record goes in place only after the check result. The next run with the
// new-files-only condition does the day, byte for byte as an undisturbed run,
// and removes those leftovers; a leftover of another file stays.
TEST(TrelscanKilled, WhileWritingItsFilesTheNextRunDoesTheDay)
{
    if (!fs::exists(FakeTimeLibrary))
        GTEST_SKIP() << "libfaketime is not installed";
    // Every check of both found codes hits: the check result is larger than
    // the day record.
    const std::string watchAllHits = crlf({
        "1301,極洋,1,1000,,,,0,10,1,9999,kingaku,last",
        "0000,,,,,,,,,,,kingaku,last",
        "7203,トヨタ自動車,1,9000,,,,-100,0,1,99999,kingaku,last",
        "9999,なし,,,,,,,,,,kingaku,last",
    });
    // limit is the file-size limit in bytes for the killed run. The reference sizes checked below
    // place 200 inside the day record and 600 between the two files.
    const struct {
        const char* what;
        rlim_t limit;
        Lines leftovers; // name prefixes of the temporaries left behind
    } cases[] = {
        {"the day record", 200, {".td010301.txt.vantrel-"}},
        {"the check result", 600, {".ck010301.txt.vantrel-", ".td010301.txt.vantrel-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir temp;
        const fs::path root = fs::canonical(temp.path());
        const fs::path prices = root / "prices";
        fs::create_directory(prices);
        writeBytes(prices / "kb010301.dat", BoardPrices);
        Env e;
        e.dataDir = prices.string();
        e.conditionMode = "jyoken";
        // /bin/true does nothing if an editor is launched.
        e.editorPath = "/bin/true";
        const std::set<std::string> settings = {"kankyof.dat", "kansidtf.dat"};
        // The reference and killed folders get the same settings and watch list, so their result
        // files can be compared byte for byte.
        auto lay = [&](const fs::path& run) {
            fs::create_directory(run);
            writeBytes(run / "kankyof.dat", e.file());
            writeBytes(run / "kansidtf.dat", watchAllHits);
        };
        const fs::path reference = root / "reference";
        lay(reference);
        // The unlimited reference run gives the bytes that the run after the kill must reproduce.
        ASSERT_TRUE(runTrelscan(reference, "2001-03-01 09:00:00", root / "reference.out").ended);
        // The limits fall inside the day record, and between the two files.
        ASSERT_GT(readBytes(reference / "td010301.txt").size(), 200u);
        ASSERT_LT(readBytes(reference / "td010301.txt").size(), 600u);
        ASSERT_GT(readBytes(reference / "ck010301.txt").size(), 600u);

        const fs::path run = root / "run";
        lay(run);
        // With the size limit set, the kernel ends the run with SIGXFSZ when a write passes
        // c.limit bytes.
        const Outcome killed = runTrelscan(run, "2001-03-01 09:00:00", root / "killed.out", {}, c.limit);
        ASSERT_TRUE(killed.ended);
        ASSERT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGXFSZ) << "status " << killed.status;
        // With the settings removed, only the temporaries may remain. Because a std::set iterates
        // in sorted order and ".c" sorts before ".t", each case's leftovers must be listed in that
        // order.
        std::set<std::string> left = folderNames(run);
        for (const std::string& name : settings)
            left.erase(name);
        ASSERT_EQ(left.size(), c.leftovers.size()) << "only the interrupted saves' temporaries";
        auto it = left.begin();
        for (const std::string& prefix : c.leftovers)
            EXPECT_EQ((it++)->rfind(prefix, 0), 0u) << prefix;

        // A leftover of another file, of a process that has ended.
        const std::string leftover = *left.rbegin();
        // In both cases the last name in the set is the .td010301.txt temporary. Swapping that
        // prefix keeps the suffix naming the killed, ended process, so the new file differs only
        // in its date.
        const std::string otherLeftover = ".td010228.txt" + leftover.substr(std::string(".td010301.txt").size());
        writeBytes(run / otherLeftover, "partial");

        // Run again at the same faked time without a limit, with the settings still set to jyoken.
        const Outcome rerun = runTrelscan(run, "2001-03-01 09:00:00", root / "rerun.out");
        ASSERT_TRUE(rerun.ended);
        EXPECT_TRUE(WIFEXITED(rerun.status) && WEXITSTATUS(rerun.status) == 0) << readBytes(root / "rerun.out");
        for (const char* name : {"td010301.txt", "ck010301.txt"})
            EXPECT_EQ(readBytes(run / name), readBytes(reference / name)) << name;
        // Both temporaries of 010301 are gone and both result files are present, while the 010228
        // leftover stays.
        EXPECT_EQ(folderNames(run), (std::set<std::string>{"kankyof.dat", "kansidtf.dat", "kansikrk.txt",
                                                           "td010301.txt", "ck010301.txt", otherLeftover}));
    }
}

// Each instance is named after Scenario::name in place of an index.
INSTANTIATE_TEST_SUITE_P(Scenarios, TrelscanRun, ::testing::ValuesIn(scenarios()),
                         [](const auto& p) { return p.param.name; });

} // namespace
