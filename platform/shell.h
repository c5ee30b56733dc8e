#pragma once
// The desktop shell: start a program or open a document by association.
#include <functional>
#include <string>
#include <vector>

namespace platform {

constexpr int SW_SHOW = 5;

struct ShellRequest {
    std::string file;        // Shift-JIS
    std::string parameters;  // the started program's command line: the file system's form (UTF-8)
    std::string folder;      // Shift-JIS
    int showMode = SW_SHOW;
};

// Returns at once and reports nothing. A file without "/" is looked for in the
// folder (the current folder when empty), then on PATH. An executable starts
// as a detached process, never through a shell, with the parameters split by
// the Windows command-line rules and the folder (or the current folder) as its
// working folder; any other existing file opens by association (xdg-open).
void shellExecute(const std::string& file, const std::string& parameters,
                  const std::string& folder, int showMode);

using ShellHandler = std::function<void(const ShellRequest&)>;
// Tests record the calls; an empty handler restores the real shell.
void setShellHandler(ShellHandler handler);

// The Windows command-line rules: blanks separate, double quotes group,
// backslashes escape quotes only before a quote. The text is UTF-8, whose
// multi-byte characters hold no blank, quote or backslash byte.
std::vector<std::string> splitCommandLine(const std::string& parameters);

} // namespace platform
