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

RowMatch::RowMatch(std::string_view code, std::string_view separator, std::uint8_t codeColumn)
    : code_(code), separator_(separator), codeColumn_(codeColumn), toSkip_(codeColumn == 0 ? 0u : codeColumn - 1u)
{
    // Column 0 is empty, and without a separator only column 1 is there.
    if (codeColumn == 0 || (separator.empty() && codeColumn > 1))
        toSkip_ = UINT_MAX;
    initialSkip_ = toSkip_;
}

// The verdict on this row; the match then starts afresh for the next one.
platform::Wanted RowMatch::judge()
{
    const bool match = std::string_view(column_, columnSize_) == code_;
    columnSize_ = 0;
    toSkip_ = initialSkip_;
    return match ? platform::Wanted::Yes : platform::Wanted::No;
}

platform::Wanted RowMatch::operator()(std::string_view piece, bool last)
{
    // A whole row seen at once, as nearly every row is: its column found
    // eight bytes at a time.
    if (last && columnSize_ == 0 && toSkip_ == initialSkip_) {
        const std::string_view column = shared::FieldView(piece, separator_, codeColumn_).substr(0, CodeLength);
        return column == code_ ? platform::Wanted::Yes : platform::Wanted::No;
    }
    for (const char c : piece) {
        if (toSkip_ == UINT_MAX)
            return judge(); // the column is empty, however long the row
        const bool separator = !separator_.empty() && c == separator_[0];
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
    RowMatch match(code, separator, codeColumn);
    const platform::LineLook look = std::ref(match);
    while (!reader.eof()) {
        if (std::optional<std::string> row = reader.readLineIf(look))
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
