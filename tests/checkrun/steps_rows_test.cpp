// Finding a watched code's row in a price file, and the price files' bad input.
#include "checkrun/rows.h"

#include "platform/errors.h"
#include "shared/pricefile.h"

#include "tests/support/support.h"

#include <gtest/gtest.h>

using checkrun::FirstMatchingRow;
using testing_support::writeBytes;

namespace {

// Board source: code in column 7.
constexpr std::uint8_t Code = 7;

// Builds a row whose seventh comma field is the code, where Code points: row("1301") is
// "1,2,3,4,5,6,1301,\"名\",x". The quoted multibyte eighth field and the tail follow the code, so a
// match has to stop at the code column's end.
std::string row(const std::string& code, const std::string& tail = "x")
{
    return "1,2,3,4,5,6," + code + ",\"名\"," + tail;
}

} // namespace

// Each case pairs an entry with the slot code cut from its first field, at most four bytes
// ("13010" gives "1301", ",a,b" gives ""), and with whether that code counts as unused; by these
// cases only a four-byte "0000" does, not "000".
TEST(StepsSlotCode, IsTheFirstFourBytesOfFieldOne)
{
    struct Case {
        const char* entry;
        const char* code;
        bool unused;
    } cases[] = {
        {"1301,極洋,100", "1301", false},   {"13010,a", "1301", false}, {"130", "130", false}, {",a,b", "", false},
        {"0000,,,,,,,,last", "0000", true}, {"00001,x", "0000", true},  {"000", "000", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkrun::SlotCode(c.entry, ","), c.code) << c.entry;
        // The unused check gets the cut code, so "00001,x" is judged as "0000" and counts as
        // unused.
        EXPECT_EQ(checkrun::IsUnusedSlotCode(checkrun::SlotCode(c.entry, ",")), c.unused) << c.entry;
    }
}

// A match is the first line, returned without its line end, whose code column after the cut equals
// the code; nullopt when none matches. CR alone ends a line, a lone LF does not, and 0x1A ends the
// reading, so rows behind it are never seen.
TEST(StepsPriceRow, TakesTheFirstRowWhoseCutCodeColumnEqualsTheCode)
{
    testing_support::TempDir dir;
    // Five mebibytes of filler for the long-line cases, which build lines too long for one buffer.
    const std::string big(5 * 1024 * 1024, 'z');
    // The explicit length keeps the NUL, and the literal is split because "\0" followed by "1" in
    // one literal would read as the octal escape "\01"; the code is four bytes with a NUL in the
    // middle.
    const std::string nulCode(
        "13\0"
        "1",
        4);
    struct Case {
        const char* what;
        std::string bytes;
        std::string code;
        // nullopt when the file holds no matching row.
        std::optional<std::string> found;
    } cases[] = {
        {"last line with line end", "head\r\n" + row("1301") + "\r\n", "1301", row("1301")},
        {"last line without line end", "head\r\n" + row("1301"), "1301", row("1301")},
        {"first of two rows", row("1301", "first") + "\r\n" + row("1301", "second") + "\r\n", "1301",
         row("1301", "first")},
        {"longer code column", row("13010") + "\r\n", "1301", row("13010")},
        {"leading space", row(" 1301") + "\r\n", "1301", std::nullopt},
        {"case counts", row("abcd") + "\r\n", "ABCD", std::nullopt},
        {"empty code finds an empty column", row("1301") + "\r\n" + row("") + "\r\n", "", row("")},
        {"empty code finds a short line", row("1301") + "\r\nshort,line\r\n", "", "short,line"},
        {"0x1A hides what follows", row("1111") + "\r\n\x1A" + row("1301") + "\r\n", "1301", std::nullopt},
        {"0x1A first", "\x1A" + row("1301"), "1301", std::nullopt},
        {"CR alone ends a line", "head\r" + row("1301") + "\rtail", "1301", row("1301")},
        {"lone LF stays in the line", "x\n" + row("1301"), "1301", "x\n" + row("1301")},
        {"no line ends at all", row("9999") + row("1301"), "1301", std::nullopt},
        {"a line of several megabytes", big + "\r\n" + row("1301") + "\r\n", "1301", row("1301")},
        {"a long row passed over by its code column", row("9999", big) + "\r\n" + row("1301"), "1301", row("1301")},
        {"a long row found by its code column", "head\r\n" + row("1301", big) + "\r\n", "1301", row("1301", big)},
        {"a long row passed over after its long first column", big + ",2,3,4,5,6,9999\r\n" + row("1301"), "1301",
         row("1301")},
        {"a long row found after its long first column", "head\r\n" + big + ",2,3,4,5,6,1301,x\r\n", "1301",
         big + ",2,3,4,5,6,1301,x"},
        {"a long row without line end found after its long first column", big + ",2,3,4,5,6,1301", "1301",
         big + ",2,3,4,5,6,1301"},
        // Read again from where it starts, well past the first buffer.
        {"a long row found after its long first column behind a long row",
         row("9999", big) + "\r\n" + big + ",2,3,4,5,6,1301,x\r\n", "1301", big + ",2,3,4,5,6,1301,x"},
        {"NUL bytes", std::string("a\0b", 3) + "\r\n" + row(nulCode, "n") + "\r\n" + row("1301"), nulCode,
         row(nulCode, "n")},
        {"invalid Shift-JIS passes as bytes", row("1301", "\x81\xff\xa0\x85") + "\r\n", "1301",
         row("1301", "\x81\xff\xa0\x85")},
        {"fewer columns than the code column", "1,2,3\r\n" + row("1301"), "1301", row("1301")},
        {"empty file", "", "1301", std::nullopt},
    };
    // Every case reuses the file name "prices" inside the temporary folder.
    for (const Case& c : cases) {
        writeBytes("prices", c.bytes);
        // Code (column 7) with a comma separator, the same for every case.
        EXPECT_EQ(FirstMatchingRow("prices", c.code, ",", Code), c.found) << c.what;
    }
}

