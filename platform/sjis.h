#pragma once
// The only place where Shift-JIS texts meet QString and the file system's UTF-8.
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::sjis {

// Lead byte of a double-byte Shift-JIS (CP932) character.
bool isLeadByte(unsigned char c);
// The length of the longest start of text, at most maxBytes long, made of
// whole characters: a double-byte character counts only with its second
// byte, so a lead byte at the very end is no character of its own.
std::size_t wholeCharacterBytes(std::string_view text, std::size_t maxBytes);

// For widgets; never fails. A byte that is not valid Shift-JIS (0x80, 0xA0,
// 0xFD-0xFF, a lead byte without its pair, an unassigned pair's lead byte)
// shows as the private-use character rawByteChar(byte), which the decoder
// never yields otherwise, so it comes back as that byte.
QString toQString(std::string_view text);
// From widgets. Throws EConvertError when a character has no Shift-JIS form.
std::string fromQString(const QString& text);
// True when every character of the text has a Shift-JIS form (raw bytes
// included).
bool representable(const QString& text);
// The character that stands for an undecodable byte (0x80-0xFF).
constexpr char16_t rawByteChar(unsigned char byte)
{
    return static_cast<char16_t>(0xF700 + byte);
}
constexpr bool isRawByteChar(char16_t c)
{
    return c >= 0xF780 && c <= 0xF7FF;
}

// Names of folders and files. Shift-JIS holds a few characters only as
// another one (〜 U+301C is 0x8160, which converts back as ～ U+FF5E; ¥ U+00A5
// is 0x5C, "\"), and a name that went in so would name another file. A name
// converts only when its Shift-JIS form converts back to the very same text;
// a character that does not come back is one without a Shift-JIS form.

// From widgets, as fromQString (raw bytes included); throws EConvertError
// naming the text when the name does not come back.
std::string nameFromQString(const QString& name);
// True when nameFromQString takes the name.
bool nameRepresentable(const QString& name);

// For file-system calls. Both throw EConvertError naming the text when it has
// no form in the target encoding; nothing is replaced silently. fromUtf8
// takes a name: it converts only what comes back.
std::string toUtf8(const std::string& text);
std::string fromUtf8(const std::string& utf8);
// A file-system name as a Shift-JIS text for a message: characters without a
// Shift-JIS form that comes back show as \uXXXX, malformed bytes as \xNN.
// Never fails.
std::string describeUtf8(const std::string& utf8);

} // namespace platform::sjis
