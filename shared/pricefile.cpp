/*
 * Gives the column layout and file-name parts of each price source, picks one from the source
 * line, and trims quotes from name columns.
 */
#include "shared/pricefile.h"

#include "shared/settings.h"

namespace shared {

PriceFileParams BoardSourceParams()
{
    PriceFileParams p;
    p.FilePrefix = "kb";
    p.FileExt = ".dat";
    p.CodeColumn = 7;
    p.NameColumn = 8;
    p.OpenColumn = 9;
    p.HighColumn = 10;
    p.LowColumn = 11;
    p.CloseColumn = 12;
    p.ChangeColumn = 13;
    p.VolumeColumn = 14;
    return p;
}

// FileExt stays empty, so the name is prefix plus date alone: "W" + "260105" gives "W260105".
PriceFileParams NiftySourceParams()
{
    PriceFileParams p;
    p.FilePrefix = "W";
    p.FilePrefix2 = "N";
    p.CodeColumn = 10;
    p.NameColumn = 1;
    p.OpenColumn = 2;
    p.HighColumn = 3;
    p.LowColumn = 4;
    p.CloseColumn = 5;
    p.ChangeColumn = 6;
    p.VolumeColumn = 7;
    return p;
}

PriceFileParams ParamsForSource(const std::string& dataSourceLine)
{
    // The comparison is exact, so "kabboard " with a trailing space selects the Nifty source.
    return dataSourceLine == keys::kabboard ? BoardSourceParams() : NiftySourceParams();
}

std::string PriceFileName(const std::string& prefix, const std::string& workDate, const std::string& ext)
{
    return prefix + workDate + ext;
}

std::string_view StripNameQuotes(std::string_view column)
{
    const std::size_t first = column.find('"');
    if (first == std::string_view::npos)
        return column;
    const std::size_t second = column.find('"', first + 1);
    // For x"ABC"y the result is ABC; for a lone quote, as in "ABC, everything after it, ABC.
    return column.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
}

} // namespace shared
