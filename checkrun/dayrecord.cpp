#include "checkrun/dayrecord.h"

#include "checkrun/rows.h"
#include "platform/sjis.h"
#include "shared/fields.h"

namespace checkrun {

const std::string ResultBanner = "＜＜Vantrel＞＞";
const std::string DayColumnHeader = " 会社名　　　　  始値 　高値 　安値 　終値　前比 出来高";

namespace {

// Length of the longest prefix of whole characters that fits in width bytes.
std::size_t wholeCharPrefix(const std::string& text, std::size_t width)
{
    std::size_t i = 0;
    while (i < width) {
        const std::size_t len =
            platform::sjis::isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (i + len > width)
            break;
        i += len;
    }
    return i;
}

std::string column(const std::string& row, const shared::PriceFileParams& p, int n)
{
    return shared::GetField(row, p.FieldSep, static_cast<std::uint8_t>(n));
}

} // namespace

std::string DayFileNameFor(const std::string& workDate)
{
    return "td" + workDate + ".txt";
}

std::string DayTitle(const std::string& workDate)
{
    return "持株データ（" + workDate + "）";
}

std::string PadField(const std::string& text, const std::string& mode, std::uint8_t width)
{
    std::string kept = text.size() > width ? text.substr(0, wholeCharPrefix(text, width)) : text;
    const std::string fill(width - kept.size(), ' ');
    return mode == "mae" ? fill + kept : kept + fill;
}

std::string DayDataLine(const std::string& row, const shared::PriceFileParams& p)
{
    const std::string name = shared::StripNameQuotes(shared::GetField(row, p.FieldSep, p.NameColumn));
    return PadField(name, "ato", 14) + PadField(column(row, p, p.OpenColumn), "mae", 7) +
           PadField(column(row, p, p.HighColumn), "mae", 7) + PadField(column(row, p, p.LowColumn), "mae", 7) +
           PadField(column(row, p, p.CloseColumn), "mae", 7) + PadField(column(row, p, p.ChangeColumn), "mae", 6) +
           PadField(column(row, p, p.VolumeColumn), "mae", 7);
}

std::string DayNotFoundLine(const std::string& code)
{
    return "証券コード " + code + "  ***本日のデータに記録が存在しません***";
}

bool SkippedInDayRecord(const std::string& code)
{
    return code.compare(0, 4, "0000") == 0;
}

bool DayPreCheckPasses(const std::vector<std::string>& todayRows, const std::string& emptySlotLine, int slotCount)
{
    for (int i = 0; i < slotCount; ++i)
        if (EntryAt(todayRows, i) != emptySlotLine)
            return true;
    return false;
}

std::vector<std::string> DayRecordLines(const std::string& workDate, const std::vector<std::string>& watchList,
                                        const std::vector<std::string>& todayRows,
                                        const shared::PriceFileParams& params, int slotCount)
{
    std::vector<std::string> lines{ResultBanner, DayTitle(workDate), DayColumnHeader};
    for (int i = 0; i < slotCount; ++i) {
        const std::string code = shared::GetField(EntryAt(watchList, i), params.FieldSep, 1);
        if (SkippedInDayRecord(code))
            continue;
        const std::string& row = EntryAt(todayRows, i);
        lines.push_back(row.empty() ? DayNotFoundLine(code) : DayDataLine(row, params));
    }
    return lines;
}

} // namespace checkrun
