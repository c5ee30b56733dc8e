#pragma once
// Finding a watched code's row in a price file. No widgets.
#include "shared/fields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace checkrun {

// Bytes of a code that the row match compares.
inline constexpr std::size_t CodeLength = 4;

// A slot's code as the row collection compares it: the first four bytes of
// field 1 of its watch entry (a shorter field whole).
std::string SlotCode(const std::string& entry, const std::string& separator);

// A slot is unused when its four-byte code is "0000".
bool IsUnusedSlotCode(const std::string& code);

// A row matches when its code column, cut to four bytes, equals the code byte
// for byte: nothing trimmed, case counts. At most four bytes of the column are
// compared, in place. Inline: the price search calls it for every line.
inline bool RowMatches(std::string_view row, const std::string& code, const std::string& separator,
                       std::uint8_t codeColumn)
{
    const std::string_view column = shared::FieldView(row, separator, codeColumn).substr(0, CodeLength);
    if (column.size() != code.size())
        return false;
    for (std::size_t i = 0; i < column.size(); ++i)
        if (column[i] != code[i])
            return false;
    return true;
}

// The first matching line of the file, read from its first line with the
// price files' line rules; only that line is copied. The file is opened and
// closed once per call; when it cannot be opened or read, the layer's
// EInOutError names it.
std::optional<std::string> FirstMatchingRow(const std::string& fileName, const std::string& code,
                                            const std::string& separator, std::uint8_t codeColumn);

// The entry of a slot list, or the empty text past its end.
const std::string& EntryAt(const std::vector<std::string>& list, int index);

} // namespace checkrun
