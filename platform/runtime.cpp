/*
 * Implements the file, folder, path and conversion routines of runtime.h over POSIX calls.
 * Shift-JIS names pass through toOsName before any system call. A name that is too long or has no
 * file-system form names nothing, so fileExists, deleteFile and setCurrentDir return false rather
 * than throw. Folders travel as OsFolder bytes, and ReturnToFolder compares counts of exceptions
 * in flight to decide whether it may throw. The number and time parsers scan the text by hand,
 * accept only ASCII spaces and digits, and give checked numbers to the C library in the C locale.
 */
#include "platform/runtime.h"

#include "platform/errors.h"
#include "platform/sjis.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <limits>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// False for a name without a file-system form, and for one too long to be a
// path, which is known before it is converted.
bool toOsName(const std::string& name, std::string& out)
{
    // The length test comes first, so a huge settings line is never copied into a UTF-8 form.
    if (beyondPathLimit(name))
        return false;
    try {
        out = sjis::toUtf8(name);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

bool isBlank(char c)
{
    // Only the ASCII space is a blank; a tab or a full-width space makes a text fail to parse.
    return c == ' ';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The C locale, so "." is the decimal separator whatever the process locale.
locale_t cLocale()
{
    // Made once on first use and kept for the life of the process; both strtold_l and uselocale
    // read it.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Index just past the last "/" that is a byte of its own, or npos.
std::size_t lastSlash(const std::string& path)
{
    std::size_t found = std::string::npos;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        // The byte after a lead byte is skipped, so it is never taken for "/"; found keeps the
        // last match, so "/a/b.txt" gives 2.
        if (sjis::isLeadByte(c) && i + 1 < path.size()) {
            ++i;
            continue;
        }
        if (c == '/')
            found = i;
    }
    return found;
}

} // namespace

bool fileExists(const std::string& fileName)
{
    std::string name;
    if (!toOsName(fileName, name))
        return false;
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool deleteFile(const std::string& fileName)
{
    std::string name;
    if (!toOsName(fileName, name))
        return false;
    // A file the user may not write is not deleted either (root may).
    if (::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        return false;
    return ::unlink(name.c_str()) == 0;
}

OsFolder currentFolder()
{
    std::string buffer(256, '\0');
    // Starts at 256 bytes and doubles on ERANGE until the path fits; the resize trims the unused
    // zeros. Any other error gives an empty OsFolder.
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) {
            buffer.resize(std::char_traits<char>::length(buffer.c_str()));
            return OsFolder(buffer);
        }
        if (errno != ERANGE)
            return OsFolder();
        buffer.resize(buffer.size() * 2);
    }
}

bool enterFolder(const OsFolder& folder)
{
    return !folder.empty() && ::chdir(folder.bytes().c_str()) == 0;
}

std::string shownName(const OsFolder& folder)
{
    return sjis::describeUtf8(folder.bytes());
}

std::string pathIn(const OsFolder& folder, const std::string& fileName)
{
    // toUtf8 throws EConvertError for a name without a UTF-8 form, and the error reaches the
    // caller.
    return folder.bytes() + "/" + sjis::toUtf8(fileName);
}

// Records how many exceptions are in flight now, so the destructor can tell a normal exit from
// unwinding.
ReturnToFolder::ReturnToFolder(OsFolder folder)
    : folder_(std::move(folder)), errorsInFlight_(std::uncaught_exceptions())
{
}

ReturnToFolder::~ReturnToFolder() noexcept(false)
{
    if (enterFolder(folder_))
        return;
    // An empty folder fails without a system call, which leaves errno stale, so ENOENT is reported
    // instead.
    const int error = folder_.empty() ? ENOENT : errno;
    // Equal counts mean the scope ended normally. While unwinding, a throw would call
    // std::terminate, so the failure is dropped and the first error stands.
    if (std::uncaught_exceptions() == errorsInFlight_)
        throw EInOutError("フォルダ " + shownName(folder_) + " に戻れません", error);
}

bool beyondPathLimit(std::string_view name)
{
    // A name must also fit its closing zero: if PATH_MAX is 4096, a 4096-byte name is refused.
    return name.size() >= PATH_MAX;
}

bool setCurrentDir(const std::string& dir)
{
    std::string name;
    if (dir.empty() || !toOsName(dir, name))
        return false;
    return ::chdir(name.c_str()) == 0;
}

std::string extractFileDir(const std::string& path)
{
    const std::size_t slash = lastSlash(path);
    if (slash == std::string::npos)
        return std::string();
    // A slash at index 0 leaves the root itself rather than an empty folder.
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string extractFileName(const std::string& path)
{
    const std::size_t slash = lastSlash(path);
    if (slash == std::string::npos)
        return path;
    return path.substr(slash + 1);
}

int strToInt(const std::string& text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t digitsFrom = i;
    long long value = 0;
    bool tooLarge = false;
    // The bound is 2147483648 so that "-2147483648" still reads. Past it, digits are consumed but
    // not added, so a long digit string cannot overflow long long.
    while (i < n && isDigit(text[i])) {
        if (!tooLarge) {
            value = value * 10 + (text[i] - '0');
            if (value > 2147483648LL)
                tooLarge = true;
        }
        ++i;
    }
    // Without digits, "+" or a blank text fails; "2147483648" passes the scan but fails the int
    // bound below.
    const bool anyDigit = i > digitsFrom;
    while (i < n && isBlank(text[i]))
        ++i;
    if (negative)
        value = -value;
    if (!anyDigit || i != n || tooLarge || value > std::numeric_limits<int>::max() ||
        value < std::numeric_limits<int>::min())
        throw EConvertError(quotedMessage(text, " は整数ではありません"));
    return static_cast<int>(value);
}

bool tryStrToFloat(std::string_view text, long double& value)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    // from lies after the leading blanks, so the text given to strtold_l starts at the sign or a
    // digit.
    const std::size_t from = i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    bool separator = false;
    if (i < n && text[i] == '.') {
        separator = true;
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // A digit or the separator must follow the sign; "." alone reads as 0.
    if (digits == 0 && !separator)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    const std::size_t to = i;
    while (i < n && isBlank(text[i]))
        ++i;
    if (i != n)
        return false;
    // The text is checked; the C library converts it with correct rounding.
    const std::string number(text.substr(from, to - from));
    // No digits means "." or "-.", which strtold would refuse, so they read as 0 here.
    if (digits == 0) {
        value = 0;
        return true;
    }
    errno = 0;
    char* end = nullptr;
    const long double v = strtold_l(number.c_str(), &end, cLocale());
    // An overflow such as "1e99999" comes out infinite and is refused.
    if (end != number.c_str() + number.size() || std::isinf(v))
        return false;
    // Below the smallest extended value: a non-zero text that comes out as 0.
    if (v == 0 && number.find_first_of("123456789") < number.find_first_of("eE"))
        return false;
    value = v;
    return true;
}

long double strToFloat(const std::string& text)
{
    long double value = 0;
    if (!tryStrToFloat(text, value))
        throw EConvertError(quotedMessage(text, " は浮動小数点数ではありません"));
    return value;
}

std::string floatToStr(long double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";

    // Fifteen significant digits, rounded to nearest, as d.dddddddddddddde±x.
    char buffer[64];
    // The C locale is swapped in around snprintf so that the point is ".", then the previous
    // locale is restored.
    const locale_t previous = uselocale(cLocale());
    std::snprintf(buffer, sizeof buffer, "%.14Le", std::fabs(value));
    uselocale(previous);
    std::string digits;
    const char* p = buffer;
    // Collects the mantissa digits and skips the point: 1234.5 gives "1.23450000000000e+03",
    // digits "123450000000000" and exponent 3, then "12345" after trimming.
    for (; *p && *p != 'e'; ++p)
        if (isDigit(*p))
            digits += *p;
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    // Fixed notation covers exponents -4 to 14: 0.0001 becomes "0." plus three zeros plus "1";
    // 1E15 and above use the E form.
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            // whole is the count of integer digits: for 1234.5 it is 4, which gives "1234.5".
            const auto whole = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                out += digits;
                out.append(whole - digits.size(), '0');
            } else {
                out += digits.substr(0, whole);
                out += '.';
                out += digits.substr(whole);
            }
        }
    } else {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    return out;
}

TimeOfDay strToTime(const std::string& text)
{
    // Declared to return TimeOfDay so that each branch can return refuse(); it always throws.
    auto refuse = [&text]() -> TimeOfDay { throw EConvertError(quotedMessage(text, " は時刻ではありません")); };
    const std::size_t n = text.size();
    std::size_t i = 0;
    int parts[3] = {0, 0, 0};
    int count = 0;
    for (;;) {
        while (i < n && isBlank(text[i]))
            ++i;
        const std::size_t from = i;
        int v = 0;
        while (i < n && isDigit(text[i])) {
            // Capping keeps v below 10000 whatever the digit count, and any such value fails the
            // range check.
            if (v < 1000)
                v = v * 10 + (text[i] - '0');
            ++i;
        }
        if (i == from)
            return refuse();
        parts[count++] = v;
        // After three parts a ":" is not consumed, so "1:2:3:4" fails at the end check; "7:05"
        // gives 7, 5, 0.
        if (i < n && text[i] == ':' && count < 3) {
            ++i;
            continue;
        }
        while (i < n && isBlank(text[i]))
            ++i;
        if (i != n)
            return refuse();
        break;
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return refuse();
    return TimeOfDay{parts[0], parts[1], parts[2]};
}

} // namespace platform
