#include "platform/textfile.h"

#include "platform/errors.h"
#include "platform/sjis.h"

#include <cerrno>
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

TextReader::TextReader(const std::string& fileName) : name_(fileName), buffer_(kBufferSize)
{
    file_ = openForReading(fileName);
}

TextReader::~TextReader()
{
    if (file_)
        std::fclose(file_);
}

bool TextReader::fill()
{
    if (atEnd_ || !file_)
        return false;
    if (pos_ < end_)
        return true;
    pos_ = 0;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (end_ == 0) {
        if (std::ferror(file_)) {
            const int e = errno;
            fail(name_, kRead, e ? e : EIO);
        }
        atEnd_ = true;
        return false;
    }
    return true;
}

bool TextReader::eof()
{
    if (!fill())
        return true;
    if (buffer_[pos_] == '\x1A') {
        atEnd_ = true;
        return true;
    }
    return false;
}

std::string TextReader::readLine()
{
    std::string line;
    while (fill()) {
        const char* begin = buffer_.data() + pos_;
        const char* stop = begin;
        const char* last = buffer_.data() + end_;
        while (stop != last && *stop != '\r' && *stop != '\x1A')
            ++stop;
        line.append(begin, static_cast<std::size_t>(stop - begin));
        pos_ += static_cast<std::size_t>(stop - begin);
        if (stop == last)
            continue;
        if (*stop == '\x1A') {
            atEnd_ = true;
            break;
        }
        ++pos_;  // the CR
        if (fill() && buffer_[pos_] == '\n')
            ++pos_;
        break;
    }
    return line;
}

void TextReader::close()
{
    if (!file_)
        return;
    std::FILE* f = file_;
    file_ = nullptr;
    atEnd_ = true;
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
