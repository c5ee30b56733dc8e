#pragma once
// Run-time routines: files, folders, path parts and conversions.
#include <string>
#include <utility>

namespace platform {

// File names are Shift-JIS; relative names resolve in the current folder.
bool fileExists(const std::string& fileName);  // a regular file (not a folder)
bool deleteFile(const std::string& fileName);
std::string getCurrentDir();
bool setCurrentDir(const std::string& dir);

// Makes the folder current again when it goes out of scope, however the
// scope is left (an error on its way out included).
class ReturnToFolder {
public:
    explicit ReturnToFolder(std::string folder) : folder_(std::move(folder)) {}
    ~ReturnToFolder() { setCurrentDir(folder_); }
    ReturnToFolder(const ReturnToFolder&) = delete;
    ReturnToFolder& operator=(const ReturnToFolder&) = delete;

private:
    std::string folder_;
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
bool tryStrToFloat(const std::string& text, long double& value);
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
