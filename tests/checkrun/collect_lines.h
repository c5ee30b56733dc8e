#pragma once
// A line sink for tests: the lines of a result file joined from their parts.
#include "checkrun/linesink.h"

#include <string>
#include <vector>

namespace steps_test {

inline checkrun::LineSink CollectLines(std::vector<std::string>& lines)
{
    return [&lines](std::initializer_list<std::string_view> parts) {
        std::string& line = lines.emplace_back();
        for (const std::string_view part : parts)
            line += part;
    };
}

} // namespace steps_test
