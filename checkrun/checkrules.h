#pragma once
// The six checks of a watched security and the check result ck<yymmdd>.txt.
// No widgets.
#include "checkrun/linesink.h"
#include "shared/pricefile.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace checkrun {

enum Check {
    PriceAboveUpper,
    PriceBelowLower,
    ChangeAboveUpper,
    ChangeBelowLower,
    VolumeAboveUpper,
    VolumeBelowLower,
    CheckCount
};

using CheckHits = std::array<bool, CheckCount>;
bool AnyHit(const CheckHits& hits);

// Judges one watch entry against its price row and, when some check hit,
// writes the result block to block: asterisks, name line, three lines per hit
// check. A check whose operand does not convert (or whose limit cannot be
// computed) is off, silently.
CheckHits JudgeSlot(std::string_view entry, std::string_view row, const shared::PriceFileParams& params,
                    const LineSink& block);

std::string CheckFileNameFor(const std::string& workDate);
std::string CheckTitle(const std::string& workDate);
extern const std::string NoHitLine;

// False when every row is empty (no code was found in the price file).
bool CheckPreCheckPasses(const std::vector<std::string>& todayRows, int slotCount);

// Every line of the file, banner first; true when some security hit.
bool CheckResultLines(const LineSink& out, const std::string& workDate, const std::vector<std::string>& watchList,
                      const std::vector<std::string>& todayRows, const shared::PriceFileParams& params, int slotCount);

} // namespace checkrun
