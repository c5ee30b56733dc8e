/*
 * Tests the price-file helpers. ParamsForSource maps the source line of the settings to a file
 * prefix, an extension and column numbers, and PriceFileName joins the parts of a name.
 * StripNameQuotes takes a name out of its column, and LoadWatchList reads a CR LF list into
 * exactly thirty slots padded with a filler. DisplayModeFromKey and DisplayModeKey convert display
 * keys in both directions. The watch-list tests run inside a TempDir, so the relative file name
 * lands in a fresh folder.
 */
#include "shared/pricefile.h"
#include "shared/settings.h"

#include "tests/support/support.h"

#include <gtest/gtest.h>

TEST(PriceFileParams, OnlyTheExactBoardKeySelectsTheBoardSource)
{
    struct Case {
        const char* line;
        bool board;
    } cases[] = {
        {"kabboard", true}, {"kabukatu", false}, {"", false}, {"Kabboard", false}, {"kabboard ", false},
    };
    // Only the exact text "kabboard" selects the board layout; a change of case, a trailing space
    // or empty text selects the other layout.
    for (const Case& c : cases) {
        const shared::PriceFileParams p = shared::ParamsForSource(c.line);
        EXPECT_EQ(p.FilePrefix, c.board ? "kb" : "W") << c.line;
        EXPECT_EQ(p.FilePrefix2, c.board ? "" : "N") << c.line;
        EXPECT_EQ(p.FileExt, c.board ? ".dat" : "") << c.line;
        EXPECT_EQ(p.CodeColumn, c.board ? 7 : 10) << c.line;
        EXPECT_EQ(p.NameColumn, c.board ? 8 : 1) << c.line;
        EXPECT_EQ(p.OpenColumn, c.board ? 9 : 2) << c.line;
        EXPECT_EQ(p.VolumeColumn, c.board ? 14 : 7) << c.line;
        EXPECT_EQ(p.FieldSep, ",");
    }
    // Prefix, date and extension are joined with nothing between them.
    EXPECT_EQ(shared::PriceFileName("kb", "001205", ".dat"), "kb001205.dat");
}

TEST(StripNameQuotes, TakesTheTextBetweenTheFirstTwoQuotes)
{
    struct Case {
        const char* column;
        const char* name;
    } cases[] = {
        {"\"東京電力\"", "東京電力"},
        {"x\"東京\"y\"z\"", "東京"},
        {"\"開いたまま", "開いたまま"},
        {"引用符なし", "引用符なし"},
        {"", ""},
        {"\"\"", ""},
    };
    // A missing closing quote keeps everything after the opening one, text without quotes comes
    // back whole, and anything after the second quote is dropped.
    for (const Case& c : cases)
        EXPECT_EQ(shared::StripNameQuotes(c.column), c.name) << c.column;
}

TEST(LoadWatchList, CutsToThirtyAndFills)
{
    testing_support::TempDir dir;
    // A missing file yields thirty fillers, and the file is not created.
    EXPECT_EQ(shared::LoadWatchList("kansidtf.dat", "F"), std::vector<std::string>(30, "F"));
    EXPECT_FALSE(testing_support::exists("kansidtf.dat"));

    std::vector<std::string> lines;
    for (int i = 1; i <= 31; ++i)
        lines.push_back(std::to_string(1000 + i));
    // The 31 lines run from 1001 to 1031, so only the first thirty are kept and the last is 1030.
    testing_support::writeBytes("kansidtf.dat", testing_support::crlf(lines));
    std::vector<std::string> list = shared::LoadWatchList("kansidtf.dat", "F");
    ASSERT_EQ(list.size(), 30u);
    EXPECT_EQ(list.back(), "1030");

    // The final line has no CR LF and still counts.
    testing_support::writeBytes("kansidtf.dat", "1301\r\n\r\n1302");
    list = shared::LoadWatchList("kansidtf.dat", "F");
    ASSERT_EQ(list.size(), 30u);
    EXPECT_EQ(list[0], "1301");
    EXPECT_EQ(list[1], ""); // an empty line is a slot of its own
    EXPECT_EQ(list[2], "1302");
    // Every slot after the three lines that were read holds the filler.
    EXPECT_EQ(list[3], "F");
}

// A huge list (here 16 MB of lone LFs) costs no more than the 30 lines kept.
TEST(LoadWatchList, ReadsNothingPastTheThirtiethLine)
{
    testing_support::TempDir dir;
    std::vector<std::string> lines;
    for (int i = 1; i <= 30; ++i)
        lines.push_back(std::to_string(1000 + i));
    testing_support::writeBytes("kansidtf.dat", testing_support::crlf(lines) + std::string(16 << 20, '\n'));
    const long long before = testing_support::bytesReadSoFar();
    // bytesReadSoFar returns -1 where the system gives no read count.
    if (before < 0)
        GTEST_SKIP() << "no /proc/self/io";
    EXPECT_EQ(shared::LoadWatchList("kansidtf.dat", "F"), lines);
    // Reading less than 1 MiB out of the 16 MiB file shows that the loader stops after its
    // thirtieth line.
    EXPECT_LT(testing_support::bytesReadSoFar() - before, 1 << 20);
}

TEST(DisplayModeKeys, OnlyTheExactKeysShow)
{
    const struct {
        const char* key;
        shared::DisplayMode mode;
    } cases[] = {
        {"hyoji1", shared::DisplayMode::Always}, {"hyoji2", shared::DisplayMode::OnHit},
        {"nohyoji", shared::DisplayMode::Never}, {"HYOJI1", shared::DisplayMode::Never},
        {"hyoji1 ", shared::DisplayMode::Never}, {"", shared::DisplayMode::Never},
    };
    // Any key other than the exact lowercase keys maps to Never.
    for (const auto& c : cases)
        EXPECT_EQ(shared::DisplayModeFromKey(c.key), c.mode) << c.key;
    // The reverse mapping gives one fixed key per mode.
    EXPECT_EQ(shared::DisplayModeKey(shared::DisplayMode::Always), "hyoji1");
    EXPECT_EQ(shared::DisplayModeKey(shared::DisplayMode::OnHit), "hyoji2");
    EXPECT_EQ(shared::DisplayModeKey(shared::DisplayMode::Never), "nohyoji");
}
