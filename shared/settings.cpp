/*
 * Converts display modes to and from their settings keys, and loads a watch list sized to
 * SlotCount.
 */
#include "shared/settings.h"

#include "platform/runtime.h"
#include "platform/textfile.h"

namespace shared {

DisplayMode DisplayModeFromKey(const std::string& key)
{
    if (key == keys::hyoji1)
        return DisplayMode::Always;
    if (key == keys::hyoji2)
        return DisplayMode::OnHit;
    // Any other key, keys::nohyoji included, reads as Never.
    return DisplayMode::Never;
}

const std::string& DisplayModeKey(DisplayMode mode)
{
    switch (mode) {
    case DisplayMode::Always: return keys::hyoji1;
    case DisplayMode::OnHit: return keys::hyoji2;
    case DisplayMode::Never: break;
    }
    return keys::nohyoji;
}

std::vector<std::string> LoadWatchList(const std::string& fileName, const std::string& fill)
{
    std::vector<std::string> list;
    if (platform::fileExists(fileName))
        list = platform::loadStringList(fileName, SlotCount);
    // resize pads a missing or short list with fill and drops entries past SlotCount, so the
    // result always has exactly SlotCount entries.
    list.resize(SlotCount, fill);
    return list;
}

} // namespace shared
