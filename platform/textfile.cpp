#include "platform/textfile.h"

#include "platform/errors.h"
#include "platform/sjis.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

std::string reasonText(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "ファイルが見つかりません";
    case EACCES:
    case EPERM:
        return "許可がありません";
    case ENOSPC:
    case EDQUOT:
        return "ディスクに空きがありません";
    case EISDIR:
        return "フォルダです";
    case EROFS:
        return "読み取り専用です";
    default:
        return "エラー番号 " + std::to_string(error);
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

// Opens for reading and refuses folders, which fopen would accept.
std::FILE* openForReading(const std::string& fileName)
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
    return f;
}

} // namespace

TextReader::TextReader(const std::string& fileName) : name_(fileName), buffer_(new char[BufferSize])
{
    file_ = openForReading(fileName);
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
    return std::string(readLineView());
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
            spanning_.append(begin, left);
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

std::vector<std::string> loadStringList(const std::string& fileName)
{
    std::FILE* f = openForReading(fileName);
    std::vector<std::string> lines;
    std::string current;
    bool pendingLine = false;  // something since the last line end
    bool afterCr = false;
    std::vector<char> buffer(kBufferSize);
    for (;;) {
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
        if (n == 0) {
            if (std::ferror(f)) {
                const int e = errno;
                std::fclose(f);
                fail(fileName, kRead, e ? e : EIO);
            }
            break;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (c == '\n' && afterCr) {
                afterCr = false;
                continue;
            }
            afterCr = c == '\r';
            if (c == '\r' || c == '\n') {
                lines.push_back(std::move(current));
                current.clear();
                pendingLine = false;
            } else {
                current += c;
                pendingLine = true;
            }
        }
    }
    if (std::fclose(f) != 0)
        fail(fileName, kClose, errno);
    if (pendingLine)
        lines.push_back(std::move(current));
    return lines;
}

namespace {

std::string folderOf(const std::string& utf8Name)
{
    const std::size_t slash = utf8Name.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return utf8Name.substr(0, slash + 1);
}

bool writeAll(int fd, const std::string& data)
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

void saveStringList(const std::string& fileName, const std::vector<std::string>& lines)
{
    const std::string target = osName(fileName, kCreate);
    if (target.empty() || target.back() == '/')
        fail(fileName, kCreate, EISDIR);

    // The temporary file sits beside the target so the rename stays within
    // one file system.
    std::random_device rd;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = folderOf(target) + ".vantrel-" + std::to_string(::getpid()) + "-" + std::to_string(rd()) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100))
            fail(fileName, kCreate, errno);
    }
    // Keep the permissions of the file being replaced.
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(fd, st.st_mode & 07777);

    auto abandon = [&](const char* what, int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        fail(fileName, what, error);
    };

    std::string chunk;
    for (const auto& line : lines) {
        chunk += line;
        chunk += "\r\n";
        if (chunk.size() >= kBufferSize) {
            if (!writeAll(fd, chunk))
                abandon(kWrite, errno);
            chunk.clear();
        }
    }
    if (!writeAll(fd, chunk))
        abandon(kWrite, errno);
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        abandon(kWrite, errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        abandon(kClose, errno);
    if (::rename(temp.c_str(), target.c_str()) != 0)
        abandon(kCreate, errno);
}

} // namespace platform
