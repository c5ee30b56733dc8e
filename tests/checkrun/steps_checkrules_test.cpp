// The six checks of one security and the lines of its result block.
#include "checkrun/checkrules.h"

#include "collect_lines.h"

#include "shared/pricefile.h"

#include <gtest/gtest.h>

namespace {

// One security judged, its result block kept as lines (empty when nothing hit).
struct SlotJudgement {
    checkrun::CheckHits hit{};
    std::vector<std::string> block;
};

SlotJudgement JudgeSlot(std::string_view entry, std::string_view row, const shared::PriceFileParams& params)
{
    SlotJudgement j;
    j.hit = checkrun::JudgeSlot(entry, row, params, steps_test::CollectLines(j.block));
    return j;
}

struct Entry {
    std::string upper, lower, reference, percentUp, percentDown;
    std::string upperChange, lowerChange, upperVolume, lowerVolume;
    std::string priceMode = "kingaku", judged = "last";
    std::string line() const
    {
        return "1301,名前," + upper + "," + lower + "," + reference + "," + percentUp + "," + percentDown + "," +
               upperChange + "," + lowerChange + "," + upperVolume + "," + lowerVolume + "," + priceMode + "," + judged;
    }
};

struct Row {
    std::string high, low, close, change, volume;
    std::string line() const
    {
        return "a,b,c,d,e,f,1301,\"極洋\",1," + high + "," + low + "," + close + "," + change + "," + volume;
    }
};

// Hit flags in check order as "010000".
std::string hits(const SlotJudgement& j)
{
    std::string s;
    // Position k of the string is check k+1: upper and lower price, upper and lower change, then
    // upper and lower volume. For example, a change above its bound gives "001000".
    for (bool h : j.hit)
        s += h ? '1' : '0';
    return s;
}

// An amount-mode entry with only the two price limits set. Passing "highlow" judges the day's high
// against the upper limit and its low against the lower limit, instead of judging the close
// against both.
Entry amounts(const std::string& upper, const std::string& lower, const std::string& judged = "last")
{
    Entry e;
    e.upper = upper;
    e.lower = lower;
    e.judged = judged;
    return e;
}

// A percent-mode entry whose limits come from the reference price. For example, 200 with 10 and 10
// gives 220 above and 180 below, as the limit lines in the tests below print.
Entry percents(const std::string& reference, const std::string& up, const std::string& down)
{
    Entry e;
    e.reference = reference;
    e.percentUp = up;
    e.percentDown = down;
    e.priceMode = "wariai";
    // Amount fields that percent mode must not read.
    e.upper = "1";
    e.lower = "100000";
    return e;
}

// Keeps every limit and swaps only the two mode words, so the same numbers can be judged under
// another spelling of the mode.
Entry withMode(Entry e, const std::string& priceMode, const std::string& judged)
{
    e.priceMode = priceMode;
    e.judged = judged;
    return e;
}

// Only the change bounds are set. The empty price fields keep both price checks off.
Entry changes(const std::string& upper, const std::string& lower)
{
    Entry e;
    e.upperChange = upper;
    e.lowerChange = lower;
    return e;
}

// Only the volume bounds are set, so every other check stays off.
Entry volumes(const std::string& upper, const std::string& lower)
{
    Entry e;
    e.upperVolume = upper;
    e.lowerVolume = lower;
    return e;
}

// Change and volume stay empty, so those two checks cannot hit on such a row.
Row prices(const std::string& high, const std::string& low, const std::string& close)
{
    return Row{high, low, close, "", ""};
}

} // namespace

