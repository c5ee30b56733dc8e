#pragma once
// Exceptions of the layer. Messages are Shift-JIS, like every text of the system.
#include <stdexcept>
#include <string>

namespace platform {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

// A text file could not be opened, created, read, written or closed.
class EInOutError : public Exception {
public:
    EInOutError(const std::string& message, int errorCode) : Exception(message), errorCode_(errorCode) {}
    int errorCode() const { return errorCode_; }

private:
    int errorCode_;
};

// A text could not be converted: a number, a time, or a text without a form
// in the target encoding.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

} // namespace platform
