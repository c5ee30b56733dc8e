#pragma once
// Exceptions of the layer. Messages are Shift-JIS, like every text of the system.
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// The message is held once and shared by the copies that throwing and
// catching make, so an error that quotes a long text costs that text once.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::make_shared<const std::string>(std::move(message))) {}
    const char* what() const noexcept override { return message_->c_str(); }
    const std::string& message() const { return *message_; }

private:
    std::shared_ptr<const std::string> message_;
};

// A text file could not be opened, created, read, written or closed.
class EInOutError : public Exception {
public:
    EInOutError(std::string message, int errorCode) : Exception(std::move(message)), errorCode_(errorCode) {}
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

// "'<text>'<rest>", the message of a text that does not convert, made at its
// size at once: the text may be a settings line of any length.
inline std::string quotedMessage(std::string_view text, std::string_view rest)
{
    std::string message;
    message.reserve(text.size() + rest.size() + 2);
    message.append(1, '\'').append(text).append(1, '\'').append(rest);
    return message;
}

} // namespace platform
