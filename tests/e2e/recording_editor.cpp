// The editor that the end-to-end runs name: at every start it appends
// "<working folder>|<argument count>|<first argument>" to the file named as
// itself with ".log" added. It is linked statically, so the libfaketime that
// the run preloads never loads here: that library's shared state goes with
// the run, which may end while the editor it started is still starting.
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <string>

int main(int argc, char** argv)
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self);
    char folder[PATH_MAX];
    if (length <= 0 || !getcwd(folder, sizeof folder))
        return 1;
    const std::string line =
        std::string(folder) + "|" + std::to_string(argc - 1) + "|" + (argc > 1 ? argv[1] : "") + "\n";
    const std::string log = std::string(self, static_cast<std::size_t>(length)) + ".log";
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return 1;
    const bool whole = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    return close(fd) == 0 && whole ? 0 : 1;
}
