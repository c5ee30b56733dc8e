#pragma once
// A text held once however many keep it: a window's data and the edits that
// show it, or a part of it, share one buffer, so a line of hundreds of
// megabytes costs its size once. The bytes never change; a new text is a new
// buffer.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

class SharedText {
public:
    SharedText() = default;
    // Holds the text given; one moved in is not copied.
    SharedText(std::string text) : owner_(std::make_shared<const std::string>(std::move(text))), view_(*owner_) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}

    // The part of these bytes that within views, in the same buffer; within
    // lies in view().
    SharedText part(std::string_view within) const
    {
        SharedText p;
        p.owner_ = owner_;
        p.view_ = within;
        return p;
    }

    std::string_view view() const { return view_; }
    operator std::string_view() const { return view_; }

    friend bool operator==(const SharedText& a, std::string_view b) { return a.view_ == b; }

private:
    std::shared_ptr<const std::string> owner_;
    std::string_view view_;
};

} // namespace platform
