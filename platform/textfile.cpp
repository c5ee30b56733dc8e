#include "platform/textfile.h"

#include "platform/errors.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kBlock = TextReader::BufferSize;

std::string reasonText(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return "ファイルが見つかりません";
    case EACCES:
    case EPERM: return "許可がありません";
    case ENOSPC:
    case EDQUOT: return "ディスクに空きがありません";
    case EISDIR: return "フォルダです";
    case EROFS: return "読み取り専用です";
    default: return "エラー番号 " + std::to_string(error);
    }
}

[[noreturn]] void fail(const std::string& fileName, const char* what, int error)
{
    throw EInOutError("ファイル " + fileName + " " + what + "（" + reasonText(error) + "）", error);
}

const char* const kOpen = "を開けません";
const char* const kCreate = "を作成できません";
const char* const kRead = "を読み込めません";
const char* const kWrite = "に書き込めません";
const char* const kClose = "を閉じられません";

// The OS name of a Shift-JIS file name; a name without a UTF-8 form cannot
// name any file.
std::string osName(const std::string& fileName, const char* what)
{
    try {
        return sjis::toUtf8(fileName);
    } catch (const EConvertError&) {
        fail(fileName, what, ENOENT);
    }
}

// Opens for reading and refuses folders, which fopen would accept. size is
// the length of a regular file, 0 for anything else.
std::FILE* openForReading(const std::string& fileName, std::size_t& size)
{
    const std::string name = osName(fileName, kOpen);
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f)
        fail(fileName, kOpen, errno);
    struct stat st {};
    if (fstat(fileno(f), &st) != 0) {
        const int e = errno;
        std::fclose(f);
        fail(fileName, kOpen, e);
    }
    if (S_ISDIR(st.st_mode)) {
        std::fclose(f);
        fail(fileName, kOpen, EISDIR);
    }
    size = S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    return f;
}

// Adds a piece of a line that goes on in the next block. From the second such
// piece on, the line is long: it gets room for the rest of a regular file at
// once, so it never moves as it grows (pages never written take no memory).
// Other files grow as strings do, and so does a line past the machine's
// memory, which the system would refuse to reserve at once.
void appendRunningLine(std::string& line, const char* begin, std::size_t length, std::size_t unread)
{
    static const std::size_t memory =
        static_cast<std::size_t>(::sysconf(_SC_PHYS_PAGES)) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    if (!line.empty() && unread > 0)
        line.reserve(std::min(line.size() + length + unread, memory));
    line.append(begin, length);
}

// A long line keeps its room only while that is not more than the line
// itself; else it moves into a string of its own size.
std::string takeLine(std::string& line)
{
    if (line.capacity() - line.size() > std::max(line.size(), kBlock))
        line.shrink_to_fit();
    std::string taken = std::move(line);
    line.clear();
    return taken;
}

} // namespace

TextReader::TextReader(const std::string& fileName) : name_(fileName), buffer_(new char[BufferSize])
{
    file_ = openForReading(fileName, unread_);
}

TextReader::~TextReader()
{
    if (file_)
        std::fclose(file_);
}

// Reads the next block straight into the buffer when the last one is used up.
// A byte 0x1A cuts the block there and ends the reading.
bool TextReader::fill()
{
    if (pos_ < end_)
        return true;
    if (atEnd_ || markSeen_ || !file_)
        return false;
    pos_ = 0;
    end_ = 0;
    ssize_t n;
    do
        n = ::read(fileno(file_), buffer_.get(), BufferSize);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        fail(name_, kRead, errno);
    if (n == 0) {
        atEnd_ = true;
        return false;
    }
    end_ = static_cast<std::size_t>(n);
    unread_ = end_ < unread_ ? unread_ - end_ : 0;
    if (const void* mark = std::memchr(buffer_.get(), '\x1A', end_)) {
        end_ = static_cast<std::size_t>(static_cast<const char*>(mark) - buffer_.get());
        markSeen_ = true;
    }
    return pos_ < end_;
}

// The LF after a line's CR is skipped only at the next read, so that the
// view of that line stays valid when the CR was the buffer's last byte.
void TextReader::skipLineFeed()
{
    if (!afterCr_)
        return;
    afterCr_ = false;
    if (fill() && buffer_[pos_] == '\n')
        ++pos_;
}

std::string TextReader::readLine()
{
    const std::string_view line = readLineView();
    if (!spanning_.empty() && line.data() == spanning_.data())
        return takeLine(spanning_);
    return std::string(line);
}

