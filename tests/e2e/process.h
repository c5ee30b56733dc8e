#pragma once
// The built trelscan run as a process in a folder, on a chosen date through
// libfaketime, and the calls of a recording editor it starts.
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

extern const char* const FakeTimeLibrary;
// Generous: a run that fails takes about six seconds by design.
constexpr int RunLimitMs = 30000;

struct Outcome {
    bool ended = false; // else it was killed after RunLimitMs
    int status = 0;     // as waitpid gives it
    // The texts of the message boxes it showed, in order: each is answered
    // with its OK button as soon as it shows.
    std::vector<std::string> boxes;
};

// now: "yyyy-mm-dd hh:mm:ss"; output takes stdout and stderr, and
// output + ".boxes" the boxes' texts on their way.
// fileSizeLimit: RLIMIT_FSIZE of the run (its output then goes nowhere);
// addressSpaceLimit: its RLIMIT_AS.
Outcome runTrelscan(const std::filesystem::path& folder, const std::string& now, const std::filesystem::path& output,
                    std::vector<std::string> args = {}, rlim_t fileSizeLimit = RLIM_INFINITY,
                    rlim_t addressSpaceLimit = RLIM_INFINITY);

std::vector<std::string> readLines(const std::filesystem::path& file);

// The editor's calls are separate processes: waits for the expected number of
// lines, then a little longer, so that a call too many shows as well; sorted.
std::vector<std::string> editorCalls(const std::filesystem::path& log, std::size_t expected);

// Lays an editor at the path given that appends "<working folder>|<argument
// count>|<first argument>" to a log at every start; returns the log's path.
std::filesystem::path writeRecordingEditor(const std::filesystem::path& editor);

} // namespace e2e
