#pragma once
// The only place where Shift-JIS texts meet QString and the file system's UTF-8.
#include <QString>
#include <string>

namespace platform::sjis {

// Lead byte of a double-byte Shift-JIS (CP932) character.
bool isLeadByte(unsigned char c);

// For widgets. Bytes that are not valid Shift-JIS show as U+FFFD; never fails.
QString toQString(const std::string& text);
// From widgets. Throws EConvertError when a character has no Shift-JIS form.
std::string fromQString(const QString& text);
// True when every character of the text has a Shift-JIS form.
bool representable(const QString& text);

// For file-system calls. Both throw EConvertError naming the text when it has
// no form in the target encoding; nothing is replaced silently.
std::string toUtf8(const std::string& text);
std::string fromUtf8(const std::string& utf8);

} // namespace platform::sjis