// The general case: the LF of the last line end may lie in the next block,
// and the line may run over the buffer's end.
std::string_view TextReader::readSpanningLine()
{
    skipLineFeed();
    spanning_.clear();
    while (fill()) {
        const char* begin = buffer_.get() + pos_;
        const std::size_t left = end_ - pos_;
        const char* cr = static_cast<const char*>(std::memchr(begin, '\r', left));
        if (!cr) {
            appendRunningLine(spanning_, begin, left, unread_);
            pos_ = end_;
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(cr - begin);
        pos_ += length + 1;
        afterCr_ = true;
        if (spanning_.empty())
            return std::string_view(begin, length);
        spanning_.append(begin, length);
        break;
    }
    return spanning_;
}

void TextReader::close()
{
    if (!file_)
        return;
    std::FILE* f = file_;
    file_ = nullptr;
    atEnd_ = true;
    pos_ = end_ = 0;
    if (std::fclose(f) != 0)
        fail(name_, kClose, errno);
}

TextWriter::TextWriter(const std::string& fileName) : name_(fileName)
{
    const std::string name = osName(fileName, kCreate);
    file_ = std::fopen(name.c_str(), "wb");
    if (!file_)
        fail(fileName, kCreate, errno);
}

TextWriter::~TextWriter()
{
    if (file_)
        std::fclose(file_);
}

void TextWriter::writeLine(const std::string& line)
{
    if (!file_)
        fail(name_, kWrite, EBADF);
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fwrite("\r\n", 1, 2, file_) != 2)
        fail(name_, kWrite, errno);
}

void TextWriter::close()
{
    if (!file_)
        return;
    std::FILE* f = file_;
    file_ = nullptr;
    if (std::fflush(f) != 0) {
        const int e = errno;
        std::fclose(f);
        fail(name_, kWrite, e);
    }
    if (std::fclose(f) != 0)
        fail(name_, kClose, errno);
}

std::vector<std::string> loadStringList(const std::string& fileName, std::size_t maxLines)
{
    std::size_t unread = 0;
    std::FILE* f = openForReading(fileName, unread);
    const int fd = fileno(f);
    std::vector<std::string> lines;
    std::string current;
    bool pendingLine = false; // something since the last line end
    bool afterCr = false;     // the last block ended with a CR
    const std::unique_ptr<char[]> buffer(new char[kBlock]);
    // read() rather than fread(): it returns what is there, so a reader that
    // has its lines never waits for more.
    while (lines.size() < maxLines) {
        const ssize_t n = ::read(fd, buffer.get(), kBlock);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            std::fclose(f);
            fail(fileName, kRead, e ? e : EIO);
        }
        if (n == 0)
            break;
        unread = static_cast<std::size_t>(n) < unread ? unread - static_cast<std::size_t>(n) : 0;
        const char* p = buffer.get();
        const char* const end = p + n;
        if (afterCr && *p == '\n')
            ++p;
        afterCr = false;
        // The next CR and the next LF at or after p, each searched once.
        const char* cr = nullptr;
        const char* lf = nullptr;
        auto next = [&p, end](const char*& found, char c) {
            if (!found || found < p) {
                const void* hit = std::memchr(p, c, static_cast<std::size_t>(end - p));
                found = hit ? static_cast<const char*>(hit) : end;
            }
            return found;
        };
        while (p != end && lines.size() < maxLines) {
            const char* stop = std::min(next(cr, '\r'), next(lf, '\n'));
            if (stop == end) {
                appendRunningLine(current, p, static_cast<std::size_t>(end - p), unread);
                pendingLine = true;
                break;
            }
            current.append(p, stop);
            lines.push_back(takeLine(current));
            pendingLine = false;
            p = stop + 1;
            if (*stop == '\r') {
                if (p == end)
                    afterCr = true;
                else if (*p == '\n')
                    ++p;
            }
        }
    }
    if (std::fclose(f) != 0)
        fail(fileName, kClose, errno);
    if (pendingLine && lines.size() < maxLines)
        lines.push_back(takeLine(current));
    return lines;
}

namespace {

const char* const kTempMark = ".vantrel-";
const char* const kTempEnd = ".tmp";
// Room for the mark, two numbers and the end within a 255-byte name.
constexpr std::size_t kTempNameRoom = 200;
// As many links as the system follows in one name.
constexpr int kMaxLinkHops = 40;

void splitPath(const std::string& utf8Name, std::string& folder, std::string& base)
{
    const std::size_t slash = utf8Name.rfind('/');
    folder = slash == std::string::npos ? std::string() : utf8Name.substr(0, slash + 1);
    base = slash == std::string::npos ? utf8Name : utf8Name.substr(slash + 1);
}

// The file that a name finally names: symbolic links are followed, a relative
// one from the folder that holds it. A name that does not exist ends the
// chain, so a dangling link creates its target; a loop fails as opening would.
std::string finalTarget(const std::string& fileName, std::string name)
{
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return name;
        if (hops == kMaxLinkHops)
            fail(fileName, kCreate, ELOOP);
        std::string link(static_cast<std::size_t>(st.st_size) + 1, '\0');
        for (;;) {
            const ssize_t n = ::readlink(name.c_str(), link.data(), link.size());
            if (n < 0)
                fail(fileName, kCreate, errno);
            if (static_cast<std::size_t>(n) < link.size()) {
                link.resize(static_cast<std::size_t>(n));
                break;
            }
            link.resize(link.size() * 2); // the link changed meanwhile
        }
        if (link.empty())
            fail(fileName, kCreate, ENOENT);
        if (link[0] == '/') {
            name = link;
        } else {
            std::string folder;
            std::string base;
            splitPath(name, folder, base);
            name = folder + link;
        }
    }
}

