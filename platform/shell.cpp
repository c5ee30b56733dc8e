#include "platform/shell.h"

#include "platform/errors.h"
#include "platform/sjis.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

ShellHandler& handler()
{
    static ShellHandler h;
    return h;
}

QString fromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string currentFolder()
{
    std::string buffer(4096, '\0');
    if (!::getcwd(buffer.data(), buffer.size()))
        return std::string();
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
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

// The file the shell would start or open; empty when there is none.
// Only a program is looked for on PATH.
std::string resolve(const std::string& file, const std::string& folder, ShellTarget target)
{
    struct stat st {};
    if (file.find('/') != std::string::npos || target == ShellTarget::Document) {
        const std::string path = join(folder, file);
        return exists(path, st) ? path : std::string();
    }
    const std::string inFolder = join(folder, file);
    if (exists(inFolder, st))
        return inFolder;
    const char* pathVar = std::getenv("PATH");
    if (!pathVar)
        return std::string();
    const std::string paths = pathVar;
    std::size_t from = 0;
    for (;;) {
        const std::size_t colon = paths.find(':', from);
        const std::string dir = paths.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        // An empty PATH entry means the current folder.
        const std::string candidate = join(dir.empty() ? std::string(".") : dir, file);
        if (isExecutableFile(candidate))
            return candidate;
        if (colon == std::string::npos)
            break;
        from = colon + 1;
    }
    return std::string();
}

std::string absolute(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    return join(currentFolder(), path);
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
    const std::string workDir = folder.empty() ? currentFolder() : absolute(folder);
    const std::string target = resolve(file, workDir, request.target);
    if (target.empty())
        return;
    if (request.target == ShellTarget::Program && isExecutableFile(target)) {
        QStringList args;
        // The parameters are in the file system's form already.
        for (const std::string& a : splitCommandLine(request.parameters))
            args << fromUtf8(a);
        QProcess::startDetached(fromUtf8(absolute(target)), args, fromUtf8(workDir));
        return;
    }
    QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{fromUtf8(absolute(target))}, fromUtf8(workDir));
}

} // namespace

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
