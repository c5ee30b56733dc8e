#include "platform/clock.h"

#include <ctime>

namespace platform {

namespace {

ClockSource& source()
{
    static ClockSource s;
    return s;
}

// localtime_r over time(), so a faked clock (libfaketime) is seen.
LocalDateTime systemClock()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    LocalDateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec; // a leap second reads as :59
    t.dayOfWeek = tm.tm_wday;
    return t;
}

} // namespace

LocalDateTime currentDateTime()
{
    const ClockSource& s = source();
    return s ? s() : systemClock();
}

void setClockSource(ClockSource s)
{
    source() = std::move(s);
}

} // namespace platform
