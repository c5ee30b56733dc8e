#pragma once
// The desktop shell: start a program or open a document by association.
#include <functional>
#include <string>
#include <vector>

namespace platform {

constexpr int SW_SHOW = 5;

// What the caller hands to the shell: a program to start, or a document to
// open with the program the desktop associates with it.
enum class ShellTarget { Program, Document };

struct ShellRequest {
    std::string file;       // Shift-JIS
    std::string parameters; // the started program's command line: the file system's form (UTF-8)
    std::string folder;     // Shift-JIS
    int showMode = SW_SHOW;
    ShellTarget target = ShellTarget::Program;
};

// Returns at once and reports nothing. The folder (the current folder when
// empty) is the working folder, and relative names are found in it.
// A program without "/" in its name is looked for there, then on PATH; an
// executable starts as a detached process, never through a shell, with the
// parameters split by the Windows command-line rules; any other existing file
// opens by association (xdg-open).
// A document is looked for in the folder only and always opens by
// association, whatever its mode bits: it is never run.
void shellExecute(const std::string& file, const std::string& parameters, const std::string& folder, int showMode,
                  ShellTarget target);

using ShellHandler = std::function<void(const ShellRequest&)>;
// Tests record the calls; an empty handler restores the real shell.
void setShellHandler(ShellHandler handler);

// The Windows command-line rules: blanks separate, double quotes group,
// backslashes escape quotes only before a quote. The text is UTF-8, whose
// multi-byte characters hold no blank, quote or backslash byte.
std::vector<std::string> splitCommandLine(const std::string& parameters);

} // namespace platform
