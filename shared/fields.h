#pragma once
// Cutting comma-separated lines into fields. Bytes only; quotes are not special.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace shared {

// Head and rest of a text split at the first separator byte.
std::pair<std::string, std::string> SplitFirst(const std::string& text, const std::string& separator);

// The n-th field (from 1); empty for n = 0 and beyond the last field.
std::string GetField(const std::string& line, const std::string& separator, std::uint8_t n);
// The same field as a view into the line, for reading a column in place.
std::string_view FieldView(std::string_view line, const std::string& separator, std::uint8_t n);

} // namespace shared
