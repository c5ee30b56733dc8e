/*
 * Tests the field helpers. SplitFirst cuts text at the first separator into a head and a rest.
 * GetField and FieldView return the nth field, counting from one. A field number of 0 or past the
 * last field gives an empty string, and quotes do not protect a separator. The known lines
 * DefaultEntry and EmptySlotLine from settings serve as samples.
 */
#include "shared/fields.h"
#include "shared/settings.h"

#include <gtest/gtest.h>

#include <vector>

using shared::GetField;
using shared::SplitFirst;

TEST(SplitFirst, CutsAtTheFirstSeparatorOnly)
{
    struct Case {
        std::string text, head, rest;
    } cases[] = {
        {"abc", "abc", ""}, {",abc", "", "abc"}, {"a,b,c", "a", "b,c"},
        {"ab,", "ab", ""},  {"", "", ""},        {"\"名前\",x", "\"名前\"", "x"},
    };
    for (const Case& c : cases) {
        // With no separator the whole text is the head and the rest is empty, and a trailing
        // separator also leaves an empty rest.
        const auto [head, rest] = SplitFirst(c.text, ",");
        EXPECT_EQ(head, c.head) << c.text;
        EXPECT_EQ(rest, c.rest) << c.text;
    }
}

TEST(SplitFirst, TwiceAtTheQuoteGivesTheQuotedName)
{
    // The first cut drops the opening quote, and the second cut ends at the closing quote.
    const std::string rest = SplitFirst("\"ソニー表示\"", "\"").second;
    EXPECT_EQ(SplitFirst(rest, "\"").first, "ソニー表示");
}

TEST(GetField, CountsFromOneAndEmptyFieldsCount)
{
    struct Case {
        std::string line;
        int n;
        std::string field;
    } cases[] = {
        {shared::DefaultEntry, 1, "0000"},
        {shared::DefaultEntry, 12, "kingaku"},
        {shared::DefaultEntry, 13, "last"},
        {shared::DefaultEntry, 14, ""},
        {shared::DefaultEntry, 0, ""},
        {shared::EmptySlotLine, 8, ""},
        {shared::EmptySlotLine, 9, "last"},
        {shared::EmptySlotLine, 10, ""},
        {"", 1, ""},
        {"", 5, ""},
        {"single", 1, "single"},
        {"single", 2, ""},
        {",x", 1, ""},
        {"x,", 2, ""},
        {" a , \"b,c\" ", 2, " \"b"},
        {"a,b", 255, ""},
    };
    // n passes through std::uint8_t, so 255 is the largest field number. Spaces are kept and
    // quotes are ignored, so field 2 of ' a , "b,c" ' is ' "b'.
    for (const Case& c : cases)
        EXPECT_EQ(GetField(c.line, ",", static_cast<std::uint8_t>(c.n)), c.field) << c.line << " #" << c.n;
}

TEST(GetField, NeverSplitsADoubleByteCharacter)
{
    // Trail bytes of Shift-JIS are 0x40 and above, so a comma never sits inside one.
    const std::string line = "表示,ソ,能";
    // Double-byte text between the commas comes back byte for byte.
    EXPECT_EQ(GetField(line, ",", 1), "表示");
    EXPECT_EQ(GetField(line, ",", 2), "ソ");
    EXPECT_EQ(GetField(line, ",", 3), "能");
}

// Fields of every length from 0 to 19 around the word boundaries of the
// column search, with bytes next to the separator's value ("-" is "," + 1),
// bytes with the high bit set (Shift-JIS, and 0xAC: "," with the high bit),
// against a plain split.
TEST(GetField, LongLinesMatchAPlainSplit)
{
    // The fillers are ASCII, the byte just after ',', a double-byte character, 0xAC, 0xFF and
    // 0x80.
    const std::string fillers[] = {"x", "-", "\x82\xA0", "\xAC", "\xFF", "\x80"};
    for (const std::string& filler : fillers) {
        // Shifts 0 to 7 move every field's start across the positions within an 8-byte word.
        for (std::size_t shift = 0; shift < 8; ++shift) {
            std::vector<std::string> fields;
            std::string line(shift, 'a');
            fields.push_back(line);
            for (std::size_t length = 0; length < 20; ++length) {
                std::string field;
                while (field.size() < length)
                    field += filler;
                // The two-byte filler overshoots odd lengths, and resize trims the field to
                // exactly length bytes.
                field.resize(length, 'y');
                fields.push_back(field);
                line += "," + field;
            }
            // fields holds 21 entries: the leading run of 'a' and then lengths 0 to 19. n runs
            // from 0 to one past the last entry, so both out-of-range ends are checked.
            for (std::size_t n = 0; n <= fields.size() + 1; ++n) {
                const std::string expected = n >= 1 && n <= fields.size() ? fields[n - 1] : std::string();
                EXPECT_EQ(GetField(line, ",", static_cast<std::uint8_t>(n)), expected) << shift << " #" << n;
                // FieldView must agree with the plain split in every case, just as GetField does.
                EXPECT_EQ(shared::FieldView(line, ",", static_cast<std::uint8_t>(n)), expected) << shift << " #" << n;
            }
        }
    }
}
