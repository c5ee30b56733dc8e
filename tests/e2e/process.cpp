/*
 * Runs the built trelscan as a child process with a chosen environment and limits, then reads back
 * what it left. runTrelscan builds every string and pointer array before fork, so the child only
 * redirects output, changes folder, sets limits and calls execve. The parent polls for the end,
 * kills the child after RunLimitMs, and reads the message-box log. writeRecordingEditor lays the
 * editor and names its log, which editorCalls then waits on.
 */
#include "tests/e2e/process.h"

#include "platform/sjis.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

extern char** environ;

namespace fs = std::filesystem;

namespace e2e {

const char* const FakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

Outcome runTrelscan(const fs::path& folder, const std::string& now, const fs::path& output,
                    std::vector<std::string> args, rlim_t fileSizeLimit, rlim_t addressSpaceLimit)
{
    std::vector<std::string> env;
    // Sanitized builds: libfaketime is preloaded ahead of the sanitizer, and
    // the one-time allocations of the system libraries that lsan.supp names
    // are not leaks; their frames are found by unwinding fully.
    std::string asan = "verify_asan_link_order=0:fast_unwind_on_malloc=0";
    // Any ASAN_OPTIONS of the caller is kept ahead of the two options above, while a caller's
    // LSAN_OPTIONS replaces this suppressions line whole.
    std::string lsan = std::string("LSAN_OPTIONS=suppressions=") + LSAN_SUPPRESSIONS;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        if (var.rfind("ASAN_OPTIONS=", 0) == 0)
            asan = var.substr(13) + ":" + asan;
        else if (var.rfind("LSAN_OPTIONS=", 0) == 0)
            lsan = var;
        else if (var.rfind("FAKETIME", 0) != 0 && var.rfind("LD_PRELOAD=", 0) != 0 &&
                 var.rfind("QT_QPA_PLATFORM=", 0) != 0)
            env.push_back(var);
    }
    env.push_back(lsan);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    const fs::path boxes = output.string() + ".boxes";
    // The answerer appends, so a file left by an earlier run would add its texts to this outcome.
    fs::remove(boxes);
    env.push_back(std::string("LD_PRELOAD=") + FakeTimeLibrary + ":" + BOX_ANSWERER_PATH);
    env.push_back("VANTREL_TEST_BOXES=" + boxes.string());
    env.push_back("FAKETIME=@" + now);
    // Timers keep the real monotonic clock; only the date is chosen.
    env.push_back("FAKETIME_DONT_FAKE_MONOTONIC=1");
    env.push_back("ASAN_OPTIONS=" + asan);
    // envp and argv point into the strings of env and args, which must stay alive and unchanged
    // until execve.
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string program = TRELSCAN_PATH;
    std::vector<char*> argv{program.data()};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const bool limited = fileSizeLimit != RLIM_INFINITY;
        // /dev/null is no regular file, so stdout and stderr cannot hit RLIMIT_FSIZE; the limit
        // falls only on files the program writes itself.
        const int fd = limited ? open("/dev/null", O_WRONLY) : open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Exit codes 126, 125 and 127 tell a failed setup, a refused limit and a failed exec apart
        // in the status.
        if (fd < 0 || chdir(folder.c_str()) != 0)
            _exit(126);
        dup2(fd, 1);
        dup2(fd, 2);
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        if (limited && setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(125);
        const rlimit space{addressSpaceLimit, addressSpaceLimit};
        if (addressSpaceLimit != RLIM_INFINITY && setrlimit(RLIMIT_AS, &space) != 0)
            _exit(125);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    Outcome outcome;
    // A failed fork gives ended false and status 0, the same as a run that never ended.
    if (pid < 0)
        return outcome;
    // Polls every 20 ms, so at most 1500 checks before the kill.
    for (int waited = 0; waited < RunLimitMs && !outcome.ended; waited += 20) {
        outcome.ended = waitpid(pid, &outcome.status, WNOHANG) == pid;
        if (!outcome.ended)
            usleep(20000);
    }
    if (!outcome.ended) {
        kill(pid, SIGKILL);
        // The blocking wait reaps the killed child and records its signal in status.
        waitpid(pid, &outcome.status, 0);
    }
    // Each text in UTF-8, ended by a NUL byte; a raw byte the box showed
    // comes back as that byte.
    std::ifstream shown(boxes, std::ios::binary);
    for (std::string text; std::getline(shown, text, '\0');)
        outcome.boxes.push_back(platform::sjis::fromQString(QString::fromStdString(text)));
    return outcome;
}

std::vector<std::string> readLines(const fs::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> editorCalls(const fs::path& log, std::size_t expected)
{
    // Polls every 20 ms until the log holds the expected lines or RunLimitMs passes, then waits
    // 300 ms more.
    for (int waited = 0; waited < RunLimitMs && readLines(log).size() < expected; waited += 20)
        usleep(20000);
    usleep(300000);
    std::vector<std::string> lines = readLines(log);
    // Separate processes may append in any order.
    std::sort(lines.begin(), lines.end());
    return lines;
}

fs::path writeRecordingEditor(const fs::path& editor)
{
    fs::copy_file(RECORDING_EDITOR_PATH, editor, fs::copy_options::overwrite_existing);
    fs::permissions(editor, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // The recording editor writes to its own path with ".log" added, so this is the log it fills.
    return editor.string() + ".log";
}

} // namespace e2e
