/*
 * Converts between a comma-separated watch-list line and its fields: eleven texts as views, and
 * two modes that count as set only on their exact keys.
 */
#include "mainmenu/watchentry.h"

#include "shared/fields.h"
#include "shared/settings.h"

namespace mainmenu {

WatchEntryFields SplitWatchEntry(std::string_view line)
{
    WatchEntryFields f;
    for (int n = 1; n <= WatchTextFields; ++n)
        f.texts[n - 1] = shared::FieldView(line, ",", static_cast<std::uint8_t>(n));
    f.wariai = shared::FieldView(line, ",", 12) == shared::keys::wariai;
    f.highlow = shared::FieldView(line, ",", 13) == shared::keys::highlow;
    return f;
}

std::string JoinWatchEntry(const WatchEntryFields& fields)
{
    const std::string& mode = fields.wariai ? shared::keys::wariai : shared::keys::kingaku;
    const std::string& judged = fields.highlow ? shared::keys::highlow : shared::keys::last;
    // There are eleven commas after the texts, plus the mode, one comma and the judged key, so
    // reserve is exact.
    std::size_t size = mode.size() + 1 + judged.size();
    for (const std::string_view text : fields.texts)
        size += text.size() + 1;
    std::string line;
    line.reserve(size);
    for (const std::string_view text : fields.texts)
        line.append(text).append(",");
    line.append(mode).append(",").append(judged);
    return line;
}

std::string SlotNumberText(std::int16_t index)
{
    // Index 0 shows "1".
    return std::to_string(index + 1);
}

} // namespace mainmenu