// ".<name>.vantrel-": the start of every temporary of that file.
std::string tempPrefix(const std::string& base)
{
    return "." + base.substr(0, kTempNameRoom) + kTempMark;
}

bool allDigits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The process that a temporary of the prefix names ("<pid>-<n>.tmp" after
// it), written as a save writes it: decimal digits without a leading zero,
// within pid_t. 0 for any other name, which is not ours to judge.
pid_t tempOwner(const std::string& entry, const std::string& prefix)
{
    if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0)
        return 0;
    std::string_view rest(entry);
    rest.remove_prefix(prefix.size());
    const std::string_view end(kTempEnd);
    if (rest.size() <= end.size() || rest.substr(rest.size() - end.size()) != end)
        return 0;
    rest.remove_suffix(end.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos)
        return 0;
    const std::string_view pid = rest.substr(0, dash);
    if (!allDigits(pid) || pid[0] == '0' || !allDigits(rest.substr(dash + 1)))
        return 0;
    pid_t owner = 0;
    const auto [stop, error] = std::from_chars(pid.data(), pid.data() + pid.size(), owner);
    return error == std::errc() && stop == pid.data() + pid.size() ? owner : 0;
}

bool runsElsewhere(pid_t pid)
{
    if (pid == ::getpid())
        return false;
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Temporaries of this file left by saves that never reached their rename.
// A save still running in another process keeps its own.
void removeLeftovers(const std::string& folder, const std::string& prefix)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        const pid_t pid = tempOwner(entry, prefix);
        if (pid > 0 && !runsElsewhere(pid))
            stale.push_back(folder + entry);
    }
    ::closedir(dir);
    for (const std::string& path : stale) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(path.c_str());
    }
}

bool writeAll(int fd, std::string_view data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

SafeTextWriter::SafeTextWriter(const std::string& fileName) : name_(fileName)
{
    const std::string named = osName(fileName, kCreate);
    if (named.empty() || named.back() == '/')
        fail(fileName, kCreate, EISDIR);
    target_ = finalTarget(fileName, named);
    if (target_.back() == '/')
        fail(fileName, kCreate, EISDIR);
    // The rename would replace a file that opening for writing refuses. Root
    // keeps its rights: the test is the system's, not the mode bits.
    if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        fail(fileName, kCreate, errno);
    std::string folder;
    std::string base;
    splitPath(target_, folder, base);
    const std::string prefix = tempPrefix(base);
    removeLeftovers(folder, prefix);

    // Beside the target, so the rename stays within one file system.
    std::random_device rd;
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temp_ = folder + prefix + std::to_string(::getpid()) + "-" + std::to_string(rd()) + kTempEnd;
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt > 100))
            fail(fileName, kCreate, errno);
    }
    // Keep the permissions of the file being replaced.
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(fd_, st.st_mode & 07777);
    pending_.reserve(kBlock);
}

SafeTextWriter::~SafeTextWriter()
{
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temp_.c_str());
    } else if (finished_) {
        ::unlink(temp_.c_str());
    }
}

void SafeTextWriter::abandon(const char* what, int error)
{
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temp_.c_str());
        fd_ = -1;
    }
    fail(name_, what, error);
}

void SafeTextWriter::flush()
{
    if (!writeAll(fd_, pending_))
        abandon(kWrite, errno);
    pending_.clear();
}

// Small pieces gather into one write; a big one is written as it stands.
void SafeTextWriter::put(std::string_view bytes)
{
    if (pending_.size() + bytes.size() <= kBlock) {
        pending_.append(bytes);
        return;
    }
    flush();
    if (bytes.size() < kBlock)
        pending_.append(bytes);
    else if (!writeAll(fd_, bytes))
        abandon(kWrite, errno);
}

void SafeTextWriter::writeLine(std::initializer_list<std::string_view> parts)
{
    if (fd_ < 0)
        fail(name_, kWrite, EBADF);
    for (const std::string_view part : parts)
        put(part);
    put("\r\n");
}

void SafeTextWriter::finish()
{
    if (fd_ < 0)
        fail(name_, kWrite, EBADF);
    flush();
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        abandon(kWrite, errno);
    const int closed = ::close(fd_);
    const int closeError = errno;
    fd_ = -1;
    if (closed != 0) {
        ::unlink(temp_.c_str());
        fail(name_, kClose, closeError);
    }
    finished_ = true;
}

void SafeTextWriter::commit()
{
    if (!finished_)
        finish();
    finished_ = false;
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp_.c_str());
        fail(name_, kCreate, e);
    }
}

void saveStringList(const std::string& fileName, const std::vector<std::string>& lines)
{
    SafeTextWriter file(fileName);
    for (const auto& line : lines)
        file.writeLine(line);
    file.commit();
}

} // namespace platform
