#pragma once
// The company-name lookup without widgets: the price-file names it tries and
// the scan of one price file. The return to the start folder afterwards is
// platform::ReturnToFolder.
#include <cstdint>
#include <string>
#include <vector>

namespace mainmenu {

// What a scan returns when no row has the code.
inline const std::string FileEnd = "file end";
// Interim texts of the name edit while a lookup reads.
inline const std::string NowSearching = "now searching";
inline const std::string SearchingNextFile = "searching nextfile";

// A date as the lookup counts it: two-digit year, month and day.
struct DayNumbers {
    std::string Year;
    std::string Month;
    std::string Day;
};

// One day back by day numbers, without a calendar: day 1 goes to day 31 of
// the month before, month 1 to month 12 of the year before, year 00 to 99.
DayNumbers PreviousDayNumbers(const DayNumbers& date);

// The PriceSearchDays names prefix + yymmdd + ext, today's first.
std::vector<std::string> LookupFileNames(const std::string& prefix, const std::string& ext, DayNumbers today);

// The first of the names that exists in the current folder, or empty.
std::string FirstExistingFile(const std::vector<std::string>& names);

// The text between the first and the second quote; empty without a quote,
// all after it with only one.
std::string NameBetweenQuotes(const std::string& column, const std::string& quote);

// The name of the first row whose whole code column equals code, or FileEnd.
// Read errors raise EInOutError.
std::string ScanCompanyName(const std::string& fileName, const std::string& code, const std::string& separator,
                            const std::string& quote, std::uint8_t codeColumn, std::uint8_t nameColumn);

// The source and price folder a cached price file was found for: when either
// differs at a later lookup, the cached name no longer applies.
struct LookupOrigin {
    bool nifty = false;
    std::string dataDir;
    bool operator==(const LookupOrigin&) const = default;
};

// The name as the lookup puts it into the name edit: without CR and LF, which
// a price-file line may hold but would split the slot's line when saved.
std::string NameForEdit(const std::string& name);

} // namespace mainmenu
