#pragma once
#include <string>

namespace shared {

// Asks the shell to start or open the file; the result is not reported.
void ShellOpenFile(const std::string& file, const std::string& parameters,
                   const std::string& folder, int showMode);

} // namespace shared
