/*
 * Turns one reading of the clock into two-digit texts, and steps a yymmdd date back one calendar
 * day. TakeDateParts reads platform::currentDateTime once, so all fields come from the same
 * instant.
 */
#include "shared/dateparts.h"

#include "platform/clock.h"
#include "platform/errors.h"

namespace shared {

namespace {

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

std::string TwoDigits(int value)
{
    // value % 100 keeps the last two digits: 2026 gives "26", and 7 gives "7", which is padded to
    // "07".
    const std::string digits = std::to_string(value % 100);
    return digits.size() < 2 ? "0" + digits : digits;
}

void TakeDateParts(DatePartsRecord& parts)
{
    static const char* const weekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
    const platform::LocalDateTime now = platform::currentDateTime();
    parts.Day = TwoDigits(now.day);
    parts.Month = TwoDigits(now.month);
    parts.Year = TwoDigits(now.year);
    parts.Second = TwoDigits(now.second);
    parts.Minute = TwoDigits(now.minute);
    parts.Hour = TwoDigits(now.hour);
    // The double modulo keeps the index within 0..6 even when dayOfWeek is negative or 7 or more,
    // and 0 picks "日".
    parts.Weekday = weekdays[((now.dayOfWeek % 7) + 7) % 7];
}

std::string TodayWorkDate(const DatePartsRecord& parts)
{
    return parts.Year + parts.Month + parts.Day;
}

long WorkDateOrder(long yymmdd)
{
    // 251231 becomes 1251231, while 991231 stays as it is, so a 2025 date orders after a 1999 one.
    return yymmdd < 800000 ? yymmdd + 1000000 : yymmdd;
}

std::string PreviousCalendarDay(const std::string& workDate)
{
    auto twoDigits = [&workDate](std::size_t at) { return (workDate[at] - '0') * 10 + (workDate[at + 1] - '0'); };
    bool digits = workDate.size() == 6;
    for (std::size_t i = 0; digits && i < workDate.size(); ++i)
        digits = workDate[i] >= '0' && workDate[i] <= '9';
    // A text that is not six digits leaves month at 0, so the range check below throws for it.
    const int yy = digits ? twoDigits(0) : 0;
    // yy 79 is read as 2079, and yy 80 as 1980.
    int year = yy < 80 ? 2000 + yy : 1900 + yy;
    int month = digits ? twoDigits(2) : 0;
    int day = digits ? twoDigits(4) : 0;
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        throw platform::EConvertError(platform::quotedMessage(workDate, " は日付ではありません"));
    // "010301" is in 2001, which is not a leap year, so it steps back to "010228"; "000301" is in
    // 2000, which is divisible by 400, so it gives "000229".
    if (--day < 1) {
        if (--month < 1) {
            month = 12;
            --year;
        }
        day = daysInMonth(year, month);
    }
    return TwoDigits(year) + TwoDigits(month) + TwoDigits(day);
}

} // namespace shared
