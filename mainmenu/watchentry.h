#pragma once
// A watch-list line as the editor shows it: fields 1 to 11 are edit texts,
// fields 12 and 13 the two radio pairs.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mainmenu {

constexpr int WatchTextFields = 11;

// The texts are views: into the line split, or into whatever the fields are
// built from, which must outlive them.
struct WatchEntryFields {
    std::array<std::string_view, WatchTextFields> texts; // fields 1 to 11 in order
    bool wariai = false;                                 // field 12 is exactly "wariai"
    bool highlow = false;                                // field 13 is exactly "highlow"
};

// Missing fields read as empty, fields past the 13th are dropped, and any
// mode value but the exact keys selects "kingaku" and "last".
WatchEntryFields SplitWatchEntry(std::string_view line);

// Always 13 fields joined with ","; nothing is quoted, trimmed or checked.
// The line is built at its size at once: a long field is copied once.
std::string JoinWatchEntry(const WatchEntryFields& fields);

// The slot number shown for an index: "1" to "30".
std::string SlotNumberText(std::int16_t index);

} // namespace mainmenu
