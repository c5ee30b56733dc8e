#pragma once
// The six checks of a watched security and the check result ck<yymmdd>.txt.
// No widgets.
#include "shared/pricefile.h"

#include <array>
#include <string>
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

struct SlotJudgement {
    std::array<bool, CheckCount> hit{};
    // The result block: asterisks, name line, three lines per hit check.
    // Empty when nothing hit.
    std::vector<std::string> block;
    bool anyHit() const;
};

// Judges one watch entry against its price row. A check whose operand does
// not convert (or whose limit cannot be computed) is off, silently.
SlotJudgement JudgeSlot(const std::string& entry, const std::string& row, const shared::PriceFileParams& params);

std::string CheckFileNameFor(const std::string& workDate);
std::string CheckTitle(const std::string& workDate);
// Field 1 of the entry followed by the 40-byte no-record text.
std::string NoRecordLine(const std::string& code);
extern const std::string NoHitLine;

// False when every row is empty (no code was found in the price file).
bool CheckPreCheckPasses(const std::vector<std::string>& todayRows, int slotCount);

struct CheckResult {
    std::vector<std::string> lines; // banner first
    bool anyHit = false;
};
CheckResult CheckResultLines(const std::string& workDate, const std::vector<std::string>& watchList,
                             const std::vector<std::string>& todayRows, const shared::PriceFileParams& params,
                             int slotCount);

} // namespace checkrun
