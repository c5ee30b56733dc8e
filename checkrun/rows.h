#pragma once
// Finding a watched code's row in a price file. No widgets.
#include "platform/textfile.h"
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
// for byte: nothing trimmed, case counts. The row is looked at as its bytes
// come, and judged as soon as the column's first four bytes are known, so a
// long row is judged by its start when the code column comes first. Once it
// has judged a row, the match is ready for the next. It keeps its own copies
// of the code and the separator, so it may outlive what it was made from.
class RowMatch {
public:
    RowMatch(std::string_view code, std::string_view separator, std::uint8_t codeColumn);
    platform::Wanted operator()(std::string_view piece, bool last);

private:
    platform::Wanted judge();
    std::string code_;
    std::string separator_; // one byte, or none: every byte is column 1
    std::uint8_t codeColumn_;
    unsigned toSkip_; // separators before the code column still to pass
    unsigned initialSkip_;
    char column_[CodeLength] = {};
    std::size_t columnSize_ = 0;
};

// The first matching line of the file, read from its first line with the
// price files' line rules; only that line is held whole. The file is opened and
// closed once per call; when it cannot be opened or read, the layer's
// EInOutError names it.
std::optional<std::string> FirstMatchingRow(const std::string& fileName, const std::string& code,
                                            const std::string& separator, std::uint8_t codeColumn);

// The entry of a slot list, or the empty text past its end.
const std::string& EntryAt(const std::vector<std::string>& list, int index);

} // namespace checkrun
