#pragma once
// The desktop shell: start a program or open a document by association.
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The Windows show mode "show the window normally". The shell accepts a mode
// and never uses it: a started program opens its windows as it does.
constexpr int SW_SHOW = 5;

// What the caller hands to the shell: a program to start, or a document to
// open with the program the desktop associates with it.
enum class ShellTarget { Program, Document };

struct ShellRequest {
    std::string file;       // Shift-JIS
    std::string parameters; // the started program's command line: the file system's bytes
    std::string folder;     // Shift-JIS
    int showMode = SW_SHOW; // recorded with the request; the shell never uses it
    ShellTarget target = ShellTarget::Program;
};

// Returns at once and reports nothing. The folder (the current folder when
// empty) is the working folder, and relative names are found in it.
// A bare program name, without "/" and with an empty folder, is looked for
// there, then on PATH; a name with a folder starts from that folder only. An
// executable starts as a detached process, never through a shell, with the
// parameters split by the Windows command-line rules; any other existing file
// opens by association (xdg-open, given the file's full name).
// A document is looked for in the folder only and always opens by
// association, whatever its mode bits: it is never run.
// Names, arguments and folders reach the started program as the file
// system's bytes, whatever their encoding; no child is left to reap.
void shellExecute(const std::string& file, const std::string& parameters, const std::string& folder, int showMode,
                  ShellTarget target);

using ShellHandler = std::function<void(const ShellRequest&)>;
// Tests record the calls; an empty handler restores the real shell.
void setShellHandler(ShellHandler handler);

// The Windows command-line rules: blanks separate, double quotes group,
// backslashes escape quotes only before a quote. The split is by bytes: an
// argument quoted by these rules comes back byte for byte, whatever its
// encoding.
std::vector<std::string> splitCommandLine(const std::string& parameters);

// How a started program's child closes the descriptors it inherited, 3 and
// up: close_range, else the ones /proc/self/fd lists, else every number from
// 3 below openMax (at most 65536). Each way falls to the next where it is
// refused. The shell begins with the first; tests begin with a later one to
// see it work (in a forked child: it closes the caller's descriptors).
enum class CloseWay { CloseRange, ProcList, FixedRange };
void closeFromThree(long openMax, CloseWay first = CloseWay::CloseRange);

} // namespace platform
