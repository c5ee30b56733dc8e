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

DisplayMode displayModeFromLine(const std::string& line)
{
    if (line == shared::keys::hyoji1)
        return DisplayMode::Always;
    if (line == shared::keys::hyoji2)
        return DisplayMode::OnHit;
    return DisplayMode::Never;
}

const std::string& displayModeLine(DisplayMode mode)
{
    switch (mode) {
    case DisplayMode::Always:
        return shared::keys::hyoji1;
    case DisplayMode::OnHit:
        return shared::keys::hyoji2;
    case DisplayMode::Never:
        break;
    }
    return shared::keys::nohyoji;
}

} // namespace displaysettings
