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

// node: the type of what the name named (st_mode), where one error has two
// meanings; 0 when not known.
std::string reasonText(int error, mode_t node)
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
    case ENXIO: // a FIFO without a reader, a socket; or a device without its driver
        return S_ISCHR(node) || S_ISBLK(node) ? "デバイスがありません" : "読み取る相手がいません";
    case EPIPE: return "読み取る相手がいません"; // the reader left while the write went on
    case ELOOP: return "リンクの階層が多すぎます";
    case ENAMETOOLONG: return "名前が長すぎます";
    case ENOMEM: return "メモリが足りません";
    default: return "エラー番号 " + std::to_string(error);
    }
}

[[noreturn]] void fail(const std::string& fileName, const char* what, int error, mode_t node = 0)
{
    throw EInOutError("ファイル " + fileName + " " + what + "（" + reasonText(error, node) + "）", error);
}

// A std::bad_alloc on the way becomes the layer's own error.
template <class Fn>
decltype(auto) orNoMemory(const std::string& fileName, const char* what, Fn&& fn)
{
    try {
        return fn();
    } catch (const std::bad_alloc&) {
        fail(fileName, what, ENOMEM);
    }
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using OwnedFile = std::unique_ptr<std::FILE, FileCloser>;

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};
using OwnedDir = std::unique_ptr<DIR, DirCloser>;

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

