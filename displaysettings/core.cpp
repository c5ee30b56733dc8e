// Free computations of trelview.
#include "displaysettings/core.h"

#include "shared/settings.h"

namespace displaysettings {

bool onceFromLine(const std::string& line)
{
    return line == ikkai;
}

const std::string& onceLine(bool once)
{
    return once ? ikkai : noikkai;
}

} // namespace displaysettings
