/*
 * Checks that stepTime shifts a time of day by signed minutes, wrapping across midnight and
 * padding both fields to two digits, and that it throws EConvertError quoting the refused text.
 */
#include "displaysettings/timestep.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

using displaysettings::stepTime;

TEST(StepTime, MovesWithinTheDayAndWritesTwoDigits)
{
    // Loose input still counts: "7" reads as 07:00, so +1 gives "07:01", spaces are ignored, and
    // the seconds of "12:34:56" are dropped.
    struct Case {
        std::string time;
        std::int16_t minutes;
        std::string result;
    } cases[] = {
        {"23:59", 1, "00:00"},    {"00:00", -1, "23:59"}, {"23:30", 60, "00:30"},   {"00:00", 60, "01:00"},
        {"23:00", 60, "00:00"},   {"9:5", 1, "09:06"},    {"12:34:56", 1, "12:35"}, {"7", 1, "07:01"},
        {" 8: 15 ", -1, "08:14"}, {"10:00", -1, "09:59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stepTime(c.time, c.minutes), c.result) << c.time << " " << c.minutes;
}

TEST(StepTime, RefusesWhatIsNoTimeOfDayWithTheTextInTheMessage)
{
    for (const std::string time : {"", "24:00", "12:60", "12:00:60", "ab"}) {
        try {
            stepTime(time, 1);
            ADD_FAILURE() << "accepted '" << time << "'";
        } catch (const platform::EConvertError& e) {
            EXPECT_EQ(e.message(), "'" + time + "' は時刻ではありません");
        }
    }
}
