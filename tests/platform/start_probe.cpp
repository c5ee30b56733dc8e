// A program for the shell's tests to start. It writes what it finds itself
// started with to probe.rec in its working folder: its session and process
// group, the blocked and ignored signals, its open descriptors. Then it waits
// for probe.go (at most ten seconds, so a start that waits for it fails
// instead of hanging) and leaves probe.done.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Read first: any file this program opens itself would show among them.
std::string openDescriptors()
{
    std::string list;
    DIR* const dir = ::opendir("/proc/self/fd");
    if (!dir)
        return "unreadable";
    const int own = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == std::to_string(own))
            continue;
        list += (list.empty() ? "" : " ") + name;
    }
    ::closedir(dir);
    return list;
}

// The kernel's "SigBlk:" and "SigIgn:" lines, as "SigBlk <hex>".
std::string signalLines()
{
    std::ifstream status("/proc/self/status");
    std::string out;
    for (std::string line; std::getline(status, line);) {
        std::istringstream fields(line);
        std::string key;
        std::string value;
        fields >> key >> value;
        if (key == "SigBlk:" || key == "SigIgn:")
            out += key.substr(0, key.size() - 1) + " " + value + "\n";
    }
    return out;
}

bool exists(const char* name)
{
    return ::access(name, F_OK) == 0;
}

} // namespace

int main()
{
    const std::string fds = openDescriptors();
    std::ostringstream record;
    record << "fds " << fds << "\n" << signalLines() << "sid " << ::getsid(0) << "\npgid " << ::getpgrp() << "\n";
    {
        std::ofstream out("probe.rec.part");
        out << record.str();
    }
    std::rename("probe.rec.part", "probe.rec");

    for (int i = 0; i < 1000 && !exists("probe.go"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ofstream("probe.done") << "done\n";
    return 0;
}