TEST(StepsJudgeSlot, TheSixChecks)
{
    // what labels a failing case. hits is the expected result in the form hits() builds.
    struct Case {
        const char* what;
        Entry entry;
        Row row;
        const char* hits;
    } cases[] = {
        {"close above the upper amount", amounts("220", "100"), prices("", "", "221"), "100000"},
        {"close equal to the upper amount", amounts("220", "100"), prices("", "", "220"), "000000"},
        {"close below the lower amount", amounts("220", "100"), prices("", "", "99"), "010000"},
        {"close equal to the lower amount", amounts("220", "100"), prices("", "", "100"), "000000"},
        {"close of 0 is never below", amounts("220", "100"), prices("", "", "0"), "000000"},
        {"negative close is never below", amounts("220", "100"), prices("", "", "-5"), "000000"},
        {"low of 0 with highlow", amounts("220", "100", "highlow"), prices("150", "0", "150"), "000000"},
        {"percent band 200 +10%: 220 is no hit", percents("200", "10", "10"), prices("", "", "220"), "000000"},
        {"percent band 200 +10%: 221 hits", percents("200", "10", "10"), prices("", "", "221"), "100000"},
        {"percent band 200 -10%: 180 is no hit", percents("200", "10", "10"), prices("", "", "180"), "000000"},
        {"percent band 200 -10%: 179 hits", percents("200", "10", "10"), prices("", "", "179"), "010000"},
        // In double precision these limits fall just inside the band and the
        // closes on them would hit.
        {"percent band 100 +15%: 115 is no hit", percents("100", "15", "10"), prices("", "", "115"), "000000"},
        {"percent band 100 -45%: 55 is no hit", percents("100", "10", "45"), prices("", "", "55"), "000000"},
        {"highlow judges high and low", amounts("250", "100", "highlow"), prices("300", "90", "200"), "110000"},
        {"last judges the close only", amounts("250", "100"), prices("300", "90", "200"), "000000"},
        {"Wariai means amounts", withMode(percents("200", "10", "10"), "Wariai", "last"), prices("", "", "150"),
         "110000"},
        {"empty price mode means amounts", withMode(percents("200", "10", "10"), "", "last"), prices("", "", "150"),
         "110000"},
        {"HighLow means the close", withMode(amounts("250", "100"), "kingaku", "HighLow"), prices("300", "90", "200"),
         "000000"},
        {"empty judged means the close", withMode(amounts("250", "100"), "kingaku", ""), prices("300", "90", "200"),
         "000000"},
        {"empty field 3 switches off the upper check only", amounts("", "100"), prices("", "", "50"), "010000"},
        {"empty high column switches off the upper check only", amounts("250", "100", "highlow"),
         prices("", "90", "300"), "010000"},
        {"empty reference switches off both price checks", percents("", "10", "10"), prices("", "", "1000"), "000000"},
        {"empty percent switches off its own check", percents("200", "", "10"), prices("", "", "100"), "010000"},
        {"non-numeric close", amounts("1", "100000"), prices("", "", "12a"), "000000"},
        {"full-width digits do not convert", amounts("1", "100000"), prices("", "", "１２"), "000000"},
        {"change above", changes("10", "-30"), Row{"", "", "", "11", ""}, "001000"},
        {"change below", changes("10", "-30"), Row{"", "", "", "-35", ""}, "000100"},
        {"blank and plus sign accepted", changes("10", "-30"), Row{"", "", "", " +12", ""}, "001000"},
        {"change equal to its bounds", changes("-30", "-30"), Row{"", "", "", "-30", ""}, "000000"},
        {"volume above", volumes("500", "100"), Row{"", "", "", "", "501"}, "000010"},
        {"volume below", volumes("500", "100"), Row{"", "", "", "", "99.5"}, "000001"},
        // Only the price check asks for a value above 0.
        {"volume of 0 is below", volumes("500", "100"), Row{"", "", "", "", "0"}, "000001"},
        {"change of 0 is below", changes("10", "5"), Row{"", "", "", "0", ""}, "000100"},
        {"volume equal to the upper bound", volumes("500", "100"), Row{"", "", "", "", "500"}, "000000"},
        {"volume equal to the lower bound", volumes("500", "100"), Row{"", "", "", "", "100"}, "000000"},
        {"empty volume", volumes("500", "100"), Row{"", "", "", "", ""}, "000000"},
        {"exponent", volumes("1e3", "1E2"), Row{"", "", "", "", "1.5E3"}, "000010"},
    };
    // The board layout, which matches the column order Row::line writes.
    const shared::PriceFileParams board = shared::BoardSourceParams();
    for (const Case& c : cases) {
        const SlotJudgement j = JudgeSlot(c.entry.line(), c.row.line(), board);
        EXPECT_EQ(hits(j), c.hits) << c.what;
        // A block must appear exactly when at least one flag is set. A miss must leave it empty.
        EXPECT_EQ(j.block.empty(), std::string(c.hits) == "000000") << c.what;
    }
}

// With one hit the block has five lines: stars, name line, message, today's value and limit, so
// index 4 is the limit line. In percent mode that line adds the formula, with factor 1 + 10/100 =
// 1.1 above or 1 - 10/100 = 0.9 below.
TEST(StepsJudgeSlot, PercentLimitLinesShowTheComputedLimitAndFactor)
{
    const shared::PriceFileParams board = shared::BoardSourceParams();
    const SlotJudgement up = JudgeSlot(percents("200", "10", "10").line(), prices("", "", "221").line(), board);
    ASSERT_EQ(up.block.size(), 5u);
    EXPECT_EQ(up.block[4], "＞設定上限値　　　220 ( = 200 x 1.1 )");
    const SlotJudgement down = JudgeSlot(percents("200", "10", "10").line(), prices("", "", "179").line(), board);
    ASSERT_EQ(down.block.size(), 5u);
    EXPECT_EQ(down.block[4], "＞設定下限値　　　180 ( = 200 x 0.9 )");
    // The reference is printed as typed.
    const SlotJudgement raw = JudgeSlot(percents(" 200", "5", "5").line(), prices("", "", "211").line(), board);
    ASSERT_EQ(raw.block.size(), 5u);
    EXPECT_EQ(raw.block[4], "＞設定上限値　　　210 ( =  200 x 1.05 )");
}

