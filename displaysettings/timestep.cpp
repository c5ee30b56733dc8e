/*
 * Turns the time text into minutes since midnight, adds the step, wraps the sum back into the day
 * and formats it as hours and minutes.
 */
#include "displaysettings/timestep.h"

#include "platform/runtime.h"
#include "shared/dateparts.h"

namespace displaysettings {

namespace {

constexpr std::int16_t MinutesPerDay = 1440;

} // namespace

std::string stepTime(const std::string& time, std::int16_t minutes)
{
    const platform::TimeOfDay t = platform::strToTime(time);
    auto v = static_cast<std::int16_t>(t.hour * 60 + t.minute + minutes);
    if (v >= MinutesPerDay)
        v = static_cast<std::int16_t>(v - MinutesPerDay);
    if (v < 0)
        v = static_cast<std::int16_t>(v + MinutesPerDay);
    // For example, 23:59 plus 1 gives 1440, which wraps to 0 and comes out as 00:00.
    return shared::TwoDigits(v / 60) + ":" + shared::TwoDigits(v % 60);
}

} // namespace displaysettings
