#include "shared/shellopen.h"

#include "platform/shell.h"

namespace shared {

void ShellOpenFile(const std::string& file, const std::string& parameters, const std::string& folder, int showMode,
                   platform::ShellTarget target)
{
    // The texts are passed whole, however long: nothing is cut.
    platform::shellExecute(file, parameters, folder, showMode, target);
}

} // namespace shared
