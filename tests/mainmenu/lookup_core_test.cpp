/*
 * Tests the price-file lookup. PreviousDayNumbers steps a two-digit year, month and day back by
 * one day without a calendar. LookupFileNames turns a prefix, a suffix and a start day into twenty
 * candidate names, walking back one day per name. FirstExistingFile picks one of those names that
 * exists, and ScanCompanyName reads a delimited file for the row whose code column matches and
 * returns its quoted name. NameForEdit drops line breaks from a name. The file tests write into a
 * TempDir and pass bare names, and the last test checks that a failed scan leaves the current
 * folder as it was.
 */
#include "mainmenu/lookup.h"

#include "platform/errors.h"
#include "platform/runtime.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace mainmenu;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

// Zero-pads a day below 10, e.g. 9 gives "09", to match the two-digit days in the built names.
std::string twoDigits(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

} // namespace

TEST(LookupDayNumbers, StepBackWithoutACalendar)
{
    struct Case {
        DayNumbers from, to;
    } cases[] = {
        {{"05", "10", "10"}, {"05", "10", "09"}},
        {{"05", "10", "01"}, {"05", "09", "31"}}, // September has 30 days; the walk does not know
        {{"01", "03", "01"}, {"01", "02", "31"}},
        {{"01", "01", "01"}, {"00", "12", "31"}},
        {{"00", "01", "01"}, {"99", "12", "31"}},
    };
    for (const Case& c : cases) {
        const DayNumbers got = PreviousDayNumbers(c.from);
        // The strings are concatenated, e.g. "05" + "09" + "31" gives "050931", so one comparison
        // checks all three fields.
        EXPECT_EQ(got.Year + got.Month + got.Day, c.to.Year + c.to.Month + c.to.Day)
            << c.from.Year << c.from.Month << c.from.Day;
    }
}

TEST(LookupDayNumbers, FirstOfMarchTriesTwentyNamesDownToThe13thOfFebruary)
{
    // The list starts with 01-03-01 and then walks back through February 31, 30 and on down to 13.
    // That is the start day plus nineteen steps, twenty names in all, even though February has no
    // 30th or 31st.
    std::vector<std::string> expected{"kb010301.dat"};
    for (int day = 31; day >= 13; --day)
        expected.push_back("kb0102" + twoDigits(day) + ".dat");
    EXPECT_EQ(LookupFileNames("kb", ".dat", {"01", "03", "01"}), expected);
}

TEST(LookupDayNumbers, FirstOfJanuary00ThenYear99)
{
    // With an empty suffix each name is the prefix plus six digits. Because year 00 steps back to
    // 99, names[1] is 31 December of 99 and names[19] is the 13th.
    const std::vector<std::string> names = LookupFileNames("W", "", {"00", "01", "01"});
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(names[0], "W000101");
    EXPECT_EQ(names[1], "W991231");
    EXPECT_EQ(names[19], "W991213");
}

TEST(LookupDayNumbers, TheTwentiethNameIsTheOldestFound)
{
    const std::vector<std::string> names = LookupFileNames("kb", ".dat", {"01", "03", "01"});
    struct Case {
        std::vector<std::string> files;
        std::string found;
    } cases[] = {
        {{"kb010213.dat"}, "kb010213.dat"},
        {{"kb010212.dat"}, ""},
        {{"kb010215.dat", "kb010220.dat"}, "kb010220.dat"},
        {{"kb010301"}, ""},
    };
    // The first existing name in list order wins, so with the 15th and 20th present the 20th is
    // returned. A file for the 12th lies outside the twenty names, and a name without ".dat"
    // matches none of them; both give an empty result.
    for (const Case& c : cases) {
        TempDir dir;
        for (const std::string& f : c.files)
            writeBytes(dir.path() / f, "x\r\n");
        EXPECT_EQ(FirstExistingFile(names), c.found) << c.files.front();
    }
}

namespace {

// A board row: code in column 7, name in column 8.
std::string boardRow(const std::string& code, const std::string& name)
{
    return "1,2,3,4,5,6," + code + "," + name + ",100,110,90,105,5,1000";
}

} // namespace