// The separator and column come from NiftySourceParams, not from this file. The tenth comma field
// holds "13010", which still matches "1301" after the column is cut.
TEST(StepsPriceRow, NiftyCodeColumnCarriesATrailingZero)
{
    testing_support::TempDir dir;
    const shared::PriceFileParams p = shared::NiftySourceParams();
    writeBytes("W000105", "\"極洋\",1,2,3,4,5,6,x,y,13010\r\n");
    EXPECT_EQ(FirstMatchingRow("W000105", "1301", p.FieldSep, p.CodeColumn), "\"極洋\",1,2,3,4,5,6,x,y,13010");
}

// Reaching FAIL means no exception was thrown. Only EInOutError is caught, so any other exception
// fails the test as well.
TEST(StepsPriceRow, AMissingFileRaisesAnErrorNamingIt)
{
    testing_support::TempDir dir;
    try {
        FirstMatchingRow("kb000105.dat", "1301", ",", Code);
        FAIL() << "no error";
    } catch (const platform::EInOutError& e) {
        // The message must contain the file name passed in.
        EXPECT_NE(std::string(e.what()).find("kb000105.dat"), std::string::npos) << e.what();
    }
}

// Feeds a row as the reader hands one that runs over its buffer: in pieces
// cut at the points given, the last piece ending the row, until a verdict.
platform::Wanted feed(checkrun::RowMatch& match, std::string_view row, const std::vector<std::size_t>& cuts)
{
    // from marks where the next piece starts; a piece runs from there up to the next cut. Cuts
    // must rise and stay within the row. For a five-byte row with cuts {2,4}, bytes [0,2) and
    // [2,4) go with false, then [4,5) with true.
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
        const platform::Wanted w = match(row.substr(from, cut - from), false);
        // Any verdict other than Maybe ends the row early, and the remaining bytes are never fed.
        if (w != platform::Wanted::Maybe)
            return w;
        from = cut;
    }
    // The rest of the row goes with true, meaning the row ends here. With no cuts it is the whole
    // row, and with a cut at the row's size it is empty.
    return match(row.substr(from), true);
}

// Every way a row may reach the match: whole, cut in two at each point (a
// buffer's end may fall anywhere, after a separator too), byte by byte.
std::vector<std::vector<std::size_t>> cutsOf(std::size_t size)
{
    // ways starts with the empty list, which is the whole row in one piece. A single cut at 0 or
    // at size gives an empty first or last piece. For size 2 the list is {}, {0}, {1}, {2}, {1,2}.
    std::vector<std::vector<std::size_t>> ways = {{}};
    std::vector<std::size_t> bytewise;
    for (std::size_t i = 0; i <= size; ++i) {
        ways.push_back({i});
        if (i > 0)
            bytewise.push_back(i);
    }
    // The bytewise cuts 1..size feed one byte per piece, then an empty final piece; for an empty
    // row this list is empty and repeats the whole way.
    ways.push_back(bytewise);
    return ways;
}

