/*
 * Unit tests for the platform runtime layer. They cover file existence and deletion relative to
 * the current folder, and entering and returning to folders whose names may not survive Shift-JIS.
 * They also cover splitting paths into folder and name, and strict conversion of text to integers,
 * floats and times of day. Each test relies on TempDir having made its path the process's current
 * folder, as checked at the start of the first two tests. Every conversion is tested against an
 * accepted table of values and a refused list, where each input must raise EConvertError quoting
 * that input.
 */
#include "platform/errors.h"
#include "platform/runtime.h"
#include "platform/sjis.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>

using namespace platform;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// The checks use bare relative names, so they only work because TempDir made dir current. A folder
// ("sub") does not count as a file, a name holding the stray byte \x80 is simply reported absent,
// and a second deleteFile of the same name returns false.
TEST(RuntimeFiles, ExistDeleteAndCurrentFolder)
{
    TempDir dir;
    fs::create_directory(dir.path() / "sub");
    fs::create_directory(dir.path() / sjis::toUtf8("株価"));
    writeBytes(dir.path() / "a.dat", "x");

    EXPECT_TRUE(fileExists("a.dat"));
    EXPECT_FALSE(fileExists("sub"));
    EXPECT_FALSE(fileExists("none.dat"));
    EXPECT_FALSE(fileExists("\x80"));
    EXPECT_TRUE(deleteFile("a.dat"));
    EXPECT_FALSE(fileExists("a.dat"));
    EXPECT_FALSE(deleteFile("a.dat"));

    // kabuka holds the folder as the file system spells it, converted to UTF-8, while
    // setCurrentDir below takes the Shift-JIS name; the check against fs::current_path ties both
    // to the real process folder.
    const OsFolder kabuka(dir.path() / sjis::toUtf8("株価"));
    EXPECT_EQ(currentFolder(), dir.osFolder());
    EXPECT_TRUE(setCurrentDir("株価"));
    EXPECT_EQ(currentFolder(), kabuka);
    EXPECT_EQ(fs::current_path(), dir.path() / sjis::toUtf8("株価"));
    // Each failing call must leave the current folder where it was, as the next check confirms;
    // /dev/null exists but is not a folder.
    for (const char* bad : {"", "none", "\x80", "/dev/null"})
        EXPECT_FALSE(setCurrentDir(bad)) << bad;
    EXPECT_EQ(currentFolder(), kabuka);
    // sjisPath is absolute, so this returns to the top from any depth.
    EXPECT_TRUE(setCurrentDir(dir.sjisPath()));
    EXPECT_EQ(currentFolder(), dir.osFolder());
}

// Folders whose names change on the way through Shift-JIS (〜 comes back as
// ～) or have no Shift-JIS form are entered again by their own bytes.
TEST(RuntimeFolders, AreEnteredAgainInTheFileSystemsForm)
{
    for (const char8_t* name : {u8" 〜‖−¢¬—", u8" é"}) {
        SCOPED_TRACE(fromU8(name));
        TempDir dir(fromU8(name));
        const OsFolder here = currentFolder();
        EXPECT_EQ(here, dir.osFolder());
        fs::create_directory("prices");
        {
            // ReturnToFolder puts the process back in here when the block ends, which is why the
            // following check sees dir again although prices was entered.
            const ReturnToFolder back(here);
            ASSERT_TRUE(setCurrentDir("prices"));
        }
        EXPECT_EQ(fs::current_path(), dir.path());
        ASSERT_TRUE(setCurrentDir("prices"));
        // enterFolder goes back by the OsFolder's own bytes without passing through Shift-JIS. It
        // returns false for an empty OsFolder or a missing path.
        EXPECT_TRUE(enterFolder(here));
        EXPECT_EQ(fs::current_path(), dir.path());
    }
    EXPECT_FALSE(enterFolder(OsFolder()));
    EXPECT_FALSE(enterFolder(OsFolder("/no/such/folder")));
    EXPECT_EQ(shownName(OsFolder(fromU8(u8"/a/é/株"))), "/a/\\u00E9/株");
}

