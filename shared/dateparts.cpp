#include "shared/dateparts.h"

#include "platform/clock.h"

#include <cstdio>

namespace shared {

namespace {

std::string twoDigits(int value)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", value % 100);
    return buf;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

} // namespace

void TakeDateParts(DatePartsRecord& parts)
{
    static const char* const weekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
    const platform::LocalDateTime now = platform::currentDateTime();
    parts.Day = twoDigits(now.day);
    parts.Month = twoDigits(now.month);
    parts.Year = twoDigits(now.year);
    parts.Second = twoDigits(now.second);
    parts.Minute = twoDigits(now.minute);
    parts.Hour = twoDigits(now.hour);
    parts.Weekday = weekdays[((now.dayOfWeek % 7) + 7) % 7];
}

std::string TodayWorkDate(const DatePartsRecord& parts)
{
    return parts.Year + parts.Month + parts.Day;
}

long WorkDateOrder(long yymmdd)
{
    return yymmdd < 800000 ? yymmdd + 1000000 : yymmdd;
}

std::string PreviousCalendarDay(const std::string& workDate)
{
    const int yy = std::stoi(workDate.substr(0, 2));
    int year = yy < 80 ? 2000 + yy : 1900 + yy;
    int month = std::stoi(workDate.substr(2, 2));
    int day = std::stoi(workDate.substr(4, 2)) - 1;
    if (day < 1) {
        if (--month < 1) {
            month = 12;
            --year;
        }
        day = daysInMonth(year, month);
    }
    return twoDigits(year) + twoDigits(month) + twoDigits(day);
}

} // namespace shared
