#include "platform/shell.h"

#include "platform/errors.h"
#include "platform/runtime.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

ShellHandler& handler()
{
    static ShellHandler h;
    return h;
}

std::string join(const std::string& folder, const std::string& name)
{
    if (name.empty() || name[0] == '/' || folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool exists(const std::string& path, struct stat& st)
{
    return ::stat(path.c_str(), &st) == 0;
}

bool isExecutableFile(const std::string& path)
{
    struct stat st {};
    return exists(path, st) && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The first executable of that name on PATH; empty when there is none.
std::string findOnPath(const std::string& name)
{
    const char* pathVar = std::getenv("PATH");
    if (!pathVar)
        return std::string();
    const std::string paths = pathVar;
    std::size_t from = 0;
    for (;;) {
        const std::size_t colon = paths.find(':', from);
        const std::string dir = paths.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        // An empty PATH entry means the current folder.
        const std::string candidate = join(dir.empty() ? std::string(".") : dir, name);
        if (isExecutableFile(candidate))
            return candidate;
        if (colon == std::string::npos)
            return std::string();
        from = colon + 1;
    }
}

// The file the shell would start or open; empty when there is none. Only a
// bare program name, given without "/" and without a folder, is looked for
// on PATH when it is not in the folder: a name with a folder means that file.
std::string resolve(const std::string& file, const std::string& workDir, bool bare, ShellTarget target)
{
    struct stat st {};
    const std::string path = join(workDir, file);
    if (exists(path, st))
        return path;
    return bare && target == ShellTarget::Program ? findOnPath(file) : std::string();
}

// Starts the program as a process of its own, with these bytes as its name,
// arguments and working folder; no shell reads them. The child that forks it
// ends at once and is reaped here, so the program becomes init's child and
// never our zombie.
void startDetached(std::string program, std::vector<std::string> args, const std::string& workDir)
{
    // Everything the children use is made before fork: after it, only calls
    // that are safe in a forked child of a threaded process.
    std::vector<char*> argv{program.data()};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const char* const dir = workDir.empty() ? nullptr : workDir.c_str();
    char** const envp = environ;
    const long openMax = ::sysconf(_SC_OPEN_MAX);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigset_t all;
    sigset_t none;
    sigset_t previous;
    sigfillset(&all);
    sigemptyset(&none);

    // No handler of this process may run in the children.
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    // The parent's fork runs the libraries' fork handlers, as they expect. In
    // the child of a threaded process they may wait for a lock a vanished
    // thread held, so the second fork is the bare one.
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid(); // a session of its own: no terminal of ours
        if (::_Fork() != 0)
            ::_exit(0);
        if (dir && ::chdir(dir) != 0)
            ::_exit(127);
        for (int sig = 1; sig < NSIG; ++sig)
            ::sigaction(sig, &byDefault, nullptr);
        closeFromThree(openMax);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve(argv[0], argv.data(), envp);
        ::_exit(127);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (child > 0)
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
}

void realShell(const ShellRequest& request)
{
    std::string file;
    std::string folder;
    try {
        file = sjis::toUtf8(request.file);
        folder = sjis::toUtf8(request.folder);
    } catch (const EConvertError&) {
        return; // a name without a file-system form names no file
    }
    if (file.empty())
        return;
    // The file system's own bytes throughout: a folder whose name is no
    // UTF-8 is as good as any other.
    const std::string current = currentFolder().bytes();
    const std::string workDir = folder.empty() ? current : join(current, folder);
    const bool bare = folder.empty() && file.find('/') == std::string::npos;
    // Started and handed on by its full name: a program found on a relative
    // PATH entry, too, is the one of the current folder.
    const std::string target = join(current, resolve(file, workDir, bare, request.target));
    if (target.empty())
        return;
    if (request.target == ShellTarget::Program && isExecutableFile(target)) {
        // The parameters are in the file system's form already.
        startDetached(target, splitCommandLine(request.parameters), workDir);
        return;
    }
    const std::string opener = join(current, findOnPath("xdg-open"));
    if (!opener.empty())
        startDetached(opener, {target}, workDir);
}

} // namespace

// System calls only: it runs in the forked child. Where close_range is
// refused (kernels before 5.9, some sandboxes) the open descriptors are read
// from /proc rather than every number up to the limit tried, which is a
// billion calls in some containers. Without /proc a fixed range is closed:
// descriptors are handed out lowest first, and these programs hold a few
// dozen.
void closeFromThree(long openMax, CloseWay first)
{
    if (first == CloseWay::CloseRange && ::close_range(3, ~0U, 0) == 0)
        return;
    const int list = first == CloseWay::FixedRange ? -1 : ::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (list >= 0) {
        alignas(dirent64) char buffer[4096];
        ssize_t got;
        // The directory is read by descriptor number, so closing the ones
        // read already skips none of the rest.
        while ((got = ::getdents64(list, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                at += entry->d_reclen;
                long fd = 0;
                const char* c = entry->d_name;
                for (; *c >= '0' && *c <= '9' && fd <= INT_MAX; ++c)
                    fd = fd * 10 + (*c - '0');
                if (*c == '\0' && c != entry->d_name && fd >= 3 && fd <= INT_MAX && fd != list)
                    ::close(static_cast<int>(fd));
            }
        }
        ::close(list);
        if (got == 0)
            return;
    }
    const long end = std::min(openMax, 1L << 16);
    for (long fd = 3; fd < end; ++fd)
        ::close(static_cast<int>(fd));
}

void shellExecute(const std::string& file, const std::string& parameters, const std::string& folder, int showMode,
                  ShellTarget target)
{
    const ShellRequest request{file, parameters, folder, showMode, target};
    const ShellHandler& h = handler();
    if (h)
        h(request);
    else
        realShell(request);
}

void setShellHandler(ShellHandler h)
{
    handler() = std::move(h);
}

std::vector<std::string> splitCommandLine(const std::string& parameters)
{
    std::vector<std::string> args;
    const std::size_t n = parameters.size();
    std::size_t i = 0;
    for (;;) {
        while (i < n && (parameters[i] == ' ' || parameters[i] == '\t'))
            ++i;
        if (i == n)
            break;
        std::string arg;
        bool quoted = false;
        while (i < n) {
            const char c = parameters[i];
            if (!quoted && (c == ' ' || c == '\t'))
                break;
            if (c == '\\') {
                std::size_t slashes = 0;
                while (i < n && parameters[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && parameters[i] == '"') {
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                    // An even count leaves the quote to toggle quoting.
                } else {
                    arg.append(slashes, '\\');
                }
                continue;
            }
            if (c == '"') {
                quoted = !quoted;
                ++i;
                continue;
            }
            arg += c;
            ++i;
        }
        args.push_back(std::move(arg));
    }
    return args;
}

} // namespace platform
