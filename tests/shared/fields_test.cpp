#include "shared/fields.h"
#include "shared/settings.h"

#include <gtest/gtest.h>

using shared::GetField;
using shared::SplitFirst;

TEST(SplitFirst, CutsAtTheFirstSeparatorOnly)
{
    struct Case {
        std::string text, head, rest;
    } cases[] = {
        {"abc", "abc", ""},
        {",abc", "", "abc"},
        {"a,b,c", "a", "b,c"},
        {"ab,", "ab", ""},
        {"", "", ""},
        {"\"名前\",x", "\"名前\"", "x"},
    };
    for (const Case& c : cases) {
        const auto [head, rest] = SplitFirst(c.text, ",");
        EXPECT_EQ(head, c.head) << c.text;
        EXPECT_EQ(rest, c.rest) << c.text;
    }
}

TEST(SplitFirst, TwiceAtTheQuoteGivesTheQuotedName)
{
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
    for (const Case& c : cases)
        EXPECT_EQ(GetField(c.line, ",", static_cast<std::uint8_t>(c.n)), c.field) << c.line << " #" << c.n;
}

TEST(GetField, NeverSplitsADoubleByteCharacter)
{
    // Trail bytes of Shift-JIS are 0x40 and above, so a comma never sits inside one.
    const std::string line = "表示,ソ,能";
    EXPECT_EQ(GetField(line, ",", 1), "表示");
    EXPECT_EQ(GetField(line, ",", 2), "ソ");
    EXPECT_EQ(GetField(line, ",", 3), "能");
}
