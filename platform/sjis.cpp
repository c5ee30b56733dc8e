#include "platform/sjis.h"

#include "platform/errors.h"

#include <cerrno>
#include <cstdio>
#include <iconv.h>

namespace platform::sjis {

namespace {

// One conversion descriptor per direction and thread; iconv_t is not shared.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input. On a byte sequence that cannot be converted,
    // onBad(rest, restLength, out) appends what stands for it and returns how
    // many bytes to skip; it returns 0 to stop the conversion (result false).
    template <class OnBad>
    bool convert(std::string_view input, std::string& out, OnBad onBad)
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw EConvertError("文字コードの変換を準備できません");
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.clear();
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char buffer[4096];
        while (inLeft > 0) {
            char* o = buffer;
            std::size_t oLeft = sizeof buffer;
            const std::size_t r = iconv(cd_, &in, &inLeft, &o, &oLeft);
            out.append(buffer, static_cast<std::size_t>(o - buffer));
            if (r != static_cast<std::size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (a sequence cut short at the end).
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            const std::size_t skip = onBad(in, inLeft, out);
            if (skip == 0)
                return false;
            in += skip;
            inLeft -= skip;
        }
        char* o = buffer;
        std::size_t oLeft = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &o, &oLeft);
        out.append(buffer, static_cast<std::size_t>(o - buffer));
        return true;
    }

private:
    iconv_t cd_;
};

Converter& toUnicode()
{
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

Converter& toSjis()
{
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

std::string hexByte(unsigned char c)
{
    char b[8];
    std::snprintf(b, sizeof b, "\\x%02X", c);
    return b;
}

// Length of a well-formed UTF-8 character at s, or 0.
std::size_t utf8Length(const char* s, std::size_t left, char32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(s[0]);
    std::size_t n;
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        n = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (left < n)
        return 0;
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// The encoder's answer to a character without a CP932 form: a raw-byte
// character becomes its byte again; anything else stops the conversion.
std::size_t rawByteBack(const char* rest, std::size_t left, std::string& out)
{
    char32_t cp = 0;
    const std::size_t n = utf8Length(rest, left, cp);
    if (n == 0 || cp > 0xFFFF || !isRawByteChar(static_cast<char16_t>(cp)))
        return 0;
    out += static_cast<char>(cp - 0xF700);
    return n;
}

// Stops a conversion at what does not convert.
std::size_t stop(const char*, std::size_t, std::string&)
{
    return 0;
}

// The decoder's answer to a byte that is not Shift-JIS: its raw-byte character.
std::size_t rawByteOut(const char* rest, std::size_t, std::string& out)
{
    const char16_t c = rawByteChar(static_cast<unsigned char>(rest[0]));
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
    return 1;
}

// A Shift-JIS text as UTF-8; never fails.
std::string decoded(std::string_view text)
{
    std::string utf8;
    toUnicode().convert(text, utf8, rawByteOut);
    return utf8;
}

// The one rule for names: the Shift-JIS form must convert back to the very
// text. Raw-byte characters stand for their bytes in a widget's text; a
// file-system name has none.
bool encodeName(const std::string& utf8, std::string& out, bool rawBytes)
{
    return toSjis().convert(utf8, out, rawBytes ? rawByteBack : stop) && decoded(out) == utf8;
}

// A message's answer to what does not convert: a malformed byte as \xNN, a
// character as \uXXXX.
std::size_t escaped(const char* rest, std::size_t left, std::string& out)
{
    char32_t cp = 0;
    const std::size_t n = utf8Length(rest, left, cp);
    if (n == 0) {
        out += hexByte(static_cast<unsigned char>(rest[0]));
        return 1;
    }
    char b[16];
    std::snprintf(b, sizeof b, "\\u%04X", static_cast<unsigned>(cp));
    out += b;
    return n;
}

// A text for a message: what has no Shift-JIS form escaped.
std::string describeText(const std::string& utf8)
{
    std::string out;
    toSjis().convert(utf8, out, escaped);
    return out;
}

[[noreturn]] void throwNoSjisForm(const std::string& described)
{
    throw EConvertError(quotedMessage(described, " はシフトJISに変換できません"));
}

std::string qstringToUtf8(const QString& text)
{
    const QByteArray u = text.toUtf8();
    return std::string(u.constData(), static_cast<std::size_t>(u.size()));
}

} // namespace

std::string describeUtf8(const std::string& utf8)
{
    std::string out;
    if (encodeName(utf8, out, false))
        return out;
    // Character by character: which ones do not come back.
    out.clear();
    std::string one;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const std::size_t n = utf8Length(utf8.data() + i, utf8.size() - i, cp);
        if (n > 0 && encodeName(utf8.substr(i, n), one, false)) {
            out += one;
            i += n;
        } else {
            i += escaped(utf8.data() + i, utf8.size() - i, out);
        }
    }
    return out;
}

bool isLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

std::size_t wholeCharacterBytes(std::string_view text, std::size_t maxBytes)
{
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + (isLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1);
        if (next > maxBytes || next > text.size())
            break;
        end = next;
    }
    return end;
}

QString toQString(std::string_view text)
{
    const std::string utf8 = decoded(text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string fromQString(const QString& text)
{
    const std::string utf8 = qstringToUtf8(text);
    std::string out;
    if (!toSjis().convert(utf8, out, rawByteBack))
        throwNoSjisForm(describeText(utf8));
    return out;
}

bool representable(const QString& text)
{
    std::string out;
    return toSjis().convert(qstringToUtf8(text), out, rawByteBack);
}

std::string nameFromQString(const QString& name)
{
    const std::string utf8 = qstringToUtf8(name);
    std::string out;
    if (!encodeName(utf8, out, true))
        throwNoSjisForm(describeUtf8(utf8));
    return out;
}

bool nameRepresentable(const QString& name)
{
    std::string out;
    return encodeName(qstringToUtf8(name), out, true);
}

std::string toUtf8(const std::string& text)
{
    std::string out;
    if (!toUnicode().convert(text, out, stop)) {
        // Name the text as it is, with the bytes that are not Shift-JIS escaped.
        std::string named;
        std::string ignored;
        for (std::size_t i = 0; i < text.size();) {
            const auto c = static_cast<unsigned char>(text[i]);
            const std::size_t n = (isLeadByte(c) && i + 1 < text.size()) ? 2 : 1;
            if (toUnicode().convert(text.substr(i, n), ignored, stop)) {
                named += text.substr(i, n);
                i += n;
            } else {
                named += hexByte(c);
                i += 1;
            }
        }
        throw EConvertError(quotedMessage(named, " はシフトJISの文字列として正しくありません"));
    }
    return out;
}

std::string fromUtf8(const std::string& utf8)
{
    std::string out;
    if (!encodeName(utf8, out, false))
        throwNoSjisForm(describeUtf8(utf8));
    return out;
}

} // namespace platform::sjis