// Opens without waiting for a FIFO's other end, then clears O_NONBLOCK, so
// that reads and writes wait for data as usual. st is what was opened; when
// the open fails with ENXIO, what the name is (0 when not known), which tells
// a device without its driver from a FIFO. -1 with errno when the open fails.
int openWithoutWaiting(int folder, const char* name, int flags, struct stat& st)
{
    st = {};
    const int fd = ::openat(folder, name, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        if (e == ENXIO && ::fstatat(folder, name, &st, (flags & O_NOFOLLOW) ? AT_SYMLINK_NOFOLLOW : 0) != 0)
            st = {};
        errno = e;
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

struct OpenedFile {
    OwnedFile file;
    std::size_t size = 0; // of a regular file; 0 for anything else
    bool regular = false;
};

// Opens for reading and judges what it opened: a folder is refused, and a
// name swapped meanwhile for a FIFO cannot make the open wait. A FIFO reads
// what its writers give; without a writer it reads as an empty file.
OpenedFile openForReading(const std::string& fileName)
{
    const std::string name = osName(fileName, kOpen);
    struct stat st {};
    const int fd = openWithoutWaiting(AT_FDCWD, name.c_str(), O_RDONLY, st);
    if (fd < 0)
        fail(fileName, kOpen, errno, st.st_mode);
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        fail(fileName, kOpen, EISDIR);
    }
    OpenedFile opened{OwnedFile(::fdopen(fd, "rb"))};
    if (!opened.file) {
        const int e = errno;
        ::close(fd);
        fail(fileName, kOpen, e);
    }
    opened.regular = S_ISREG(st.st_mode);
    opened.size = opened.regular && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    return opened;
}

// Adds a piece of a line; more is what the line may still take: 0 for its
// last piece, the rest of a regular file for one that runs on, SIZE_MAX when
// the file does not tell. The line grows by its own size, which is linear
// overall, and never past what is still to come: a file whose end is a hole
// of gigabytes reserves nothing for the hole until a line truly runs into it,
// and a line's last step takes what it needs, not twice its size.
void appendToLine(std::string& line, const char* begin, std::size_t length, std::size_t more)
{
    const std::size_t needed = line.size() + length;
    if (needed > line.capacity()) {
        std::size_t room = std::max(needed, 2 * line.capacity());
        if (room - needed > more)
            room = needed + more;
        // A string that holds bytes rounds a reserve up to twice its
        // capacity; a fresh one's is exact.
        std::string grown;
        grown.reserve(room);
        grown.append(line);
        line = std::move(grown);
    }
    line.append(begin, length);
}

// What a line that runs over a block may still take. A regular file that
// has no unread bytes left yet gives more is growing, and tells nothing.
std::size_t stillToCome(std::size_t unread)
{
    return unread > 0 ? unread : SIZE_MAX;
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

TextReader::TextReader(const std::string& fileName) : name_(fileName)
{
    orNoMemory(fileName, kOpen, [this] { buffer_.reset(new char[BufferSize]); });
    OpenedFile opened = openForReading(fileName);
    size_ = unread_ = opened.size;
    regular_ = opened.regular;
    file_ = opened.file.release();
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
    offset_ += got_;
    got_ = 0;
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
    end_ = got_ = static_cast<std::size_t>(n);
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
    return orNoMemory(name_, kRead, [&] {
        if (!spanning_.empty() && line.data() == spanning_.data())
            return takeLine(spanning_);
        return std::string(line);
    });
}

// The bytes of the current line that the buffer holds, up to its CR (ended)
// or the buffer's end; the reader goes past them, and past the CR.
std::string_view TextReader::nextPiece(bool& ended)
{
    const char* begin = buffer_.get() + pos_;
    const std::size_t left = end_ - pos_;
    const char* cr = static_cast<const char*>(std::memchr(begin, '\r', left));
    const std::size_t length = cr ? static_cast<std::size_t>(cr - begin) : left;
    ended = cr != nullptr;
    pos_ += ended ? length + 1 : length;
    afterCr_ = ended;
    return std::string_view(begin, length);
}

// Adds a piece to the line held; the last one adds no room.
void TextReader::hold(std::string_view piece, bool ended)
{
    orNoMemory(name_, kRead,
               [&] { appendToLine(spanning_, piece.data(), piece.size(), ended ? 0 : stillToCome(unread_)); });
}

// The general case: the LF of the last line end may lie in the next block,
// and the line may run over the buffer's end.
std::string_view TextReader::readSpanningLine()
{
    skipLineFeed();
    spanning_.clear();
    bool ended = false;
    while (!ended && fill()) {
        const std::string_view piece = nextPiece(ended);
        if (ended && spanning_.empty())
            return piece;
        hold(piece, ended);
    }
    return spanning_;
}

std::optional<std::string> TextReader::readLineIf(const LineLook& look)
{
    std::string_view line;
    if (!takeBufferedLine(line))
        return readSpanningLineIf(look);
    if (look(line, true) != Wanted::Yes)
        return std::nullopt;
    return orNoMemory(name_, kRead, [line] { return std::string(line); });
}

// A line that may run over the buffer's end, looked at piece by piece. While
// the look is not sure, the line is held; past a buffer's size, a regular
// file's line is let go and read again should it be wanted after all.
std::optional<std::string> TextReader::readSpanningLineIf(const LineLook& look)
{
    skipLineFeed();
    spanning_.clear();
    const std::uint64_t start = offset_ + pos_;
    Wanted wanted = Wanted::Maybe;
    bool held = true; // spanning_ holds the line so far
    bool ended = false;
    while (!ended && fill()) {
        const std::string_view piece = nextPiece(ended);
        if (wanted == Wanted::Maybe)
            wanted = look(piece, ended);
        if (wanted == Wanted::No) {
            spanning_.clear();
            continue;
        }
        if (!held && wanted == Wanted::Yes)
            break;
        if (wanted == Wanted::Maybe && regular_ && spanning_.size() + piece.size() > BufferSize) {
            held = false;
            spanning_.clear();
        }
        if (held)
            hold(piece, ended);
    }
    if (wanted == Wanted::Maybe && !ended)
        wanted = look(std::string_view(), true); // the text ended within the line
    if (wanted != Wanted::Yes) {
        spanning_.clear();
        return std::nullopt;
    }
    if (!held) {
        rewind(start);
        return readLine();
    }
    return orNoMemory(name_, kRead, [this] { return takeLine(spanning_); });
}

// Reads on from that point of the file, as if the reader had just got there.
void TextReader::rewind(std::uint64_t offset)
{
    if (::lseek(fileno(file_), static_cast<off_t>(offset), SEEK_SET) < 0)
        fail(name_, kRead, errno);
    offset_ = offset;
    pos_ = end_ = got_ = 0;
    unread_ = offset < size_ ? static_cast<std::size_t>(size_ - offset) : 0;
    markSeen_ = atEnd_ = afterCr_ = false;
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

std::vector<std::string> loadStringList(const std::string& fileName, std::size_t maxLines)
{
    OpenedFile opened = openForReading(fileName);
    std::size_t unread = opened.size;
    OwnedFile& f = opened.file;
    const int fd = fileno(f.get());
    std::vector<std::string> lines;
    orNoMemory(fileName, kRead, [&] {
        std::string current;
        bool pendingLine = false; // something since the last line end
        bool afterCr = false;     // the last block ended with a CR
        const std::unique_ptr<char[]> buffer(new char[kBlock]);
        // read() rather than fread(): it returns what is there, so a reader
        // that has its lines never waits for more.
        while (lines.size() < maxLines) {
            const ssize_t n = ::read(fd, buffer.get(), kBlock);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                fail(fileName, kRead, errno ? errno : EIO);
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
                    appendToLine(current, p, static_cast<std::size_t>(end - p), stillToCome(unread));
                    pendingLine = true;
                    break;
                }
                appendToLine(current, p, static_cast<std::size_t>(stop - p), 0);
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
        if (pendingLine && lines.size() < maxLines)
            lines.push_back(takeLine(current));
    });
    if (std::fclose(f.release()) != 0)
        fail(fileName, kClose, errno);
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

// The file that a name finally names, as the folder that holds it (opened as
// a path, into folder, which the caller closes also when this fails) and its
// name there. Each link is read in the folder that holds it and its text
// taken from there, as the system resolves it: a chain the system follows is
// followed whatever the length of its texts joined. A name that does not
// exist ends the chain, so a dangling link creates its target; a loop fails
// as opening would.
void followLinks(const std::string& fileName, const std::string& name, int& folder, std::string& base)
{
    std::string part;
    splitPath(name, part, base);
    folder = ::open(part.empty() ? "." : part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        fail(fileName, kCreate, errno);
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::fstatat(folder, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
            return;
        if (hops == kMaxLinkHops)
            fail(fileName, kCreate, ELOOP);
        std::string link(static_cast<std::size_t>(st.st_size) + 1, '\0');
        for (;;) {
            const ssize_t n = ::readlinkat(folder, base.c_str(), link.data(), link.size());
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
        splitPath(link, part, base);
        if (base.empty())
            fail(fileName, kCreate, EISDIR); // the text names a folder
        if (part.empty())
            continue; // in the same folder
        // An absolute folder is opened as it stands, a relative one from the link's.
        const int next = ::openat(folder, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (next < 0)
            fail(fileName, kCreate, errno);
        ::close(folder);
        folder = next;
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
    // Digits only: the one error left is a number beyond pid_t.
    pid_t owner = 0;
    return std::from_chars(pid.data(), pid.data() + pid.size(), owner).ec == std::errc() ? owner : 0;
}

bool runsElsewhere(pid_t pid)
{
    if (pid == ::getpid())
        return false;
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Temporaries of this file left by saves that never reached their rename.
// A save still running in another process keeps its own.
void removeLeftovers(int folder, const std::string& prefix)
{
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;
    const OwnedDir dir(::fdopendir(listed));
    if (!dir) {
        ::close(listed);
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(dir.get())) {
        const std::string entry = e->d_name;
        const pid_t pid = tempOwner(entry, prefix);
        if (pid > 0 && !runsElsewhere(pid))
            stale.push_back(entry);
    }
    for (const std::string& entry : stale) {
        struct stat st {};
        if (::fstatat(folder, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(folder, entry.c_str(), 0);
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
    try {
        orNoMemory(fileName, kCreate, [this] { open(); });
    } catch (...) {
        discard();
        throw;
    }
}

void SafeTextWriter::open()
{
    const std::string named = osName(name_, kCreate);
    if (named.empty() || named.back() == '/')
        fail(name_, kCreate, EISDIR);
    // Opened once: every step below works in this one folder.
    followLinks(name_, named, folder_, base_);
    // The rename would replace a file that opening for writing refuses. Root
    // keeps its rights: the test is the system's, not the mode bits.
    if (::faccessat(folder_, base_.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        fail(name_, kCreate, errno);
    struct stat st {};
    const bool exists = ::fstatat(folder_, base_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISDIR(st.st_mode))
        fail(name_, kCreate, EISDIR);
    // The name became a link after the links were followed.
    if (exists && S_ISLNK(st.st_mode))
        fail(name_, kCreate, ELOOP);
    if (exists && !S_ISREG(st.st_mode) && openInPlace())
        return;

    const std::string prefix = tempPrefix(base_);
    removeLeftovers(folder_, prefix);
    // Beside the target, so the rename stays within one file system.
    std::random_device rd;
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temp_ = prefix + std::to_string(::getpid()) + "-" + std::to_string(rd()) + kTempEnd;
        fd_ = ::openat(folder_, temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt > 100)) {
            const int e = errno;
            temp_.clear();
            fail(name_, kCreate, e);
        }
    }
    // Keep the permissions of the file being replaced.
    if (exists && S_ISREG(st.st_mode))
        ::fchmod(fd_, st.st_mode & 07777);
    pending_.reserve(kBlock);
}

// A FIFO or a device takes the lines where it stands, as a plain write would
// give them to it; renaming a file over it would put a file in its place.
// Without waiting: a FIFO that nobody reads fails at once. False when the
// node turned out to be a regular file after all, which is replaced as such.
bool SafeTextWriter::openInPlace()
{
    struct stat st {};
    const int fd = openWithoutWaiting(folder_, base_.c_str(), O_WRONLY | O_NOFOLLOW, st);
    if (fd < 0)
        fail(name_, kCreate, errno, st.st_mode);
    if (S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    pending_.reserve(kBlock);
    return true;
}

SafeTextWriter::~SafeTextWriter()
{
    discard();
}

// Closes what is open and removes a temporary that was not renamed.
void SafeTextWriter::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        removeTemporary();
    } else if (finished_) {
        removeTemporary();
    }
    finished_ = false;
    if (folder_ >= 0)
        ::close(folder_);
    folder_ = -1;
}

void SafeTextWriter::removeTemporary()
{
    if (!temp_.empty())
        ::unlinkat(folder_, temp_.c_str(), 0);
}

void SafeTextWriter::abandon(const char* what, int error)
{
    if (fd_ >= 0) {
        ::close(fd_);
        removeTemporary();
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
    // A FIFO or a character device cannot be synced (EINVAL).
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        abandon(kWrite, errno);
    const int closed = ::close(fd_);
    const int closeError = errno;
    fd_ = -1;
    if (closed != 0) {
        removeTemporary();
        fail(name_, kClose, closeError);
    }
    finished_ = true;
}

void SafeTextWriter::commit()
{
    if (!finished_)
        finish();
    finished_ = false;
    if (temp_.empty())
        return; // written in place
    if (::renameat(folder_, temp_.c_str(), folder_, base_.c_str()) != 0) {
        const int e = errno;
        removeTemporary();
        fail(name_, kCreate, e);
    }
}

void saveStringList(const std::string& fileName, const std::vector<std::string>& lines)
{
    saveStringList<std::vector<std::string>>(fileName, lines);
}

} // namespace platform
