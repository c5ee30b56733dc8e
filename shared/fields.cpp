#include "shared/fields.h"

namespace shared {

std::pair<std::string, std::string> SplitFirst(const std::string& text, const std::string& separator)
{
    const std::size_t p = separator.empty() ? std::string::npos : text.find(separator[0]);
    if (p == std::string::npos)
        return {text, std::string()};
    return {text.substr(0, p), text.substr(p + 1)};
}

std::string GetField(const std::string& line, const std::string& separator, std::uint8_t n)
{
    return std::string(FieldView(line, separator, n));
}

std::string_view FieldView(std::string_view line, const std::string& separator, std::uint8_t n)
{
    if (n == 0 || separator.empty())
        return n == 1 ? line : std::string_view();
    // Same result as splitting n times, without copying the rest each time.
    std::size_t start = 0;
    for (unsigned i = 1; i < n; ++i) {
        const std::size_t p = line.find(separator[0], start);
        if (p == std::string_view::npos)
            return std::string_view();
        start = p + 1;
    }
    const std::size_t end = line.find(separator[0], start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

} // namespace shared