TEST(LookupScan, WholeCodeColumnAndTheTextBetweenTheFirstTwoQuotes)
{
    struct Case {
        const char* what;
        std::string file;
        std::string code;
        std::string result;
    } cases[] = {
        {"first row", boardRow("1234", "\"ソニー\"") + "\r\n" + boardRow("5678", "\"トヨタ\"") + "\r\n", "1234",
         "ソニー"},
        {"last line without line end", boardRow("1111", "\"A\"") + "\r\n" + boardRow("1234", "\"最後\""), "1234",
         "最後"},
        {"first of two matches", boardRow("1234", "\"一\"") + "\r\n" + boardRow("1234", "\"二\"") + "\r\n", "1234",
         "一"},
        {"name without quotes", boardRow("1234", "ソニー") + "\r\n", "1234", ""},
        {"one quote only", boardRow("1234", "\"ソニー") + "\r\n", "1234", "ソニー"},
        {"text after the second quote", boardRow("1234", "\"ソ\"ニー\"") + "\r\n", "1234", "ソ"},
        {"a comma between quotes separates", boardRow("1234", "\"A,B\"") + "\r\n", "1234", "A"},
        {"trailing blank in the code", boardRow("1234", "\"ソニー\"") + "\r\n", "1234 ", FileEnd},
        {"column longer than the code", boardRow("12345", "\"ソニー\"") + "\r\n", "1234", FileEnd},
        {"lone CR ends a line", boardRow("1111", "\"A\"") + "\r" + boardRow("1234", "\"B\"") + "\r", "1234", "B"},
        {"Ctrl-Z hides the rest", boardRow("1111", "\"A\"") + "\r\n\x1a" + boardRow("1234", "\"B\"") + "\r\n", "1234",
         FileEnd},
        {"empty file", "", "1234", FileEnd},
    };
    // The code column must equal the code exactly. The name column is cut at the delimiter before
    // quotes are looked for, so "A,B" yields "A". When no row matches, the result is FileEnd, not
    // an empty string; this includes a file cut short by Ctrl-Z. An empty string means a row
    // matched but its name had no opening quote.
    for (const Case& c : cases) {
        TempDir dir;
        writeBytes(dir.path() / "kb010301.dat", c.file);
        // The arguments are the file, the code, the delimiter, the quote character, the code
        // column 7 and the name column 8.
        EXPECT_EQ(ScanCompanyName("kb010301.dat", c.code, ",", "\"", 7, 8), c.result) << c.what;
    }
}

TEST(LookupScan, NiftyColumns)
{
    TempDir dir;
    writeBytes(dir.path() / "W010301", "\"ソニー\",1,2,3,4,5,6,7,8,12340\r\n\"日立\",1,2,3,4,5,6,7,8,56780\r\n");
    // Here the code sits in column 10 and the name in column 1. "5678" is a prefix of "56780" but
    // is no match.
    EXPECT_EQ(ScanCompanyName("W010301", "56780", ",", "\"", 10, 1), "日立");
    EXPECT_EQ(ScanCompanyName("W010301", "5678", ",", "\"", 10, 1), FileEnd);
}

TEST(LookupName, LeavesOutLineBreaksOnly)
{
    const struct {
        std::string name, shown;
    } cases[] = {
        {"", ""}, {"ソニー", "ソニー"}, {"\n", ""}, {"ソ\nニ\r\nー\r", "ソニー"}, {" a,\x80\x81\n\t", " a,\x80\x81\t"},
    };
    // Only CR and LF bytes are removed. Blanks, tabs, commas and bytes from 0x80 up stay as they
    // are.
    for (const auto& c : cases)
        EXPECT_EQ(NameForEdit(c.name), c.shown) << c.name;
}

TEST(LookupScan, MissingFileRaisesAndTheFolderComesBack)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "prices");
    const platform::OsFolder start = platform::currentFolder();
    try {
        // ReturnToFolder puts the folder back to start when the try block is left by the throw.
        // The check after the catch confirms this.
        const platform::ReturnToFolder back(start);
        ASSERT_TRUE(platform::setCurrentDir("prices"));
        // The empty prices folder holds no kb010301.dat, so this call must raise EInOutError. If
        // it returns, FAIL marks the test failed.
        ScanCompanyName("kb010301.dat", "1234", ",", "\"", 7, 8);
        FAIL() << "no error";
    } catch (const platform::EInOutError&) {
    }
    EXPECT_EQ(platform::currentFolder(), start);
}
