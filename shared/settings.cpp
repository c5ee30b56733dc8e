#include "shared/settings.h"

#include "platform/runtime.h"
#include "platform/textfile.h"

namespace shared {

std::vector<std::string> LoadWatchList(const std::string& fileName, const std::string& fill)
{
    std::vector<std::string> list;
    if (platform::fileExists(fileName))
        list = platform::loadStringList(fileName);
    list.resize(SlotCount, fill);
    return list;
}

} // namespace shared
