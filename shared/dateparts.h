#pragma once
// The clock as two-digit texts, and the six-character date yymmdd.
#include <string>

namespace shared {

struct DatePartsRecord {
    std::string Day;   // "01".."31"
    std::string Month; // "01".."12"
    std::string Year;  // "00".."99"
    std::string Second;
    std::string Minute;
    std::string Hour;    // 24-hour clock
    std::string Weekday; // "日".."土"
};

// The last two digits of a number, a leading zero before one digit:
// 2026 -> "26", 7 -> "07".
std::string TwoDigits(int value);

// Fills the record from one reading of the clock.
void TakeDateParts(DatePartsRecord& parts);

// yymmdd of a record: Year + Month + Day.
std::string TodayWorkDate(const DatePartsRecord& parts);

// Order value of a yymmdd number: below 800000 counts as plus 1000000, so
// years 00-79 sort after 80-99.
long WorkDateOrder(long yymmdd);

// The calendar day before a yymmdd date (years 00-79 are 2000-2079, 80-99 are
// 1980-1999), the check run's step. A text that is no such date raises
// EConvertError "'%s' は日付ではありません". The company-name lookup steps by
// another rule (mainmenu::PreviousDayNumbers: day 1 goes to day 31 of any
// month), so the two stay apart.
std::string PreviousCalendarDay(const std::string& workDate);

} // namespace shared
