#pragma once
// Run-time routines: files, folders, path parts and conversions.
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// File names are Shift-JIS; relative names resolve in the current folder.
bool fileExists(const std::string& fileName); // a regular file (not a folder)
// False when the file is not deleted, also when the user may not write it.
bool deleteFile(const std::string& fileName);
// A folder named by a text (from the settings or a window).
bool setCurrentDir(const std::string& dir);
// True when a name (a Shift-JIS text) is too long for the system to take: its
// file-system form is never shorter, and with its closing zero it would not
// fit the path limit (PATH_MAX). Such a name names no file or folder; this is
// known from its length alone, before it is copied or converted.
bool beyondPathLimit(std::string_view name);

// A folder in the file system's own form: the bytes the system gives for it,
// whether or not they have a Shift-JIS form. A type of its own, so that it is
// never taken for a text; it becomes one only to be shown.
class OsFolder {
public:
    OsFolder() = default;
    explicit OsFolder(std::string bytes) : bytes_(std::move(bytes)) {}
    const std::string& bytes() const { return bytes_; }
    bool empty() const { return bytes_.empty(); }
    bool operator==(const OsFolder&) const = default;

private:
    std::string bytes_;
};

OsFolder currentFolder(); // empty when the system cannot tell it
bool enterFolder(const OsFolder& folder);
// The folder as a text for a message; never fails.
std::string shownName(const OsFolder& folder);
// The full name of a file (a Shift-JIS name) in the folder, in the file
// system's form; EConvertError when the name has no such form.
std::string pathIn(const OsFolder& folder, const std::string& fileName);

// Makes the folder current again when it goes out of scope, however the
// scope is left. When that fails on a normal way out, it raises EInOutError:
// the files that follow would land in another folder. On the way out of an
// error, that error stands.
class ReturnToFolder {
public:
    explicit ReturnToFolder(OsFolder folder);
    ~ReturnToFolder() noexcept(false);
    ReturnToFolder(const ReturnToFolder&) = delete;
    ReturnToFolder& operator=(const ReturnToFolder&) = delete;

private:
    OsFolder folder_;
    int errorsInFlight_;
};

// Path parts, split at the last "/" (never at the second byte of a double-byte
// character). extractFileDir("/a/b.txt") is "/a", of "/b.txt" is "/", of
// "b.txt" is "". extractFileName gives what follows the last "/".
std::string extractFileDir(const std::string& path);
std::string extractFileName(const std::string& path);

// Decimal integer: optional blanks around, optional sign, digits, within 32
// bits. Otherwise EConvertError "'%s' は整数ではありません".
int strToInt(const std::string& text);

// Decimal number in extended precision (the Japanese decimal separator ".",
// whatever the process locale). False when the text is not a number.
bool tryStrToFloat(std::string_view text, long double& value);
// As above; EConvertError "'%s' は浮動小数点数ではありません" on failure.
long double strToFloat(const std::string& text);
// General number format: 15 significant digits, no trailing zeros, fixed
// notation from 0.0001 to below 1E15, else d.dddE[-]x.
std::string floatToStr(long double value);

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};
// Hour[:minute[:second]], blanks before each part and at the end; hour 0-23,
// minute and second 0-59. Otherwise EConvertError "'%s' は時刻ではありません".
TimeOfDay strToTime(const std::string& text);

} // namespace platform
