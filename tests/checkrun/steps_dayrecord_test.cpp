// Columns of the day record.
#include "checkrun/dayrecord.h"

#include "collect_lines.h"

#include "platform/sjis.h"
#include "shared/pricefile.h"

#include <gtest/gtest.h>

using checkrun::PadField;

namespace {

// No column may end in the lead byte of a double-byte character.
bool wholeCharacters(const std::string& text)
{
    // At each lead byte the loop skips the following byte as its second half. A lead byte in the
    // last position leaves a character cut in half, so the text fails.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (platform::sjis::isLeadByte(static_cast<unsigned char>(text[i])) && ++i == text.size())
            return false;
    return true;
}

} // namespace

// "mae" puts the padding in front; "ato" and any other word put it after. Text that is too long is
// cut at the last character boundary that fits, and the gap is filled with blanks. One single-byte
// and seven double-byte characters make 15 bytes. At width 14 the seventh double-byte character
// would need bytes 14 and 15, so six are kept and one blank fills byte 14.
TEST(StepsPadField, FillsOrCutsToExactlyTheWidthWithoutSplittingACharacter)
{
    struct Case {
        const char* text;
        const char* mode;
        int width;
        const char* result;
    } cases[] = {
        {"123", "mae", 7, "    123"},
        {"123", "ato", 7, "123    "},
        {"123", "other", 5, "123  "},
        {"", "mae", 6, "      "},
        {"1234567", "mae", 7, "1234567"},
        {"12345678", "mae", 7, "1234567"},
        {"abc", "mae", 0, ""},
        {"極洋", "ato", 14, "極洋          "},
        {"トヨタ自動車株", "ato", 14, "トヨタ自動車株"},   // exactly 14 bytes
        {"トヨタ自動車株式", "ato", 14, "トヨタ自動車株"}, // 16 bytes cut on a boundary
        {"Aトヨタ自動車株", "ato", 14, "Aトヨタ自動車 "},  // the 7th character would not fit
        {"Aトヨタ自動車株", "mae", 14, " Aトヨタ自動車"},
        {"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿ", "ato", 14, "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾ"}, // half-width kana are one byte
        {"表示", "ato", 3, "表 "},                        // second byte 0x5C is no boundary
        {"表示", "ato", 1, " "},
        {"極洋\x8B", "ato", 14, "極洋          "}, // a lead byte without its second byte
        {"AB\x82", "mae", 7, "     AB"},
        {"\x82", "ato", 1, " "},
        {"ｱ\xE0", "mae", 2, " ｱ"},
    };
    for (const Case& c : cases) {
        // The width goes in as one byte, so 255 is the largest width these tests use.
        const std::string out = PadField(c.text, c.mode, static_cast<std::uint8_t>(c.width));
        EXPECT_EQ(out, c.result) << c.text << " " << c.mode << " " << c.width;
        // Whatever the input, including a stray lead byte at the end, the result is exactly width
        // bytes.
        EXPECT_EQ(out.size(), static_cast<std::size_t>(c.width));
        EXPECT_TRUE(wholeCharacters(out)) << c.text;
    }
    const std::string wide(300, 'x');
    EXPECT_EQ(PadField(wide, "mae", 255), std::string(255, 'x'));
    EXPECT_EQ(PadField("", "ato", 255), std::string(255, ' '));
}

// The name column takes 14 bytes, padded after. Open, high, low and close take 7 bytes each,
// change takes 6 and volume 7, all padded in front: 14 + 4 x 7 + 6 + 7 = 55.
TEST(StepsDayLine, SevenColumnsOfFiftyFiveBytesFromTheRawFields)
{
    const shared::PriceFileParams board = shared::BoardSourceParams();
    const shared::PriceFileParams nifty = shared::NiftySourceParams();
    struct Case {
        const char* what;
        const shared::PriceFileParams& params;
        const char* row;
        std::string line;
    } cases[] = {
        {"board row", board, "a,b,c,d,e,f,1301,\"極洋\",310,315,305,312,+2,1234",
         "極洋              310    315    305    312    +2   1234"},
        {"nifty row", nifty, "\"極洋\",310,315,305,312,-2,1234,x,y,13010",
         "極洋              310    315    305    312    -2   1234"},
        {"text before the quote is dropped", board, "a,b,c,d,e,f,1301,東証\"極洋\"後,1,2,3,4,5,6",
         "極洋                1      2      3      4     5      6"},
        {"a lone quote keeps all after it", board, "a,b,c,d,e,f,1301,\"極洋,1,2,3,4,5,6",
         "極洋                1      2      3      4     5      6"},
        {"no quote: the column whole", board, "a,b,c,d,e,f,1301,極洋,1,2,3,4,5,6",
         "極洋                1      2      3      4     5      6"},
        {"a comma in the name moves every column on", board, "a,b,c,d,e,f,1301,\"極,洋\",1,2,3,4,5,6",
         "極                洋\"      1      2      3     4      5"},
        {"long values are cut at the right", board, "a,b,c,d,e,f,1301,\"x\",12345678,1,1,1,1234567,12345678",
         "x             1234567      1      1      11234561234567"},
        {"missing fields are blank", board, "a,b,c,d,e,f,1301,\"x\",1", "x                   1" + std::string(34, ' ')},
    };
    // The name is taken between the quotes of its column, but columns are split at every comma. A
    // comma inside the quotes therefore moves each value one column to the right, and the last
    // value drops off.
    for (const Case& c : cases) {
        const std::string line = checkrun::DayDataLine(c.row, c.params);
        EXPECT_EQ(line, c.line) << c.what;
        EXPECT_EQ(line.size(), 55u) << c.what;
    }
}

TEST(StepsDayRecord, FixedTexts)
{
    // Compared as raw bytes, in the form the header goes into the file.
    EXPECT_EQ(checkrun::DayColumnHeader,
              "\x20\x89\xef\x8e\xd0\x96\xbc\x81\x40\x81\x40\x81\x40\x81\x40\x20\x20\x8e\x6e\x92\x6c\x20\x81\x40"
              "\x8d\x82\x92\x6c\x20\x81\x40\x88\xc0\x92\x6c\x20\x81\x40\x8f\x49\x92\x6c\x81\x40\x91\x4f\x94\xe4"
              "\x20\x8f\x6f\x97\x88\x8d\x82");
    std::vector<std::string> notFound;
    // The code is written as given, followed by two blanks before the marker.
    checkrun::DayNotFoundLine(steps_test::CollectLines(notFound), "99999");
    EXPECT_EQ(notFound, std::vector<std::string>{"証券コード 99999  ***本日のデータに記録が存在しません***"});
    // File name and title both carry the six-digit work date unchanged.
    EXPECT_EQ(checkrun::DayFileNameFor("000105"), "td000105.txt");
    EXPECT_EQ(checkrun::DayTitle("000105"), "持株データ（000105）");
}
