// The check run's steps as methods of the window: the price search, today's
// rows, the two result files, opening them and deleting old ones.
#include "checkrun/Utrelscan.h"
#include "checkrun/state.h"

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/runtime.h"
#include "platform/shell.h"
#include "shared/pricefile.h"
#include "shared/settings.h"

#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <QMetaObject>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <optional>
#include <set>

namespace fs = std::filesystem;
using namespace Utrelscan;
using testing_support::crlf;
using testing_support::folderNames;
using testing_support::fromU8;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

// Board layout: code in column 7, quoted name in column 8, then the values from column 9 in the
// order open, high, low, close, change, volume.
std::string boardRow(const std::string& code, const std::string& name, const std::string& values)
{
    return "1,2,3,4,5,6," + code + ",\"" + name + "\"," + values;
}

// The name comes first and the tag fills the open column, which tells W rows from N rows. The code
// sits in column 10 with a 0 after it; the tests expect the four-digit slot code to find that row.
std::string niftyRow(const std::string& code, const std::string& name, const std::string& tag)
{
    return "\"" + name + "\"," + tag + ",2,3,4,5,6,x,y," + code + "0";
}

// Each test starts from reset global state, the board layout, thirty slots holding the empty-slot
// text, an empty run log, and a prices folder beside the test's files. DataDir points at that
// folder, built from dir.sjisPath().
class Steps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The run's state is global, so it is cleared here and again in TearDown. This keeps one
        // test's slots, rows and file names out of the next test.
        ResetState();
        SourceParams = shared::BoardSourceParams();
        SlotCount = 30;
        EmptySlotLine = shared::EmptySlotLine;
        WatchList = std::make_unique<StringList>(30, EmptySlotLine);
        RunLog = std::make_unique<StringList>();
        fs::create_directory("prices");
        DataDir = dir.sjisPath() + "/prices";
    }
    void TearDown() override { ResetState(); }

    // Slots are numbered from 1, as in the watch list.
    void watch(int slot, const std::string& entry) { (*WatchList)[static_cast<std::size_t>(slot - 1)] = entry; }
    void rows(const std::vector<std::pair<int, std::string>>& found)
    {
        // Every slot not named keeps the empty-slot text. An empty string marks a used slot whose
        // row was not found, which the result files report as missing.
        TodayRows = std::make_unique<StringList>(30, EmptySlotLine);
        for (const auto& [slot, row] : found)
            (*TodayRows)[static_cast<std::size_t>(slot - 1)] = row;
    }
    const StringList& messages() const { return *RunLog; }

    testing_support::TempDir dir;
    // Fixes today as 5 January 2000, so every date walk starts from 000105.
    testing_support::FixedClock clock{2000, 1, 5};
    TchkForm form;
};

} // namespace