// Extended arithmetic puts these limits a few units off the printed value:
// a price on the printed limit is no hit, one yen beyond it is.
TEST(StepsJudgeSlot, PercentBandComparesWithThePrintedLimit)
{
    // Each row gives a reference, a percent, the side, and the limit the block prints for them.
    // For example, 50 with 30 below prints 35.
    const struct {
        const char* reference;
        const char* percent;
        bool upper;
        int limit;
    } cases[] = {
        {"50", "30", false, 35},   {"80", "30", false, 56},   {"200", "30", false, 140}, {"1000", "30", false, 700},
        {"300", "30", false, 210}, {"200", "10", false, 180}, {"200", "5", true, 210},   {"50", "20", true, 60},
        {"200", "7", true, 214},   {"200", "20", true, 240},  {"300", "7", true, 321},   {"200", "10", true, 220},
    };
    const shared::PriceFileParams board = shared::BoardSourceParams();
    for (const auto& c : cases) {
        // The other percent is left empty, so its check stays off and only the side under test can
        // hit.
        const Entry e = c.upper ? percents(c.reference, c.percent, "") : percents(c.reference, "", c.percent);
        const std::string what = std::string(c.reference) + (c.upper ? " +" : " -") + c.percent + "%";
        // One yen past the limit in the check's direction: 221 for 200 +10%, or 179 for 200 -10%.
        const int beyond = c.upper ? c.limit + 1 : c.limit - 1;
        const char* const beyondHits = c.upper ? "100000" : "010000";
        EXPECT_EQ(hits(JudgeSlot(e.line(), prices("", "", std::to_string(c.limit)).line(), board)), "000000") << what;
        const SlotJudgement j = JudgeSlot(e.line(), prices("", "", std::to_string(beyond)).line(), board);
        EXPECT_EQ(hits(j), beyondHits) << what;
        ASSERT_EQ(j.block.size(), 5u) << what;
        const std::string label = c.upper ? "＞設定上限値　　　" : "＞設定下限値　　　";
        // Only the label, the limit and the blank after it are compared. The blank makes sure the
        // printed number ends at the limit, so "2200" or "220.5" would fail the comparison.
        EXPECT_EQ(j.block[4].substr(0, label.size() + std::to_string(c.limit).size() + 1),
                  label + std::to_string(c.limit) + " ")
            << what;
    }
}

// All four hits share one block: one star line and one name line, then three lines per hit in
// check order. The lower change and lower volume checks add nothing, since +12 is above -30 and
// 600 is above 100.
TEST(StepsJudgeSlot, OneBlockHoldsEveryHitInCheckOrder)
{
    Entry e = amounts("250", "100", "highlow");
    e.upperChange = "10";
    e.lowerChange = "-30";
    e.upperVolume = "500";
    e.lowerVolume = "100";
    const SlotJudgement j =
        JudgeSlot(e.line(), Row{"300", "90", "200", "+12", "600"}.line(), shared::BoardSourceParams());
    // Today's values appear as the row gives them, so the change keeps its plus sign.
    const std::vector<std::string> expected = {
        std::string(50, '*'),
        "\"極洋\"がチェックにかかりました！！！",
        "本日の高値が設定上限値を上回りました。",
        "＞本日の高値　　　300",
        "＞設定上限値　　　250",
        "本日の安値が設定下限値を下回りました。",
        "＞本日の安値　　　90",
        "＞設定下限値　　　100",
        "本日の株価が設定上限値を上回りました。",
        "＞本日の株価変動　+12",
        "＞設定上限値　　　10",
        "本日の出来高が設定上限値を上回りました。",
        "＞本日の出来高　　600",
        "＞設定上限値　　　500",
    };
    EXPECT_EQ(j.block, expected);
}

// Thirty empty rows fail the pre-check. A single non-empty row among them is enough to pass, even
// one shaped like an unused slot's text.
TEST(StepsCheckResult, PreCheckCountsOnlyEmptyRowsAsMissing)
{
    const std::vector<std::string> allEmpty(30, "");
    std::vector<std::string> oneUnused(30, "");
    oneUnused[29] = "0000,,,,,,,,last";
    EXPECT_FALSE(checkrun::CheckPreCheckPasses(allEmpty, 30));
    EXPECT_TRUE(checkrun::CheckPreCheckPasses(oneUnused, 30));
}
