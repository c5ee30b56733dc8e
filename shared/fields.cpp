/*
 * Splits a line at a separator byte, or copies out one field found by FieldView.
 */
#include "shared/fields.h"

namespace shared {

std::pair<std::string, std::string> SplitFirst(const std::string& text, const std::string& separator)
{
    // Only the first byte of the separator counts; an empty separator gives the whole text and an
    // empty rest.
    const std::size_t p = separator.empty() ? std::string::npos : text.find(separator[0]);
    if (p == std::string::npos)
        return {text, std::string()};
    return {text.substr(0, p), text.substr(p + 1)};
}

std::string GetField(const std::string& line, const std::string& separator, std::uint8_t n)
{
    return std::string(FieldView(line, separator, n));
}

} // namespace shared