// The search returns the first file found walking back from today and sets WorkDate to its date.
// When nothing is found, WorkDate keeps the last date tried and nothing is logged. 19 days before
// 000105 is 991217: 5 days back to 31 December, then 14 more to the 17th.
TEST_F(Steps, PriceSearchTriesTodayAndTheNineteenDaysBefore)
{
    struct Case {
        std::vector<std::string> files;
        std::string found;
        std::string workDate;
    } cases[] = {
        {{"kb000105.dat", "kb000104.dat"}, "kb000105.dat", "000105"},
        {{"kb000101.dat", "kb991231.dat"}, "kb000101.dat", "000101"},
        {{"kb991217.dat"}, "kb991217.dat", "991217"}, // 19 days before
        {{"kb991216.dat"}, "", "991217"},             // 20 days before: the walk stops a day short
        {{"kb000106.dat", "W000105", "kb000105"}, "", "991217"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so no file from an earlier case can be found.
        testing_support::TempDir folder;
        RunLog->clear();
        for (const std::string& f : c.files)
            writeBytes(f, "x\r\n");
        EXPECT_EQ(form.FindNewestPriceFile("kb", ".dat"), c.found) << c.files.front();
        EXPECT_EQ(WorkDate, c.workDate) << c.files.front();
        // One log line names the file, and only when a file was found.
        const StringList expected = c.found.empty() ? StringList{} : StringList{"処理対象ファイル " + c.found};
        EXPECT_EQ(messages(), expected);
    }
}

// Thirty dates are tried, today and the 29 before it, from 000105 back to 991207. The result is
// the found date read as a number, so 000105 gives 105; 0 means nothing was found.
TEST_F(Steps, NewestFileDateTriesTodayAndTheTwentyNineDaysBefore)
{
    struct Case {
        const char* what;
        std::string folder; // "{P}": the price folder
        std::string prefix;
        std::string ext;
        std::vector<std::string> files; // relative to the run's folder
        std::int32_t result;
        std::string workDate;
    } cases[] = {
        {"today", "{P}", "kb", ".dat", {"prices/kb000105.dat", "prices/kb000104.dat"}, 105, "000105"},
        {"29 days before", "{P}", "kb", ".dat", {"prices/kb991207.dat"}, 991207, "991207"},
        // The walk stops on the 30th date without stepping past it.
        {"30 days before", "{P}", "kb", ".dat", {"prices/kb991206.dat"}, 0, "991207"},
        {"no extension, another prefix beside", "{P}", "W", "", {"prices/N000105", "prices/W000103"}, 103, "000103"},
        {"a folder is looked in, not the current one", "{P}", "kb", ".dat", {"kb000105.dat"}, 0, "991207"},
        {"no folder: the current one", "", "td", ".txt", {"prices/td000105.txt", "td000102.txt"}, 102, "000102"},
        {"a folder too long to be a path", std::string(PATH_MAX, 'p'), "kb", ".dat", {"kb000105.dat"}, 0, "991207"},
    };
    for (const Case& c : cases) {
        // The price folder is emptied for each case so earlier files cannot match.
        fs::remove_all("prices");
        fs::create_directory("prices");
        for (const std::string& f : c.files)
            writeBytes(f, "x\r\n");
        // "{P}" selects DataDir, the price folder as SetUp built it. An empty folder makes the
        // search look in the current folder.
        const std::string folder = c.folder == "{P}" ? DataDir : c.folder;
        EXPECT_EQ(form.FindNewestFileDate(folder, c.prefix, c.ext), c.result) << c.what;
        EXPECT_EQ(WorkDate, c.workDate) << c.what;
        for (const std::string& f : c.files)
            fs::remove(f);
    }
    // Unlike the price search, this walk logs nothing in any case.
    EXPECT_TRUE(messages().empty());
}

// With this source layout two files are searched, W and then N, both without extension. A slot
// takes its row from the W file when the W file has it, otherwise from N. WorkDate ends on the
// date of the last file found, so W000105 with N000104 gives 000104.
TEST_F(Steps, NiftyPairsTakeTheWRowFirstAndNameTheRunAfterTheFileUsed)
{
    SourceParams = shared::NiftySourceParams();
    watch(1, "1301,極洋,,,,,,,,,,kingaku,last");   // in W and N
    watch(2, "7203,トヨタ,,,,,,,,,,kingaku,last"); // only in N
    watch(3, "9984,なし,,,,,,,,,,kingaku,last");   // in neither
    watch(4, "00001,未使用");
    const std::string w1301 = niftyRow("1301", "極洋W", "w");
    const std::string n1301 = niftyRow("1301", "極洋N", "n");
    const std::string n7203 = niftyRow("7203", "トヨタN", "n");
    // Logged once for each of the two files that is missing.
    const std::string notFound = "株価ファイルを発見出来ませんでした。";

    struct Case {
        const char* what;
        const char* wFile;
        const char* nFile;
        bool result;
        std::string workDate;
        StringList rows; // slots 1 to 4
        StringList lines;
    } cases[] = {
        {"both, with different dates",
         "W000105",
         "N000104",
         true,
         "000104",
         {w1301, n7203, "", EmptySlotLine},
         {"処理対象ファイル W000105", "処理対象ファイル N000104", "\"極洋W\"の株価を取得しました。",
          "\"トヨタN\"の株価を取得しました。"}},
        {"only N",
         nullptr,
         "N000103",
         true,
         "000103",
         {n1301, n7203, "", EmptySlotLine},
         {notFound, "処理対象ファイル N000103", "\"極洋N\"の株価を取得しました。",
          "\"トヨタN\"の株価を取得しました。"}},
        {"only W",
         "W000104",
         nullptr,
         true,
         "000104",
         {w1301, "", "", EmptySlotLine},
         {"処理対象ファイル W000104", notFound, "\"極洋W\"の株価を取得しました。"}},
        {"neither", nullptr, nullptr, false, "", {}, {notFound, notFound, "処理を中止します。"}},
    };
    for (const Case& c : cases) {
        fs::remove_all("prices");
        fs::create_directory("prices");
        if (c.wFile)
            writeBytes(fs::path("prices") / c.wFile, crlf({niftyRow("0001", "他", "w"), w1301}));
        if (c.nFile)
            writeBytes(fs::path("prices") / c.nFile, crlf({n1301, n7203}));
        RunLog->clear();
        // Cleared so the "neither" case can show that a failed step leaves no rows behind.
        TodayRows.reset();

        EXPECT_EQ(form.CollectTodayRows(), c.result) << c.what;
        // Whatever the outcome, the step ends back in the start folder, and StartDir records that
        // folder.
        EXPECT_EQ(platform::currentFolder(), dir.osFolder()) << c.what;
        EXPECT_EQ(StartDir, dir.osFolder()) << c.what;
        EXPECT_EQ(messages(), c.lines) << c.what;
        EXPECT_EQ(PriceFile1, c.wFile ? c.wFile : "") << c.what;
        EXPECT_EQ(PriceFile2, c.nFile ? c.nFile : "") << c.what;
        // On failure the log ends with the abort line and no rows are kept.
        if (!c.result) {
            EXPECT_EQ(TodayRows, nullptr);
            continue;
        }
        EXPECT_EQ(WorkDate, c.workDate) << c.what;
        ASSERT_EQ(TodayRows->size(), 30u);
        // Slot 3 was in neither file and gets an empty row. Slot 4 keeps the empty-slot text
        // instead of being searched.
        EXPECT_EQ(StringList(TodayRows->begin(), TodayRows->begin() + 4), c.rows) << c.what;
        // The 26 slots never watched must keep the empty-slot text.
        EXPECT_TRUE(std::all_of(TodayRows->begin() + 4, TodayRows->end(),
                                [](const std::string& r) { return r == EmptySlotLine; }));
    }
}

// Only the first four bytes of the slot code are compared with the code column, and the first
// matching row wins. So 13010 finds the first 1301 row and never the second.
TEST_F(Steps, BoardRowsMatchByTheFirstFourBytesOfTheSlotCode)
{
    watch(1, "13010,五桁");  // searched as 1301
    // An empty code matches the header row, whose code column is empty as well.
    watch(2, ",空のコード"); // matches the first row with an empty code column
    watch(3, "0000,,,,,,,,last");
    watch(4, "7203");
    const std::string header = "日付,2,3,4,5,6,,\"見出し\"";
    // The last row has no line end and is still read.
    writeBytes("prices/kb000104.dat", crlf({header, boardRow("1301", "極洋", "1"), boardRow("1301", "二番目", "2")}) +
                                          boardRow("7203", "最終行", "3"));
    ASSERT_TRUE(form.CollectTodayRows());
    EXPECT_EQ(WorkDate, "000104");
    EXPECT_EQ(StringList(TodayRows->begin(), TodayRows->begin() + 4),
              (StringList{boardRow("1301", "極洋", "1"), header, EmptySlotLine, boardRow("7203", "最終行", "3")}));
    EXPECT_EQ(messages(), (StringList{"処理対象ファイル kb000104.dat", "\"極洋\"の株価を取得しました。",
                                      "\"見出し\"の株価を取得しました。", "\"最終行\"の株価を取得しました。"}));
}

TEST_F(Steps, APriceFolderThatCannotBeEnteredLeavesTheSearchInTheStartFolder)
{
    writeBytes("kb000105.dat", crlf({boardRow("1301", "極洋", "1")}));
    writeBytes("not-a-folder", "x");
    watch(1, "1301");
    for (const std::string& folder :
         {dir.sjisPath() + "/missing", dir.sjisPath() + "/not-a-folder", std::string(PATH_MAX, 'p')}) {
        // Each kind of unusable price folder is tried in turn: missing, a plain file, and a path
        // too long to use.
        DataDir = folder;
        ASSERT_TRUE(form.CollectTodayRows()) << folder;
        EXPECT_EQ((*TodayRows)[0], boardRow("1301", "極洋", "1"));
        // The search falls back to the start folder, finds the file there, and leaves the current
        // folder where it began.
        EXPECT_EQ(platform::currentFolder(), dir.osFolder());
    }
}

// The run's files follow in the current folder: when the start folder cannot
// be entered again, the step raises the error instead of going on elsewhere.
TEST_F(Steps, AStartFolderThatCannotBeEnteredAgainRaisesTheError)
{
    writeBytes("prices/kb000105.dat", crlf({boardRow("1301", "極洋", "1")}));
    watch(1, "1301");
    // The start folder is made current and then removed, so the step can enter the price folder
    // but can never come back.
    const fs::path gone = dir.path() / "gone";
    fs::create_directory(gone);
    fs::current_path(gone);
    fs::remove(gone);
    // The error is expected both when the price file is found and when it is not, so both paths
    // try to return.
    for (bool found : {true, false}) {
        if (!found)
            fs::remove(dir.path() / "prices" / "kb000105.dat");
        try {
            form.CollectTodayRows();
            ADD_FAILURE() << "no error";
        } catch (const platform::EInOutError& e) {
            EXPECT_NE(e.message().find("に戻れません"), std::string::npos) << e.message();
        }
        // The step stays in the price folder it could not leave.
        EXPECT_EQ(fs::current_path(), dir.path() / "prices");
        // Back in a folder that is gone.
        fs::create_directory(gone);
        fs::current_path(gone);
        fs::remove(gone);
    }
}

TEST_F(Steps, ANotFoundLineShowsBeforeTheSearchGoesOn)
{
    // A call posted before the collection runs when pending messages are let
    // through: right after the first not-found line.
    std::optional<StringList> seen;
    QMetaObject::invokeMethod(
        &form, [&] { seen = messages(); }, Qt::QueuedConnection);
    // The board layout has one search, so the step fails. The snapshot holds only the not-found
    // line, which shows pending events ran before the abort line was logged.
    EXPECT_FALSE(form.CollectTodayRows());
    ASSERT_TRUE(seen);
    EXPECT_EQ(*seen, StringList{"株価ファイルを発見出来ませんでした。"});
}

TEST_F(Steps, APriceFileLostAfterTheSearchRaisesAnErrorNamingItFromTheStartFolder)
{
    // The clock is read once per search: the second reading (the N search)
    // takes the W file away before its rows are read.
    SourceParams = shared::NiftySourceParams();
    watch(1, "1301");
    // The second round puts a folder where the file was, so the read fails in a different way.
    for (bool replaceByFolder : {false, true}) {
        writeBytes("prices/W000105", crlf({niftyRow("1301", "極洋", "w")}));
        writeBytes("prices/N000105", crlf({niftyRow("1301", "極洋", "n")}));
        int readings = 0;
        const fs::path wFile = dir.path() / "prices" / "W000105";
        platform::setClockSource([&] {
            // The second reading belongs to the N search: the W file has already been chosen, but
            // its rows have not been read yet.
            if (++readings == 2) {
                fs::remove(wFile);
                if (replaceByFolder)
                    fs::create_directory(wFile);
            }
            platform::LocalDateTime t;
            t.year = 2000;
            t.month = 1;
            t.day = 5;
            t.dayOfWeek = 3;
            return t;
        });
        try {
            form.CollectTodayRows();
            ADD_FAILURE() << "no error";
        } catch (const platform::EInOutError& e) {
            // The error names the W file even though it was looked up inside the price folder.
            EXPECT_NE(std::string(e.what()).find("W000105"), std::string::npos) << e.what();
        }
        // Even after the error, the current folder is the start folder again.
        EXPECT_EQ(platform::currentFolder(), dir.osFolder());
        // The clock goes back to the fixed date for the next round.
        clock.set(2000, 1, 5);
        // remove_all, because the second round leaves a folder under that name.
        fs::remove_all(wFile);
    }
}

// WriteDayFile produces the record and PlaceDayFile puts it under its final name. Slot 2 is
// unwatched and slot 5 is unused, so neither adds a line.
TEST_F(Steps, DayRecordFile)
{
    WorkDate = "000105";
    watch(1, "1301,極洋");
    watch(3, "7203,トヨタ");
    watch(4, "99999,見つからない");
    watch(5, "00001,五桁の未使用");
    watch(6, "6758,ソニー");
    rows({{1, boardRow("1301", "極洋", "310,315,305,312,+2,1234")},
          {3, boardRow("7203", "Aトヨタ自動車株", "2500,2550,2480,2530,+30,12345678")},
          {4, ""},
          {6, boardRow("6758", "ソニー", "")}});
    ASSERT_TRUE(form.WriteDayFile());
    EXPECT_FALSE(testing_support::exists("td000105.txt")) << "in place only once placed";
    form.PlaceDayFile();
    EXPECT_EQ(DayFileName, "td000105.txt");
    // Found rows become 55-byte lines, with the long name cut to 14 bytes and volume 12345678 cut
    // to 1234567. A slot with an empty row gets the not-found line. A found row without values
    // shows the name and 41 blanks (4 x 7 + 6 + 7).
    EXPECT_EQ(
        readBytes("td000105.txt"),
        crlf({"＜＜Vantrel＞＞", "持株データ（000105）", " 会社名　　　　  始値 　高値 　安値 　終値　前比 出来高",
              "極洋              310    315    305    312    +2   1234",
              "Aトヨタ自動車    2500   2550   2480   2530   +301234567",
              "証券コード 99999  ***本日のデータに記録が存在しません***", "ソニー        " + std::string(41, ' ')}));
    EXPECT_TRUE(messages().empty());
}

// With no usable row the step returns false, removes the date's earlier record and logs two lines.
TEST_F(Steps, DayRecordPreCheckRemovesTheDatesEarlierRecord)
{
    WorkDate = "000105";
    writeBytes("td000105.txt", "old\r\n");
    rows({});
    watch(2, "00001");
    EXPECT_FALSE(form.WriteDayFile());
    EXPECT_EQ(DayFileName, "td000105.txt");
    EXPECT_FALSE(testing_support::exists("td000105.txt"));
    EXPECT_EQ(messages(), (StringList{"株価ファイルから本日の持株データが得られませんでした。", "処理を中止します。"}));

    // A used slot without a row passes the pre-check.
    RunLog->clear();
    watch(1, "1301");
    rows({{1, ""}});
    ASSERT_TRUE(form.WriteDayFile());
    form.PlaceDayFile();
    EXPECT_EQ(readBytes("td000105.txt"), crlf({"＜＜Vantrel＞＞", "持株データ（000105）",
                                               " 会社名　　　　  始値 　高値 　安値 　終値　前比 出来高",
                                               "証券コード 1301  ***本日のデータに記録が存在しません***"}));
}

// Slot 1: close 312 is above 300 and change +2 is above 1. Slot 3: the reference 2000 gives an
// upper limit of 2400, beaten by the high of 2550, and volume 12345678 is below 20000000. Slots 6
// and 7 stay inside every set bound and write no block. NoHit stays 0 because there were hits.
TEST_F(Steps, CheckResultFile)
{
    WorkDate = "000105";
    writeBytes("ck000105.txt", "old\r\n");
    watch(1, "1301,極洋,300,100,,,,1,-10,,,kingaku,last");
    watch(3, "7203,トヨタ,,,2000,20,10,,,,20000000,wariai,highlow");
    watch(4, "99999,見つからない,1,1,,,,,,,,kingaku,last");
    watch(5, "00001,五桁の未使用,1,1000000,,,,,,,,kingaku,last");
    watch(6, "6758,ソニー,1,1000000,,,,1,1,1,1,kingaku,last");
    watch(7, "4502,武田,9000,100,,,,500,-500,99999,1,kingaku,last");
    rows({{1, boardRow("1301", "極洋", "310,315,305,312,+2,1234")},
          {3, boardRow("7203", "トヨタ", "2500,2550,2480,2530,+30,12345678")},
          {4, ""},
          {6, boardRow("6758", "ソニー", "")},
          {7, boardRow("4502", "武田", "5000,5100,4900,5050,+50,300")}});
    ASSERT_TRUE(form.WriteCheckFile());
    EXPECT_EQ(CheckFileName, "ck000105.txt");
    EXPECT_EQ(NoHit, 0);
    const std::string stars(50, '*');
    // The not-found line holds only the code and ends in a blank.
    EXPECT_EQ(readBytes("ck000105.txt"),
              crlf({"＜＜Vantrel＞＞", "持株チェック結果（000105）", stars, "\"極洋\"がチェックにかかりました！！！",
                    "本日の株価が設定上限値を上回りました。", "＞本日の株価　　　312", "＞設定上限値　　　300",
                    "本日の株価が設定上限値を上回りました。", "＞本日の株価変動　+2", "＞設定上限値　　　1", stars,
                    "\"トヨタ\"がチェックにかかりました！！！", "本日の高値が設定上限値を上回りました。",
                    "＞本日の高値　　　2550", "＞設定上限値　　　2400 ( = 2000 x 1.2 )",
                    "本日の出来高が設定下限値を下回りました。", "＞本日の出来高　　12345678",
                    "＞設定下限値　　　20000000", "99999 ***本日のデータに記録が存在しません*** "}));
    EXPECT_TRUE(messages().empty());
}

// Without any hit, NoHit becomes 1 and the file closes with the no-hit line after any not-found
// lines.
TEST_F(Steps, CheckResultWithoutHitsAndItsPreCheck)
{
    WorkDate = "000105";
    watch(1, "1301,極洋,9999,1,,,,,,,,kingaku,last");
    watch(2, "9999,なし");
    rows({{1, boardRow("1301", "極洋", "310,315,305,312,+2,1234")}, {2, ""}});
    ASSERT_TRUE(form.WriteCheckFile());
    EXPECT_EQ(NoHit, 1);
    EXPECT_EQ(readBytes("ck000105.txt"),
              crlf({"＜＜Vantrel＞＞", "持株チェック結果（000105）", "9999 ***本日のデータに記録が存在しません*** ",
                    "持株のうちチェックにかかる銘柄はありませんでした。"}));

    // Thirty used slots, none found: no file, the earlier one gone.
    for (int slot = 1; slot <= 30; ++slot)
        watch(slot, std::to_string(1000 + slot) + ",名,1,1,,,,,,,,kingaku,last");
    // Every used slot has an empty row, so the pre-check fails.
    TodayRows = std::make_unique<StringList>(30, "");
    NoHit = 0;
    EXPECT_FALSE(form.WriteCheckFile());
    // NoHit reads 1 here too, although no file was written.
    EXPECT_EQ(NoHit, 1);
    EXPECT_FALSE(testing_support::exists("ck000105.txt"));
    EXPECT_EQ(messages(), (StringList{"株価ファイルから本日の持株データが得られませんでした。", "処理を中止します。"}));
}

// Fields longer than the writer's buffer go out whole, in the lines that
// print them as they stand.
TEST_F(Steps, LongFieldsAreWrittenWhole)
{
    WorkDate = "000105";
    // A 300 KiB code and a limit with 200 KiB of leading zeros. The limit still compares as 300,
    // so close 312 hits.
    const std::string code = "9999" + std::string(300 * 1024, 'A');
    const std::string limit = std::string(200 * 1024, '0') + "300";
    watch(1, code);
    watch(2, "1301,極洋," + limit + ",,,,,,,,,kingaku,last");
    rows({{1, ""}, {2, boardRow("1301", "極洋", "310,315,305,312,+2,1234")}});
    ASSERT_TRUE(form.WriteDayFile());
    form.PlaceDayFile();
    ASSERT_TRUE(form.WriteCheckFile());
    EXPECT_EQ(readBytes("td000105.txt"), crlf({"＜＜Vantrel＞＞", "持株データ（000105）",
                                               " 会社名　　　　  始値 　高値 　安値 　終値　前比 出来高",
                                               "証券コード " + code + "  ***本日のデータに記録が存在しません***",
                                               "極洋              310    315    305    312    +2   1234"}));
    // The limit line prints the limit text as typed, zeros and all.
    EXPECT_EQ(readBytes("ck000105.txt"),
              crlf({"＜＜Vantrel＞＞", "持株チェック結果（000105）", code + " ***本日のデータに記録が存在しません*** ",
                    std::string(50, '*'), "\"極洋\"がチェックにかかりました！！！",
                    "本日の株価が設定上限値を上回りました。", "＞本日の株価　　　312", "＞設定上限値　　　" + limit}));
}

// Folders named like the two result files make both writes fail.
TEST_F(Steps, ResultFilesThatCannotBeCreatedRaiseTheErrorNamingThem)
{
    WorkDate = "000105";
    watch(1, "1301,極洋,1,,,,,,,,,kingaku,last");
    rows({{1, boardRow("1301", "極洋", "310,315,305,312,+2,1234")}});
    // Nothing can replace a folder of the name.
    fs::create_directory("td000105.txt");
    fs::create_directory("ck000105.txt");
    // Runs a step and expects an EInOutError whose text names the file.
    auto raisesNaming = [](const std::string& name, auto step) {
        try {
            step();
            ADD_FAILURE() << name << ": no error";
        } catch (const platform::EInOutError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    };
    raisesNaming("td000105.txt", [this] {
        form.WriteDayFile();
        form.PlaceDayFile();
    });
    // The day file's name is set even though writing it failed.
    EXPECT_EQ(DayFileName, "td000105.txt");
    NoHit = 0;
    raisesNaming("ck000105.txt", [this] { form.WriteCheckFile(); });
    EXPECT_EQ(CheckFileName, "ck000105.txt");
    EXPECT_EQ(NoHit, 1) << "set only once the file is closed";
    EXPECT_TRUE(messages().empty());
}

// Only the exact word kanrenzuke opens the file by association, handing the bare name to the
// shell. Any other word, including Kanrenzuke and the empty one, starts the editor. The editor's
// base name is the file, its folder is the working folder, and the quoted start folder plus file
// name is the only parameter.
TEST_F(Steps, OpenInEditor)
{
    testing_support::ShellRecorder shell;
    struct Case {
        const char* mode;
        const char* editorPath;
        std::string startDir;
        platform::ShellRequest expected;
    } cases[] = {
        {"kanrenzuke", "/usr/bin/ed", "/home/u", {"td000105.txt", "", "", platform::SW_SHOW}},
        {"Kanrenzuke", "/usr/bin/ed", "/home/u", {"ed", "\"/home/u/td000105.txt\"", "/usr/bin", platform::SW_SHOW}},
        {"", "/usr/bin/ed", "/home/u", {"ed", "\"/home/u/td000105.txt\"", "/usr/bin", platform::SW_SHOW}},
        {"editerset", "ed", "/home/u", {"ed", "\"/home/u/td000105.txt\"", "", platform::SW_SHOW}},
        {"editerset", "", "/home/u", {"", "\"/home/u/td000105.txt\"", "", platform::SW_SHOW}},
        {"editerset", "/ed", "/", {"ed", "\"//td000105.txt\"", "/", platform::SW_SHOW}},
        {"editerset",
         "/opt/エディタ/ed",
         "/home/my docs",
         {"ed", "\"/home/my docs/td000105.txt\"", "/opt/エディタ", platform::SW_SHOW}},
        {"editerset", "/ed", "/tmp/a\"b", {"ed", "\"/tmp/a\\\"b/td000105.txt\"", "/", platform::SW_SHOW}},
        {"editerset", "/ed", "/tmp/a\\\"b", {"ed", "\"/tmp/a\\\\\\\"b/td000105.txt\"", "/", platform::SW_SHOW}},
        {"editerset", "/ed", "/tmp/a\\ b", {"ed", "\"/tmp/a\\ b/td000105.txt\"", "/", platform::SW_SHOW}},
        // The folder goes in the file system's form: é has no Shift-JIS
        // form, and the last byte of あ (0x82) must not take the backslash.
        {"editerset",
         "/ed",
         fromU8(u8"/tmp/表\" é"),
         {"ed", fromU8(u8"\"/tmp/表\\\" é/td000105.txt\""), "/", platform::SW_SHOW}},
        {"editerset",
         "/ed",
         fromU8(u8"/tmp/あ\\\"b"),
         {"ed", fromU8(u8"\"/tmp/あ\\\\\\\"b/td000105.txt\""), "/", platform::SW_SHOW}},
    };
    // Inside the quotes, a double quote gets a backslash, and a backslash right before a quote is
    // doubled, so backslash-quote becomes three backslashes and the quote. A backslash before a
    // blank stays single.
    for (const Case& c : cases) {
        shell.calls.clear();
        // The start folder is given in the file system's form.
        StartDir = platform::OsFolder(c.startDir);
        EditorPath = c.editorPath;
        form.OpenInEditor("td000105.txt", c.mode);
        ASSERT_EQ(shell.calls.size(), 1u);
        const platform::ShellRequest& r = shell.calls[0];
        EXPECT_EQ(r.file, c.expected.file) << c.startDir;
        EXPECT_EQ(r.parameters, c.expected.parameters) << c.startDir;
        EXPECT_EQ(r.folder, c.expected.folder) << c.startDir;
        EXPECT_EQ(r.showMode, platform::SW_SHOW);
        // Association targets a document; every other mode targets a program.
        EXPECT_EQ(r.target, std::string(c.mode) == "kanrenzuke" ? platform::ShellTarget::Document
                                                                : platform::ShellTarget::Program);
        if (!r.parameters.empty()) {
            // Splitting the parameters as a command line must give back the one full path, which
            // shows the quoting round-trips.
            EXPECT_EQ(platform::splitCommandLine(r.parameters), std::vector<std::string>{c.startDir + "/td000105.txt"})
                << c.startDir;
        }
    }
}

// A path that with its closing zero does not fit PATH_MAX names no file,
// whatever its file-system form: nothing is started by it. Opening by
// association does not use it.
TEST_F(Steps, AnEditorPathTooLongToNameAFileStartsNothing)
{
    testing_support::ShellRecorder shell;
    StartDir = dir.osFolder();
    // PATH_MAX - 1 bytes just fits with its closing zero, so it starts. One byte more does not.
    const std::string longest = "/" + std::string(PATH_MAX - 2, 'e');
    const struct {
        const char* mode;
        std::string path;
        std::optional<std::string> started; // the file handed to the shell
    } cases[] = {
        {"editerset", longest, longest.substr(1)},
        {"editerset", longest + "e", std::nullopt},
        {"", "/opt/" + std::string(1 << 20, 'e') + "/ed", std::nullopt},
        {"kanrenzuke", longest + "e", "td000105.txt"},
    };
    for (const auto& c : cases) {
        shell.calls.clear();
        EditorPath = c.path;
        form.OpenInEditor("td000105.txt", c.mode);
        const std::string what = std::string(c.mode) + ", " + std::to_string(c.path.size()) + " bytes";
        if (!c.started) {
            EXPECT_TRUE(shell.calls.empty()) << what;
            continue;
        }
        ASSERT_EQ(shell.calls.size(), 1u) << what;
        EXPECT_EQ(shell.calls[0].file, *c.started) << what;
    }
}

// Removes td and ck files dated 1 to 15 days before WorkDate, and keeps the date itself as well as
// older and later files. For 010301 in a common year that range is 010214 to 010228, so 010213
// stays. For 000110 the range is 991226 to 000109, so 991225 stays.
TEST_F(Steps, DeleteOldFilesRemovesTheFifteenDaysBeforeTheProcessedDate)
{
    struct Case {
        const char* what;
        std::string workDate;
        std::vector<std::string> before;
        std::set<std::string> after;
    } cases[] = {
        {"across 1 March of a common year",
         "010301",
         {"td010301.txt", "td010228.txt", "td010220.txt", "td010214.txt", "td010213.txt", "ck010301.txt",
          "ck010215.txt", "ck010213.txt"},
         {"td010301.txt", "td010213.txt", "ck010301.txt", "ck010213.txt"}},
        {"across a gap and the turn of the year",
         "000110",
         {"td000110.txt", "td000108.txt", "td000105.txt", "td991226.txt", "td991225.txt", "td000111.txt"},
         {"td000110.txt", "td991225.txt", "td000111.txt"}},
        {"only the check result of the date",
         "000110",
         {"td000105.txt", "ck000110.txt", "ck000101.txt"},
         {"td000105.txt", "ck000110.txt"}},
        {"only the day record of the date",
         "000110",
         {"td000110.txt", "td000101.txt", "ck000101.txt"},
         {"td000110.txt", "ck000101.txt"}},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so no file from an earlier case is counted.
        testing_support::TempDir folder;
        for (const std::string& f : c.before)
            writeBytes(f, "x\r\n");
        WorkDate = c.workDate;
        form.DeleteOldFiles();
        EXPECT_EQ(folderNames(folder.path()), c.after) << c.what;
        // The walk over earlier dates leaves WorkDate as it was.
        EXPECT_EQ(WorkDate, c.workDate) << c.what;
    }
}
