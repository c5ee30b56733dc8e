/*
 * Tests the shared date helpers: two-digit formatting, stepping back one calendar day over
 * two-digit-year YYMMDD text, a sort key that puts years 00–79 after 80–99, and filling every date
 * part from one clock reading. The clock tests replace the platform clock source, either through
 * testing_support::FixedClock or directly with platform::setClockSource, and put the default back
 * with an empty source.
 */
#include "shared/dateparts.h"

#include "platform/errors.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

using shared::PreviousCalendarDay;
using shared::TwoDigits;
using shared::WorkDateOrder;

TEST(TwoDigits, KeepsTheLastTwoDigitsWithALeadingZero)
{
    EXPECT_EQ(TwoDigits(0), "00");
    EXPECT_EQ(TwoDigits(7), "07");
    EXPECT_EQ(TwoDigits(59), "59");
    // Only the last two digits are kept, so 2026 gives "26" and 2000 gives "00".
    EXPECT_EQ(TwoDigits(2026), "26");
    EXPECT_EQ(TwoDigits(1999), "99");
    EXPECT_EQ(TwoDigits(2000), "00");
}

TEST(PreviousCalendarDay, StepsThroughMonthAndYearEnds)
{
    struct Case {
        const char* from;
        const char* to;
    } cases[] = {
        {"991215", "991214"}, {"000101", "991231"}, // 2000 back into 1999
        {"000301", "000229"},                       // 2000 is a leap year
        {"040301", "040229"}, {"030301", "030228"}, {"960301", "960229"}, {"990301", "990228"},
        {"010501", "010430"}, {"010801", "010731"}, {"011001", "010930"}, {"800101", "791231"}, // 1980 back into 2079
    };
    // Each case steps back from YYMMDD text. "800101" gives "791231", so the two-digit year wraps
    // from 80 down to 79.
    for (const Case& c : cases)
        EXPECT_EQ(PreviousCalendarDay(c.from), c.to) << c.from;
}

TEST(PreviousCalendarDay, AnImpossibleDateIsAConversionError)
{
    // The inputs are the empty string, five and seven characters, a non-digit, a leading space,
    // day 00, month 13, month 00, day 32, 31 April, 29 February in the non-leap year 01, and 30
    // February in the leap year 00.
    for (const char* text : {"", "99123", "9912311", "99-231", " 91231", "991200", "991301", "990001", "990132",
                             "990431", "010229", "000230"}) {
        try {
            PreviousCalendarDay(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const platform::EConvertError& e) {
            // The message quotes the input exactly as given, so the expected text is built from
            // it.
            EXPECT_EQ(e.message(), "'" + std::string(text) + "' は日付ではありません");
        }
    }
}

TEST(WorkDateOrder, YearsZeroToSeventyNineSortAfterTheEighties)
{
    // WorkDateOrder takes the YYMMDD number, so 101 is 000101 without its leading zeros.
    EXPECT_GT(WorkDateOrder(101), WorkDateOrder(991231)); // 1 Jan 00 after 31 Dec 99
    EXPECT_GT(WorkDateOrder(991231), WorkDateOrder(800101));
    EXPECT_GT(WorkDateOrder(791231), WorkDateOrder(101));
    EXPECT_EQ(WorkDateOrder(851010), 851010);
    // Years 00–79 gain 1000000, so 105 becomes 1000105 while 851010 stays as it is, and 00 sorts
    // after 99.
    EXPECT_EQ(WorkDateOrder(105), 1000105);
}

TEST(TakeDateParts, FillsEveryPartFromOneReading)
{
    // FixedClock derives the weekday from the date, so 13 December 2026 yields the Sunday
    // character.
    testing_support::FixedClock clock(2026, 12, 13, 7, 5, 9); // a Sunday
    shared::DatePartsRecord parts;
    shared::TakeDateParts(parts);
    EXPECT_EQ(parts.Year, "26");
    EXPECT_EQ(parts.Month, "12");
    EXPECT_EQ(parts.Day, "13");
    EXPECT_EQ(parts.Hour, "07");
    EXPECT_EQ(parts.Minute, "05");
    EXPECT_EQ(parts.Second, "09");
    EXPECT_EQ(parts.Weekday, "日");
    // TodayWorkDate joins Year, Month and Day into six characters.
    EXPECT_EQ(shared::TodayWorkDate(parts), "261213");

    clock.set(2000, 1, 1, 23, 59, 59); // a Saturday
    shared::TakeDateParts(parts);
    EXPECT_EQ(shared::TodayWorkDate(parts), "000101");
    EXPECT_EQ(parts.Weekday, "土");
}

TEST(TakeDateParts, ReadsTheClockOnce)
{
    // A clock that moves on at every reading: all parts still agree.
    int readings = 0;
    platform::setClockSource([&readings] {
        platform::LocalDateTime t;
        t.year = 1999;
        t.month = 12;
        t.day = 31;
        t.hour = 23;
        t.minute = 59;
        t.second = 59;
        t.dayOfWeek = 5;
        // The first call returns 1999-12-31 23:59:59 and every later call 2000-01-01 00:00:00, so
        // a second reading would make the parts disagree.
        if (readings++ > 0) {
            t.year = 2000;
            t.month = 1;
            t.day = 1;
            t.hour = t.minute = t.second = 0;
            t.dayOfWeek = 6;
        }
        return t;
    });
    shared::DatePartsRecord parts;
    shared::TakeDateParts(parts);
    // The default source is restored before the checks, so the lambda that captures the local
    // counter does not outlive it.
    platform::setClockSource({});
    EXPECT_EQ(readings, 1);
    // "991231" followed by 23, 59 and 59 shows that every part came from the first reading.
    EXPECT_EQ(shared::TodayWorkDate(parts) + parts.Hour + parts.Minute + parts.Second, "991231235959");
    EXPECT_EQ(parts.Weekday, "金");
}