// leaveTo deletes its own starting folder while standing in prices, so the ReturnToFolder
// destructor cannot go back. It must raise EInOutError naming the folder in Shift-JIS with ENOENT
// as its code, and the process stays in prices.
TEST(RuntimeFolders, AFailedReturnRaisesUnlessAnErrorIsOnItsWay)
{
    TempDir dir;
    fs::create_directory("gone");
    fs::create_directory("prices");
    auto leaveTo = [](const OsFolder& start) {
        const ReturnToFolder back(start);
        setCurrentDir("prices");
        fs::remove(start.bytes());
    };
    ASSERT_TRUE(setCurrentDir("gone"));
    const OsFolder gone = currentFolder();
    ASSERT_TRUE(setCurrentDir(".."));
    try {
        leaveTo(gone);
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.message(), "フォルダ " + dir.sjisPath() + "/gone に戻れません");
        EXPECT_EQ(e.errorCode(), ENOENT);
    }
    EXPECT_EQ(fs::current_path(), dir.path() / "prices");

    // On the way out of another error, that error stands.
    fs::create_directory(dir.path() / "gone");
    try {
        const ReturnToFolder back(gone);
        fs::remove(dir.path() / "gone");
        throw EConvertError("first");
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "first");
    }
}

// Only the root keeps its trailing slash as a folder, a path without a slash has an empty folder,
// and a trailing slash leaves an empty name. The multi-byte cases check that Shift-JIS and
// half-width kana names come through whole.
TEST(RuntimePaths, FolderAndNameParts)
{
    const struct {
        std::string path, dir, name;
    } cases[] = {
        {"/a/b.txt", "/a", "b.txt"},
        {"/b.txt", "/", "b.txt"},
        {"/", "/", ""},
        {"b.txt", "", "b.txt"},
        {"", "", ""},
        {"a/b/", "a/b", ""},
        {"rel/dir/c.dat", "rel/dir", "c.dat"},
        {"/株価/表示.txt", "/株価", "表示.txt"},
        {"/data/ﾃﾞｰﾀ/x", "/data/ﾃﾞｰﾀ", "x"},
        {"表/\x81", "表", "\x81"}, // a lead byte cut off at the end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(extractFileDir(c.path), c.dir) << c.path;
        EXPECT_EQ(extractFileName(c.path), c.name) << c.path;
    }
}

// Surrounding spaces, one sign and leading zeros are accepted across the full int range.
// -2147483647 - 1 is used because the literal 2147483648 does not fit in int.
TEST(NumberConversion, StrToInt)
{
    const struct {
        const char* text;
        int value;
    } accepted[] = {
        {"0", 0},
        {"42", 42},
        {"-35", -35},
        {"+12", 12},
        {" +12", 12},
        {"  7  ", 7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : accepted)
        EXPECT_EQ(strToInt(c.text), c.value) << c.text;

    // Tabs, inner spaces, hex, full-width digits, doubled signs and values one past either end of
    // the range are all refused.
    for (const char* text : {"", " ", "+", "-", "1 2", "12a", "1.0", "0x10", "$10", "１２", "+-1", "- 1", "2147483648",
                             "-2147483649", "99999999999999999999", "\t5"}) {
        try {
            strToInt(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), "'" + std::string(text) + "' は整数ではありません");
        }
    }
}

// The 1e4000 and 1e-4940 cases only fit long double's wider range, so parsing must not go through
// double. A dot with or without a sign reads as zero, whereas a sign alone is refused in the next
// test.
TEST(NumberConversion, StrToFloatAccepts)
{
    const struct {
        const char* text;
        long double value;
    } cases[] = {
        {"0", 0.0L},
        {"12", 12.0L},
        {" +12", 12.0L},
        {"-35 ", -35.0L},
        {"1.5", 1.5L},
        {".5", 0.5L},
        {"5.", 5.0L},
        {"-.25", -0.25L},
        {"1e3", 1000.0L},
        {"1E+3", 1000.0L},
        {"2.5e-2", 0.025L},
        {"0.1", 0.1L},
        {"123456789012345678901234567890", 123456789012345678901234567890.0L},
        {"1e4000", 1e4000L},
        {"1e-4940", 1e-4940L},
        {".", 0.0L},
        {"+.", 0.0L},
        {"-.", 0.0L},
        {" . ", 0.0L},
    };
    for (const auto& c : cases) {
        // v starts at -1 so that a success which left v untouched still fails the comparison.
        long double v = -1;
        EXPECT_TRUE(tryStrToFloat(c.text, v)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(strToFloat(c.text), c.value) << c.text;
    }
}

TEST(NumberConversion, StrToFloatRefuses)
{
    for (const char* text :
         {"",     "  ",  "+",   "-",    "e3",  ".e",  "+e1",     "1e",       "1e+",      "1,000", "1.2.3",
          "１２", "12a", "1 2", "0x10", "inf", "nan", "1e99999", "-1e99999", "1e-99999", "+-1",   "\t1"}) {
        // Starting v at 7 shows that a refused text leaves the output unchanged. Infinity, NaN and
        // exponents beyond long double's range are refused too.
        long double v = 7;
        EXPECT_FALSE(tryStrToFloat(text, v)) << text;
        EXPECT_EQ(v, 7) << text;
        try {
            strToFloat(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), "'" + std::string(text) + "' は浮動小数点数ではありません");
        }
    }
}

