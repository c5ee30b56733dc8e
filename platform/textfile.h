#pragma once
// Text files as the system reads and writes them. Every failure raises
// EInOutError naming the file and the reason; an opened file is closed on every
// way out.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// Line reader: a CR ends a line and an LF right after it is skipped; a lone LF
// stays inside the line; a byte 0x1A ends the text; a line read after the end
// is an empty text. Memory is bounded by the longest line.
class TextReader {
public:
    explicit TextReader(const std::string& fileName);  // opens; throws
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    std::string readLine();
    bool eof();
    void close();

private:
    bool fill();
    std::string name_;
    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
};

// Line writer: every line ends with CR LF. Creates or empties the file.
class TextWriter {
public:
    explicit TextWriter(const std::string& fileName);  // creates; throws
    ~TextWriter();                                      // closes, never throws
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    void writeLine(const std::string& line);
    void close();  // throws when the data cannot be flushed

private:
    std::string name_;
    std::FILE* file_ = nullptr;
};

// A file written whole or not at all: the lines (each with CR LF) go to a
// temporary ".<name>.vantrel-<pid>-<n>.tmp" beside the file, which commit()
// renames into place. A writer left without commit (an error on the way)
// removes its temporary, so the name holds either the previous file or the
// whole new one. Leftovers of earlier saves of the same file that were killed
// before their rename are removed, unless their process still runs. Errors
// raise EInOutError naming fileName.
class SafeTextWriter {
public:
    explicit SafeTextWriter(const std::string& fileName);  // creates the temporary; throws
    ~SafeTextWriter();                                      // removes it unless committed
    SafeTextWriter(const SafeTextWriter&) = delete;
    SafeTextWriter& operator=(const SafeTextWriter&) = delete;

    void writeLine(const std::string& line);
    // Writes out, syncs and closes the temporary, which stays beside the file
    // until commit(); throws. A later commit() only renames.
    void finish();
    void commit();  // finishes when not yet done, then renames; throws

private:
    void flush();
    [[noreturn]] void abandon(const char* what, int error);
    std::string name_;
    std::string target_;
    std::string temp_;
    std::string pending_;
    int fd_ = -1;
    bool finished_ = false;  // the temporary is whole and closed
};

// String list: a line ends at CR LF, a lone CR or a lone LF; a last line
// without line end counts; a line end at the very end adds no empty line.
// Reading stops after maxLines lines: a longer file costs no more.
std::vector<std::string> loadStringList(const std::string& fileName, std::size_t maxLines = SIZE_MAX);

// The lines through a SafeTextWriter: a failed write leaves the previous file whole.
void saveStringList(const std::string& fileName, const std::vector<std::string>& lines);

} // namespace platform
