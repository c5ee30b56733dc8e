#include "checkrun/linesink.h"

namespace checkrun {

LineSink CollectLines(std::vector<std::string>& lines)
{
    return [&lines](std::initializer_list<std::string_view> parts) {
        std::string& line = lines.emplace_back();
        for (const std::string_view part : parts)
            line += part;
    };
}

LineSink LinesTo(platform::SafeTextWriter& file)
{
    return [&file](std::initializer_list<std::string_view> parts) { file.writeLine(parts); };
}

} // namespace checkrun