// A locale whose decimal separator is a comma, built in dir when the system
// has none installed.
bool useDecimalCommaLocale(const TempDir& dir)
{
    if (std::setlocale(LC_ALL, "de_DE.UTF-8"))
        return true;
    // When de_DE.UTF-8 is not installed, localedef compiles it into dir and LOCPATH points the
    // locale lookup there before the second try. The function returns false if localedef fails.
    const std::string out = (dir.path() / "de_DE.UTF-8").string();
    const std::string command = "localedef -i de_DE -f UTF-8 '" + out + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    ::setenv("LOCPATH", dir.path().c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

TEST(NumberConversion, StrToFloatIgnoresTheProcessLocale)
{
    TempDir dir;
    // The old name is copied because the string setlocale returns may be overwritten by the next
    // call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!useDecimalCommaLocale(dir))
        GTEST_SKIP() << "no locale with a decimal comma";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    long double v = 0;
    const bool dot = tryStrToFloat("1.5", v);
    const long double dotValue = v;
    const bool comma = tryStrToFloat("1,5", v);
    const std::string text = floatToStr(2.5L);
    // The locale is put back before the expectations run, so later tests see the previous locale
    // whatever the results.
    std::setlocale(LC_ALL, previous.c_str());
    ::unsetenv("LOCPATH");
    EXPECT_TRUE(dot);
    EXPECT_EQ(dotValue, 1.5L);
    EXPECT_FALSE(comma);
    EXPECT_EQ(text, "2.5");
}

TEST(NumberConversion, FloatToStrGeneralFormat)
{
    // The band factors and limits as the checks compute them.
    const long double upper = 10 * 0.01L + 1.0f;
    const long double lower = 1.0f - 10 * 0.01L;
    const struct {
        long double value;
        const char* text;
    } cases[] = {
        {upper * 200, "220"},
        {upper, "1.1"},
        {lower, "0.9"},
        {lower * 200, "180"},
        {0.0L, "0"},
        {-0.0L, "0"},
        {1.0L, "1"},
        {-2.5L, "-2.5"},
        {0.0001L, "0.0001"},
        {-0.0001L, "-0.0001"},
        {0.00001L, "1E-5"},
        {0.000015L, "1.5E-5"},
        {1e15L, "1E15"},
        {999999999999999.0L, "999999999999999"},
        {999999999999999.5L, "1E15"},
        {1e20L, "1E20"},
        {-1.25e20L, "-1.25E20"},
        {123456789012.5L, "123456789012.5"},
        {1.0L / 3, "0.333333333333333"},
        {2.0L / 3, "0.666666666666667"},
        {100.0L / 3, "33.3333333333333"},
        {0.1L + 0.2L, "0.3"},
        {1e100L, "1E100"},
        {1.5e-300L, "1.5E-300"},
        {12345678901234567890.0L, "1.23456789012346E19"},
        {std::nanl(""), "NAN"},
        {HUGE_VALL, "INF"},
        {-HUGE_VALL, "-INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(floatToStr(c.value), c.text) << c.text;
}

// Hours run 0 to 23 and minutes and seconds 0 to 59, with minutes and seconds optional. Spaces may
// surround the text or follow a colon but not precede one, so "12 :30" is refused, as are signs,
// empty parts and oversized hours.
TEST(TimeConversion, StrToTime)
{
    const struct {
        const char* text;
        int h, m, s;
    } accepted[] = {
        {"00:00", 0, 0, 0}, {"23:59", 23, 59, 0}, {"9:5", 9, 5, 0},       {"12:34:56", 12, 34, 56},
        {"7", 7, 0, 0},     {" 7: 05 ", 7, 5, 0}, {"  1:2:3  ", 1, 2, 3}, {"0009:0005", 9, 5, 0},
    };
    for (const auto& c : accepted) {
        const TimeOfDay t = strToTime(c.text);
        EXPECT_EQ(t.hour, c.h) << c.text;
        EXPECT_EQ(t.minute, c.m) << c.text;
        EXPECT_EQ(t.second, c.s) << c.text;
    }
    for (const char* text : {"", " ", "24:00", "12:60", "12:00:60", "12:", "12::00", ":30", "1:2:3:4", "12 :30",
                             "12.30", "-1:00", "+1:00", "１２:００", "12:30pm", "a", "99999999999:00"}) {
        try {
            strToTime(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), "'" + std::string(text) + "' は時刻ではありません");
        }
    }
}

} // namespace
