#include "mainmenu/watchentry.h"

#include "shared/fields.h"
#include "shared/settings.h"

namespace mainmenu {

WatchEntryFields SplitWatchEntry(const std::string& line)
{
    WatchEntryFields f;
    for (int n = 1; n <= WatchTextFields; ++n)
        f.texts[n - 1] = shared::GetField(line, ",", static_cast<std::uint8_t>(n));
    f.wariai = shared::GetField(line, ",", 12) == shared::keys::wariai;
    f.highlow = shared::GetField(line, ",", 13) == shared::keys::highlow;
    return f;
}

std::string JoinWatchEntry(const WatchEntryFields& fields)
{
    std::string line;
    for (const std::string& text : fields.texts)
        line += text + ",";
    line += fields.wariai ? shared::keys::wariai : shared::keys::kingaku;
    line += ",";
    line += fields.highlow ? shared::keys::highlow : shared::keys::last;
    return line;
}

std::string SlotNumberText(std::int16_t index)
{
    return std::to_string(index + 1);
}

} // namespace mainmenu
