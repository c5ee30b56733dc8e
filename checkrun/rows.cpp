#include "checkrun/rows.h"

#include "platform/textfile.h"
#include "shared/fields.h"

namespace checkrun {

std::string SlotCode(const std::string& entry, const std::string& separator)
{
    return std::string(shared::FieldView(entry, separator, 1).substr(0, CodeLength));
}

bool IsUnusedSlotCode(const std::string& code)
{
    return code == "0000";
}

std::optional<std::string> FirstMatchingRow(const std::string& fileName, const std::string& code,
                                            const std::string& separator, std::uint8_t codeColumn)
{
    platform::TextReader reader(fileName);
    while (!reader.eof()) {
        const std::string_view line = reader.readLineView();
        if (RowMatches(line, code, separator, codeColumn))
            return std::string(line);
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
