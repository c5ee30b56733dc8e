#pragma once
// The daily price files of the two data sources: names and columns.
#include <cstdint>
#include <string>
#include <string_view>

namespace shared {

constexpr int PriceSearchDays = 20;

struct PriceFileParams {
    std::string FieldSep = ",";
    std::string FilePrefix;  // "kb" or "W"
    std::string FilePrefix2; // "" or "N"
    std::string FileExt;     // ".dat" or ""
    std::uint8_t CodeColumn = 0;
    std::uint8_t NameColumn = 0;
    int OpenColumn = 0;
    int HighColumn = 0;
    int LowColumn = 0;
    int CloseColumn = 0;
    int ChangeColumn = 0;
    int VolumeColumn = 0;
};

// The board source ("kabboard") or the Nifty source ("kabukatu").
PriceFileParams BoardSourceParams();
PriceFileParams NiftySourceParams();
// Line 1 of kankyof.dat: exactly "kabboard" selects the board source, any
// other text the Nifty source.
PriceFileParams ParamsForSource(const std::string& dataSourceLine);

// prefix + yymmdd + extension.
std::string PriceFileName(const std::string& prefix, const std::string& workDate, const std::string& ext);

// The company name in a name column, as the day record shows it: the text
// between the first and the second double quote; a lone quote gives all after
// it; without a quote the column is taken whole. The company-name lookup has
// a rule of its own (mainmenu::NameBetweenQuotes): there a column without a
// quote gives an empty name.
std::string_view StripNameQuotes(std::string_view column);

} // namespace shared
