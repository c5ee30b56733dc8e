#pragma once
#include "platform/shell.h"

#include <string>

namespace shared {

// Asks the shell to start the program or open the document; the result is
// not reported. The caller says which: a document is never run.
void ShellOpenFile(const std::string& file, const std::string& parameters, const std::string& folder, int showMode,
                   platform::ShellTarget target);

} // namespace shared
