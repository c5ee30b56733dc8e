#pragma once
// Text files as the system reads and writes them. Every failure raises
// EInOutError naming the file and the reason; an opened file is closed on every
// way out.
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What a look at a line answers: wanted, not wanted, or not known yet.
enum class Wanted { No, Yes, Maybe };
// Sees a line's bytes in pieces, in order; last is true for the piece that
// ends the line.
using LineLook = std::function<Wanted(std::string_view piece, bool last)>;

// Line reader: a CR ends a line and an LF right after it is skipped; a lone LF
// stays inside the line; a byte 0x1A ends the text; a line read after the end
// is an empty text. Memory is bounded by the longest line; a line that does
// not fit in memory raises EInOutError. Opening never waits: a FIFO without a
// writer reads as an empty file.
class TextReader {
public:
    explicit TextReader(const std::string& fileName); // opens; throws
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Bytes read from the file at a time; the writers pass on as much at once.
    static constexpr std::size_t BufferSize = 64 * 1024;

    // The next line; one that ran over the buffer is handed over, not copied.
    std::string readLine();
    // The next line without copying it: a view into the reader's buffer,
    // valid until the next read, eof() or close().
    std::string_view readLineView();
    // The next line if look wants it, handed over; nothing if not. look sees
    // the line in pieces until it answers Yes or No, and Maybe for the last
    // piece counts as No. A line not wanted is passed over without being held
    // whole, however long: a search reads past a long row at the cost of its
    // look. A wanted line of a regular file that was no longer held is read
    // again from its start.
    std::optional<std::string> readLineIf(const LineLook& look);
    bool eof();
    void close();

private:
    bool takeBufferedLine(std::string_view& line);
    bool fill();
    void skipLineFeed();
    std::string_view nextPiece(bool& ended);
    void hold(std::string_view piece, bool ended);
    std::string_view readSpanningLine();
    std::optional<std::string> readSpanningLineIf(const LineLook& look);
    void rewind(std::uint64_t offset);
    std::string name_;
    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::size_t got_ = 0;      // bytes the last read put in the buffer, before a cut at 0x1A
    std::uint64_t offset_ = 0; // where in the file the buffer starts
    std::uint64_t size_ = 0;   // of a regular file, when opened
    bool regular_ = false;     // a regular file, which can be read again from any point
    std::size_t unread_ = 0;   // bytes of a regular file not yet in the buffer
    bool markSeen_ = false;    // the buffer ends at a byte 0x1A
    bool atEnd_ = false;
    bool afterCr_ = false; // an LF at the next read belongs to the last line end
    std::string spanning_; // a line that runs over a buffer's end
};

// The common cases inline: a line whose CR and following byte lie in the
// buffer, and a buffer with bytes left.
inline bool TextReader::takeBufferedLine(std::string_view& line)
{
    if (afterCr_ || pos_ >= end_)
        return false;
    const char* begin = buffer_.get() + pos_;
    const std::size_t left = end_ - pos_;
    const char* cr = static_cast<const char*>(std::memchr(begin, '\r', left));
    if (!cr || cr + 1 == begin + left)
        return false;
    const std::size_t length = static_cast<std::size_t>(cr - begin);
    pos_ += length + 1;
    if (cr[1] == '\n')
        ++pos_;
    line = std::string_view(begin, length);
    return true;
}

inline std::string_view TextReader::readLineView()
{
    std::string_view line;
    return takeBufferedLine(line) ? line : readSpanningLine();
}

inline bool TextReader::eof()
{
    if (!afterCr_ && pos_ < end_)
        return false;
    skipLineFeed();
    return !fill();
}

// A file written whole or not at all: the lines (each with CR LF) go to a
// temporary ".<name>.vantrel-<pid>-<n>.tmp" beside the file, which commit()
// renames into place. A writer left without commit (an error on the way)
// removes its temporary, so the name holds either the previous file or the
// whole new one. A name that is a symbolic link is saved through it: the
// temporary goes beside the file the links finally name and replaces that
// file, and the links stay. Each link is followed from the folder that holds
// it, as the system follows it, so a chain the system resolves is saved
// through whatever the length of its texts. Every step after the links works
// on that file's folder as opened once (as a path: a folder the user may
// write but not list will do), so a folder swapped meanwhile cannot split
// them.
// A file the user may not write is refused, as opening it for writing would
// be. A node that is no regular file (a FIFO, a device) is never renamed
// over: the lines go into it in place, as a plain write puts them; a FIFO
// without a reader fails at once instead of waiting for one, and one whose
// reader leaves fails as any write does (the programs ignore SIGPIPE).
// Leftovers of earlier saves of the same file that were killed before their
// rename are removed, unless their process still runs; a leftover whose name
// gives no possible process is left alone. Errors raise EInOutError naming
// fileName, a lack of memory too.
class SafeTextWriter {
public:
    explicit SafeTextWriter(const std::string& fileName); // creates the temporary; throws
    ~SafeTextWriter();                                    // removes it unless committed
    SafeTextWriter(const SafeTextWriter&) = delete;
    SafeTextWriter& operator=(const SafeTextWriter&) = delete;

    void writeLine(std::string_view line) { writeLine({line}); }
    // One line from its parts, without joining them first: a part of a
    // buffer's size or more goes to the file as it stands.
    void writeLine(std::initializer_list<std::string_view> parts);
    // Writes out, syncs and closes the temporary, which stays beside the file
    // until commit(); throws. A later commit() only renames.
    void finish();
    void commit(); // finishes when not yet done, then renames; throws

private:
    void open();
    bool openInPlace();
    void put(std::string_view bytes);
    void flush();
    void removeTemporary();
    void discard();
    [[noreturn]] void abandon(const char* what, int error);
    std::string name_;
    int folder_ = -1;  // the folder of the file the name finally names
    std::string base_; // that file's name in it, in the OS's form
    std::string temp_; // the temporary's name in it; empty when written in place
    std::string pending_;
    int fd_ = -1;
    bool finished_ = false; // the temporary is whole and closed
};

// String list: a line ends at CR LF, a lone CR or a lone LF; a last line
// without line end counts; a line end at the very end adds no empty line.
// Reading stops after maxLines lines: a longer file costs no more. A line
// takes room by its own size, never by the size of the file. Opens as
// TextReader does, never waiting.
std::vector<std::string> loadStringList(const std::string& fileName, std::size_t maxLines = SIZE_MAX);

// The lines through a SafeTextWriter: a failed write leaves the previous file whole.
void saveStringList(const std::string& fileName, const std::vector<std::string>& lines);
// The same from any lines that view as texts (shared texts, views): lines
// that others keep are written from where they are, not copied.
template <class Lines>
requires std::convertible_to<std::ranges::range_reference_t<const Lines>, std::string_view>
void saveStringList(const std::string& fileName, const Lines& lines)
{
    SafeTextWriter file(fileName);
    for (const auto& line : lines)
        file.writeLine(std::string_view(line));
    file.commit();
}

} // namespace platform
