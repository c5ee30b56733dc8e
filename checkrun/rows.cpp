#include "checkrun/rows.h"

#include "platform/textfile.h"
#include "shared/fields.h"

#include <climits>
#include <functional>

namespace checkrun {

std::string SlotCode(const std::string& entry, const std::string& separator)
{
    return std::string(shared::FieldView(entry, separator, 1).substr(0, CodeLength));
}

bool IsUnusedSlotCode(const std::string& code)
{
    return code == "0000";
}

RowMatch::RowMatch(std::string_view code, const std::string& separator, std::uint8_t codeColumn)
    : code_(code), separator_(separator.empty() ? '\0' : separator[0]), noSeparator_(separator.empty()),
      toSkip_(codeColumn == 0 ? 0u : codeColumn - 1u)
{
    // Column 0 is empty, and without a separator only column 1 is there.
    if (codeColumn == 0 || (noSeparator_ && codeColumn > 1))
        toSkip_ = UINT_MAX;
}

platform::Wanted RowMatch::judge() const
{
    return std::string_view(column_, columnSize_) == code_ ? platform::Wanted::Yes : platform::Wanted::No;
}

platform::Wanted RowMatch::operator()(std::string_view piece, bool last)
{
    for (const char c : piece) {
        if (toSkip_ == UINT_MAX)
            return judge(); // the column is empty, however long the row
        const bool separator = !noSeparator_ && c == separator_;
        if (toSkip_ > 0) {
            toSkip_ -= separator ? 1 : 0;
            continue;
        }
        if (separator)
            return judge();
        column_[columnSize_++] = c;
        if (columnSize_ == CodeLength)
            return judge();
    }
    return last ? judge() : platform::Wanted::Maybe;
}

std::optional<std::string> FirstMatchingRow(const std::string& fileName, const std::string& code,
                                            const std::string& separator, std::uint8_t codeColumn)
{
    platform::TextReader reader(fileName);
    while (!reader.eof()) {
        RowMatch match(code, separator, codeColumn);
        if (std::optional<std::string> row = reader.readLineIf(std::ref(match)))
            return row;
    }
    reader.close();
    return std::nullopt;
}

const std::string& EntryAt(const std::vector<std::string>& list, int index)
{
    static const std::string none;
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : none;
}

} // namespace checkrun
