#pragma once
// The keys of trelview.dat: five lines, from-time, until-time, the once flag
// and the display modes of the day record and of the check result.
#include "shared/settings.h"

#include <string>

namespace displaysettings {

inline const std::string ikkai = "ikkai";
inline const std::string noikkai = "noikkai";

using DisplayMode = shared::DisplayMode;

// Keys are compared exactly, case and blanks included; any other line, an
// empty one too, selects the remaining choice.
bool onceFromLine(const std::string& line);
const std::string& onceLine(bool once);

} // namespace displaysettings
