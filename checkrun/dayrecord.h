#pragma once
// The day record td<yymmdd>.txt: its name and lines. No widgets.
#include "checkrun/linesink.h"
#include "shared/pricefile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace checkrun {

// First line of both result files.
extern const std::string ResultBanner;
// The 55-byte column header; each label ends where its column ends.
extern const std::string DayColumnHeader;

std::string DayFileNameFor(const std::string& workDate);
std::string DayTitle(const std::string& workDate);

// Brings a text to exactly width bytes: shorter ones are filled with spaces,
// before the text for "mae", after it otherwise. Only whole characters are
// kept: a double-byte character that would not fit whole, or a lead byte
// without its second byte, is left out and its place filled like a shorter
// text, so no column ever ends in half a character.
std::string PadField(std::string_view text, std::string_view mode, std::uint8_t width);

// The 55-byte data line of a price row: name 14, open/high/low/close 7,
// change 6, volume 7.
std::string DayDataLine(std::string_view row, const shared::PriceFileParams& params);
// The line of a used slot without a row; code is the whole field 1.
void DayNotFoundLine(const LineSink& out, std::string_view code);

// Codes that begin with "0000" are unused slots: the row collection stores
// no row for them, so the record gives them no line either.
bool SkippedInDayRecord(std::string_view code);

// True when some row differs from the unused-slot line.
bool DayPreCheckPasses(const std::vector<std::string>& todayRows, const std::string& emptySlotLine, int slotCount);

// Every line of the file, banner first, for a pre-checked run.
void DayRecordLines(const LineSink& out, const std::string& workDate, const std::vector<std::string>& watchList,
                    const std::vector<std::string>& todayRows, const shared::PriceFileParams& params, int slotCount);

} // namespace checkrun
