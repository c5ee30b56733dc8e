/*
 * Builds the price-file names to try, counting back by day numbers alone, and picks the first one
 * that exists. It then scans that file row by row for the code and returns the company name
 * between quotes. NameForEdit strips CR and LF before the name reaches the edit.
 */
#include "mainmenu/lookup.h"

#include "platform/runtime.h"
#include "platform/textfile.h"
#include "shared/dateparts.h"
#include "shared/fields.h"
#include "shared/pricefile.h"

namespace mainmenu {

namespace {

// Non-digits are skipped: "0a5" gives 5, and an empty text gives 0.
int number(const std::string& twoDigits)
{
    int value = 0;
    for (const char c : twoDigits)
        if (c >= '0' && c <= '9')
            value = value * 10 + (c - '0');
    return value;
}

} // namespace

DayNumbers PreviousDayNumbers(const DayNumbers& date)
{
    int year = number(date.Year);
    int month = number(date.Month);
    // Example: "00", "01", "01" gives day 0, so day 31, then month 12 and year 99: "99", "12",
    // "31". From March 1 it gives February 31.
    int day = number(date.Day) - 1;
    if (day < 1) {
        day = 31;
        if (--month < 1) {
            month = 12;
            if (--year < 0)
                year = 99;
        }
    }
    return {shared::TwoDigits(year), shared::TwoDigits(month), shared::TwoDigits(day)};
}

std::vector<std::string> LookupFileNames(const std::string& prefix, const std::string& ext, DayNumbers today)
{
    std::vector<std::string> names;
    for (int i = 0; i < shared::PriceSearchDays; ++i) {
        if (i > 0)
            today = PreviousDayNumbers(today);
        // The date part is the three two-digit texts joined, yymmdd.
        names.push_back(shared::PriceFileName(prefix, today.Year + today.Month + today.Day, ext));
    }
    return names;
}

std::string FirstExistingFile(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        if (platform::fileExists(name))
            return name;
    return std::string();
}

std::string NameBetweenQuotes(const std::string& column, const std::string& quote)
{
    // With quote ", the column x"ABC"y leaves ABC"y here, and the next split gives ABC.
    const std::string rest = shared::SplitFirst(column, quote).second;
    return shared::SplitFirst(rest, quote).first;
}

std::string ScanCompanyName(const std::string& fileName, const std::string& code, const std::string& separator,
                            const std::string& quote, std::uint8_t codeColumn, std::uint8_t nameColumn)
{
    platform::TextReader reader(fileName);
    while (!reader.eof()) {
        const std::string_view line = reader.readLineView();
        // The whole column is compared, so code 12 does not match 123. The first matching row
        // wins.
        if (shared::FieldView(line, separator, codeColumn) == code)
            return NameBetweenQuotes(std::string(shared::FieldView(line, separator, nameColumn)), quote);
    }
    return FileEnd;
}

std::string NameForEdit(const std::string& name)
{
    std::string out;
    for (const char c : name)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

} // namespace mainmenu