std::string describe(const std::vector<std::size_t>& cuts)
{
    std::string out = "cut at";
    for (const std::size_t c : cuts)
        out += " " + std::to_string(c);
    // For example, "cut at 1 2", or "whole" when there are no cuts.
    return cuts.empty() ? "whole" : out;
}

// An empty code matches only an empty or missing column: row("1301") with "" gives No. So the
// column is not cut to the code's length, yet "13010" still matches "1301" by its cut. Column 0
// and columns past the last one read as empty.
TEST(StepsPriceRow, ARowIsJudgedByItsCutCodeColumnHoweverItIsCut)
{
    using platform::Wanted;
    const struct {
        std::string row;
        const char* code;
        const char* separator;
        std::uint8_t column;
        Wanted verdict;
    } cases[] = {
        {row("1301"), "1301", ",", Code, Wanted::Yes},
        {row("13010"), "1301", ",", Code, Wanted::Yes},
        {row("130"), "1301", ",", Code, Wanted::No},
        {row("130"), "130", ",", Code, Wanted::Yes},
        {row(" 1301"), "1301", ",", Code, Wanted::No},
        {row("abcd"), "ABCD", ",", Code, Wanted::No},
        {row("1301"), "", ",", Code, Wanted::No},
        {"1,2,3,4,5,6,1301", "1301", ",", Code, Wanted::Yes},
        {"1,2,3,4,5,6,", "", ",", Code, Wanted::Yes},
        {"1,2,3", "1301", ",", Code, Wanted::No},
        {"1,2,3", "", ",", Code, Wanted::Yes},
        {"", "", ",", Code, Wanted::Yes},
        {"\"極洋\",1,2,3,4,5,6,x,y,13010", "1301", ",", 10, Wanted::Yes},
        {"1301,2,3,4,5,6,1301", "1301", ",", 1, Wanted::Yes},
        // Without a separator the row is column 1, and no other is there.
        {"1301,x", "1301", "", 1, Wanted::Yes},
        {"1301,x", "1301", "", Code, Wanted::No},
        {"1301,x", "", "", Code, Wanted::Yes},
        // Column 0 is empty.
        {"1301,x", "1301", ",", 0, Wanted::No},
        {"1301,x", "", ",", 0, Wanted::Yes},
    };
    for (const auto& c : cases) {
        // Made from temporaries: the match keeps what it needs.
        checkrun::RowMatch match(std::string(c.code), std::string(c.separator), c.column);
        // One RowMatch judges every way in turn. The test therefore needs each verdict, even one
        // returned before the final piece, to leave the match ready to judge a new row from its
        // start.
        for (const std::vector<std::size_t>& cuts : cutsOf(c.row.size()))
            EXPECT_EQ(feed(match, c.row, cuts), c.verdict) << c.row << " / " << c.code << " / " << int(c.column)
                                                           << " / '" << c.separator << "' / " << describe(cuts);
    }
}

// Beyond the rows above: every row judged alike, however it is cut.
TEST(StepsPriceRow, ARowIsJudgedAlikeWholeOrInPieces)
{
    // The last row is sixteen bytes with a NUL inside its code column, kept by the explicit
    // length.
    const std::string rows[] = {row("1301"),
                                row("13010"),
                                row("130"),
                                row(""),
                                row(" 1301"),
                                "1,2,3",
                                "",
                                "1,2,3,4,5,6,1301",
                                "1,2,3,4,5,6,13",
                                std::string("1,2,3,4,5,6,13\0"
                                            "1",
                                            16)};
    const std::string codes[] = {"1301", "130", "", "13",
                                 std::string("13\0"
                                             "1",
                                             4)};
    // Column 20 lies past every row's last field, and column 0 is never a real field.
    for (const std::uint8_t column : {std::uint8_t(0), std::uint8_t(1), std::uint8_t(7), std::uint8_t(20)}) {
        for (const std::string separator : {",", ""}) {
            for (const std::string& r : rows) {
                for (const std::string& code : codes) {
                    checkrun::RowMatch match(code, separator, column);
                    // The whole-row verdict is the reference here. Its correctness is checked by
                    // the test above; this one checks only that every cut agrees with it.
                    const platform::Wanted whole = feed(match, r, {});
                    for (const std::vector<std::size_t>& cuts : cutsOf(r.size()))
                        EXPECT_EQ(feed(match, r, cuts), whole) << r << " / " << code << " / " << int(column) << " / '"
                                                               << separator << "' / " << describe(cuts);
                }
            }
        }
    }
}
