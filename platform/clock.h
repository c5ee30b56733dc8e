#pragma once
// The clock, read once per call, through one replaceable function.
#include <functional>

namespace platform {

struct LocalDateTime {
    int year = 2000; // full year
    int month = 1;   // 1-12
    int day = 1;     // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 6; // 0 = Sunday .. 6 = Saturday
};

LocalDateTime currentDateTime();

using ClockSource = std::function<LocalDateTime()>;
// An empty source restores the system clock.
void setClockSource(ClockSource source);

} // namespace platform
