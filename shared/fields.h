#pragma once
// Cutting comma-separated lines into fields. Bytes only; quotes are not special.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace shared {

// Head and rest of a text split at the first separator byte.
std::pair<std::string, std::string> SplitFirst(const std::string& text, const std::string& separator);

// The n-th field (from 1); empty for n = 0 and beyond the last field.
std::string GetField(const std::string& line, const std::string& separator, std::uint8_t n);
namespace detail {

// The price search looks up a column in every line of a price file, so the
// separators are found eight bytes at a time: each byte of the result has its
// high bit set exactly where the word holds the separator.
inline std::uint64_t separatorBytes(const char* p, char separator)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const std::uint64_t t = word ^ (0x0101010101010101ULL * static_cast<unsigned char>(separator));
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((t & low7) + low7) | t | low7);
}

} // namespace detail

// The same field as GetField, as a view into the line, for reading a column
// in place.
inline std::string_view FieldView(std::string_view line, const std::string& separator, std::uint8_t n)
{
    if (n == 0 || separator.empty())
        return n == 1 ? line : std::string_view();
    const char sep = separator[0];
    const char* p = line.data();
    const char* const end = p + line.size();
    constexpr bool words = std::endian::native == std::endian::little;

    // Past n - 1 separators.
    unsigned skip = n - 1u;
    while (words && skip > 0 && end - p >= 8) {
        std::uint64_t found = detail::separatorBytes(p, sep);
        // One bit per separator byte, summed into the top byte.
        const auto count = static_cast<unsigned>(((found >> 7) * 0x0101010101010101ULL) >> 56);
        if (count < skip) {
            skip -= count;
            p += 8;
            continue;
        }
        for (; skip > 1; --skip)
            found &= found - 1; // passes the lowest
        p += std::countr_zero(found) / 8 + 1;
        skip = 0;
    }
    for (; skip > 0; --skip) {
        while (p != end && *p != sep)
            ++p;
        if (p == end)
            return std::string_view();
        ++p;
    }

    // Up to the next separator or the end of the line.
    const char* const start = p;
    while (words && end - p >= 8) {
        if (const std::uint64_t found = detail::separatorBytes(p, sep))
            return std::string_view(start, static_cast<std::size_t>(p - start) + std::countr_zero(found) / 8);
        p += 8;
    }
    while (p != end && *p != sep)
        ++p;
    return std::string_view(start, static_cast<std::size_t>(p - start));
}

} // namespace shared
