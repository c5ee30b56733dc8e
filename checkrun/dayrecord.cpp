/*
 * Builds the lines of the day record: the banner, the dated title and the column header, then one
 * line per slot in slot order. A slot whose watch-entry code begins with "0000" gets no line. A
 * used slot with an empty row in todayRows gets a not-found line naming its code; any other gets
 * its price row cut into columns by params and padded to fixed widths with PadField.
 * DayRecordLines expects a run that DayPreCheckPasses has already passed.
 */
#include "checkrun/dayrecord.h"

#include "checkrun/rows.h"
#include "platform/sjis.h"
#include "shared/fields.h"

namespace checkrun {

const std::string ResultBanner = "＜＜Vantrel＞＞";
const std::string DayColumnHeader = " 会社名　　　　  始値 　高値 　安値 　終値　前比 出来高";

std::string DayFileNameFor(const std::string& workDate)
{
    return "td" + workDate + ".txt";
}

std::string DayTitle(const std::string& workDate)
{
    return "持株データ（" + workDate + "）";
}

std::string PadField(std::string_view text, std::string_view mode, std::uint8_t width)
{
    // kept is the longest run of whole characters within width bytes, so fill never wraps: "1234"
    // at width 7 keeps 4 bytes and fills 3, and "12345678" keeps 7 and fills 0.
    const std::string_view kept = text.substr(0, platform::sjis::wholeCharacterBytes(text, width));
    const std::size_t fill = width - kept.size();
    std::string out;
    out.reserve(width);
    // Only "mae" puts the fill first (right-aligned); "ato", or any other mode, puts it after the
    // text.
    if (mode == "mae")
        out.append(fill, ' ');
    out += kept;
    if (mode != "mae")
        out.append(fill, ' ');
    return out;
}

std::string DayDataLine(std::string_view row, const shared::PriceFileParams& p)
{
    auto column = [&](int n) { return shared::FieldView(row, p.FieldSep, static_cast<std::uint8_t>(n)); };
    const std::string_view name = shared::StripNameQuotes(column(p.NameColumn));
    // The widths 14 + 4 × 7 + 6 + 7 add up to the 55 bytes of DayColumnHeader; the name is
    // stripped of its quotes first so they take no column bytes.
    return PadField(name, "ato", 14) + PadField(column(p.OpenColumn), "mae", 7) +
           PadField(column(p.HighColumn), "mae", 7) + PadField(column(p.LowColumn), "mae", 7) +
           PadField(column(p.CloseColumn), "mae", 7) + PadField(column(p.ChangeColumn), "mae", 6) +
           PadField(column(p.VolumeColumn), "mae", 7);
}

void DayNotFoundLine(const LineSink& out, std::string_view code)
{
    out({"証券コード ", code, "  ***本日のデータに記録が存在しません***"});
}

bool SkippedInDayRecord(std::string_view code)
{
    // A code shorter than four bytes compares whole, so "000" is not skipped.
    return code.substr(0, 4) == "0000";
}

bool DayPreCheckPasses(const std::vector<std::string>& todayRows, const std::string& emptySlotLine, int slotCount)
{
    // EntryAt yields the empty text past the list's end, so slots beyond todayRows compare as
    // empty rows.
    for (int i = 0; i < slotCount; ++i)
        if (EntryAt(todayRows, i) != emptySlotLine)
            return true;
    return false;
}

void DayRecordLines(const LineSink& out, const std::string& workDate, const std::vector<std::string>& watchList,
                    const std::vector<std::string>& todayRows, const shared::PriceFileParams& params, int slotCount)
{
    out({ResultBanner});
    out({DayTitle(workDate)});
    out({DayColumnHeader});
    for (int i = 0; i < slotCount; ++i) {
        // EntryAt keeps an index past the watch list's end from reading out of range.
        const std::string_view code = shared::FieldView(EntryAt(watchList, i), params.FieldSep, 1);
        if (SkippedInDayRecord(code))
            continue;
        const std::string& row = EntryAt(todayRows, i);
        // An empty row means no row was collected for this used slot.
        if (row.empty())
            DayNotFoundLine(out, code);
        else
            out({DayDataLine(row, params)});
    }
}

} // namespace checkrun
