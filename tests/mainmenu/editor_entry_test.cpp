/*
 * Checks that splitting a watch-list line and joining it back gives a normalized line. Missing
 * fields come back empty and extra fields are dropped. Any mode word other than exact lowercase
 * "wariai" or "highlow" falls back to "kingaku" or "last".
 */
#include "mainmenu/watchentry.h"

#include "shared/settings.h"

#include <gtest/gtest.h>

using namespace mainmenu;

TEST(WatchEntryLine, ShownThenBuiltAgain)
{
    struct Case {
        std::string line, rebuilt;
    } cases[] = {
        {shared::DefaultEntry, shared::DefaultEntry},
        {"7203,トヨタ,abc,2,3,4,5,6,7,8,9,wariai,highlow", "7203,トヨタ,abc,2,3,4,5,6,7,8,9,wariai,highlow"},
        {"7203,トヨタ", "7203,トヨタ,,,,,,,,,,kingaku,last"},
        {"", ",,,,,,,,,,,kingaku,last"},
        {"1,2,3,4,5,6,7,8,9,10,11,wariai,highlow,14", "1,2,3,4,5,6,7,8,9,10,11,wariai,highlow"},
        {"1,2,3,4,5,6,7,8,9,10,11,WARIAI,HIGHLOW", "1,2,3,4,5,6,7,8,9,10,11,kingaku,last"},
        {"1,2,3,4,5,6,7,8,9,10,11,wariai ,", "1,2,3,4,5,6,7,8,9,10,11,kingaku,last"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinWatchEntry(SplitWatchEntry(c.line)), c.rebuilt) << c.line;
}

TEST(WatchEntryLine, FieldsInOrder)
{
    const WatchEntryFields f = SplitWatchEntry("a,b,c,d,e,f,g,h,i,j,k,wariai,last");
    // The eleven text fields keep their line order; the twelfth and thirteenth fields only set the
    // two flags.
    const std::array<std::string_view, WatchTextFields> expected{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"};
    EXPECT_EQ(f.texts, expected);
    EXPECT_TRUE(f.wariai);
    EXPECT_FALSE(f.highlow);
}
