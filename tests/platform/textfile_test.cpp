#include "platform/errors.h"
#include "platform/runtime.h"
#include "platform/textfile.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <optional>
#include <set>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace platform;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> readAll(const std::string& name)
{
    TextReader reader(name);
    std::vector<std::string> lines;
    while (!reader.eof())
        lines.push_back(reader.readLine());
    return lines;
}

// Takes write permission from a folder for the life of the object. Root
// ignores permissions, so a root test process acts as "nobody" meanwhile.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const fs::path& dir) : dir_(dir)
    {
        fs::permissions(dir_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        if (::geteuid() == 0)
            dropped_ = ::seteuid(65534) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (dropped_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
        fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add);
    }

private:
    fs::path dir_;
    bool dropped_ = false;
};

template <class Fn>
EInOutError ioErrorOf(Fn&& fn)
{
    try {
        fn();
    } catch (const EInOutError& e) {
        return e;
    }
    ADD_FAILURE() << "no EInOutError";
    return EInOutError("", 0);
}

// A pid that no process has: a child that has ended.
std::string deadPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return std::to_string(child);
}

// A character device whose major number has no driver (none is listed in
// /proc/devices); false where no device can be made.
bool makeDeviceWithoutDriver(const fs::path& node)
{
    std::ifstream devices("/proc/devices");
    std::set<unsigned> taken;
    std::string line;
    std::getline(devices, line); // "Character devices:"
    while (std::getline(devices, line) && !line.empty())
        taken.insert(static_cast<unsigned>(std::stoul(line)));
    for (unsigned major = 240; major < 255; ++major)
        if (!taken.count(major))
            return ::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(major, 0)) == 0;
    return false;
}

// Runs fn in a child process once prepare() has set it up, and returns what
// fn returned; nothing when prepare() fails or the child does not end well.
std::optional<std::string> inChild(const std::function<bool()>& prepare, const std::function<std::string()>& fn)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        if (!prepare())
            ::_exit(2);
        std::string out;
        try {
            out = fn();
        } catch (...) {
            ::_exit(3); // never back into the test runner
        }
        const bool written = ::write(pipeFds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string out;
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0)
        out.append(chunk, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return out;
}

// fn in a child process as an ordinary user who owns the current folder and
// what it holds (as root, uid 65534 takes them over first); nothing when no
// ordinary user can be had.
std::optional<std::string> asOrdinaryUser(const std::function<std::string()>& fn)
{
    return inChild(
        [] {
            if (::geteuid() != 0)
                return true;
            constexpr uid_t nobody = 65534;
            bool owned = ::chown(".", nobody, nobody) == 0;
            for (const auto& e : fs::recursive_directory_iterator("."))
                owned = owned && ::lchown(e.path().c_str(), nobody, nobody) == 0;
            return owned && ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
        },
        fn);
}

// fn in a child process that may map at most extra bytes more than it has
// mapped now.

std::optional<std::string> withAddressSpace(std::size_t extra, const std::function<std::string()>& fn)
{
    return inChild(
        [extra] {
            std::ifstream status("/proc/self/status");
            std::string key;
            std::size_t mappedKb = 0;
            while (status >> key && key != "VmSize:")
                status.ignore(1 << 12, '\n');
            if (!(status >> mappedKb))
                return false;
            const rlimit limit{mappedKb * 1024 + extra, mappedKb * 1024 + extra};
            return ::setrlimit(RLIMIT_AS, &limit) == 0;
        },
        fn);
}

std::size_t openDescriptors()
{
    return openDescriptorTargets().size();
}

// The message of the EInOutError that fn raises, for a child process.
std::string messageOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const EInOutError& e) {
        return e.message();
    }
    return "no error";
}

// What a plain write of the bytes to the name meets, without a save's care:
// the name opened for writing (created or emptied, without waiting for a
// FIFO's reader), written and closed. 0, or the errno of the step that failed.
int plainWrite(const std::string& name, const std::string& bytes)
{
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    int error = ::fcntl(fd, F_SETFL, 0) == 0 ? 0 : errno;
    for (std::size_t done = 0; error == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0)
            error = errno;
        else
            done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// Ignores SIGPIPE while it lives, as the programs do: a write whose reader
// left fails with EPIPE.
class NoSigPipe {
public:
    NoSigPipe() : previous_(std::signal(SIGPIPE, SIG_IGN)) {}
    ~NoSigPipe() { std::signal(SIGPIPE, previous_); }

private:
    void (*previous_)(int);
};

// A FIFO fed from a thread of its own. Its writer end is open before the
// test's reader opens the FIFO, and a reader end of the feed's own keeps the
// bytes there until then: a reader that opens without waiting sees them, not
// an end before them. Endless: the bytes again and again until that reader
// has left and the feed ends.
class FifoFeed {
public:
    FifoFeed(const fs::path& fifo, std::string bytes, bool endless = false)
        : holding_(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)),
          writer_(::open(fifo.c_str(), O_WRONLY | O_CLOEXEC))
    {
        EXPECT_GE(holding_, 0);
        EXPECT_GE(writer_, 0);
        thread_ = std::thread([this, bytes = std::move(bytes), endless] {
            bool written = true;
            do {
                for (std::size_t done = 0; written && done < bytes.size();) {
                    const ssize_t n = ::write(writer_, bytes.data() + done, bytes.size() - done);
                    written = n > 0;
                    done += written ? static_cast<std::size_t>(n) : 0;
                }
            } while (endless && written);
            ::close(writer_); // the reader sees the end
        });
    }
    // With the feed's own reader gone too, an endless feed's write fails.
    ~FifoFeed()
    {
        ::close(holding_);
        thread_.join();
    }

private:
    NoSigPipe noSigPipe_;
    int holding_;
    int writer_;
    std::thread thread_;
};

TEST(TextReader, LineRules)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"abc", {"abc"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\nb\r\n", {"a\nb"}},         // a lone LF stays in the line
        {"a\r\n\nb\r\n", {"a", "\nb"}}, // only the LF right after the CR goes
        {"a\r\r\nb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\nb\x1A"
         "c\r\nd\r\n",
         {"a", "b"}}, // 0x1A ends the text
        {"\x1A"
         "a\r\n",
         {}},
        {"a\r\n\x1A", {"a"}},
        {std::string("a\0b\r\n\0\r\n", 8), {std::string("a\0b", 3), std::string(1, '\0')}},
        {"\x80\xFF\x81\r\n", {"\x80\xFF\x81"}}, // not Shift-JIS: passed through
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        writeBytes(dir.path() / "in.txt", c.bytes);
        EXPECT_EQ(readAll("in.txt"), c.lines);
    }
}

TEST(TextReader, ReadingAfterTheEndGivesEmptyTexts)
{
    TempDir dir;
    writeBytes(dir.path() / "in.txt", "only\r\n");
    TextReader reader("in.txt");
    EXPECT_EQ(reader.readLine(), "only");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(reader.eof());
        EXPECT_EQ(reader.readLine(), "");
    }
    reader.close();
    EXPECT_EQ(reader.readLine(), "");
}

TEST(TextReader, LongLinesAcrossBufferEnds)
{
    // Line ends fall on and around the reader's buffer boundaries.
    TempDir dir;
    std::vector<std::string> lines;
    for (std::size_t length : {std::size_t(65535), std::size_t(65536), std::size_t(3) << 20, std::size_t(0)})
        lines.push_back(std::string(length, 'x'));
    lines.push_back("end");
    writeBytes(dir.path() / "big.txt", crlf(lines));
    EXPECT_EQ(readAll("big.txt"), lines);
}

// The line rules where a read of the reader's buffer ends: the bytes before
// the boundary fill the first buffer exactly. Lines are taken as views, the
// way the price search reads, and by readLine, the way the settings read.
TEST(TextReader, LineRulesAcrossBufferEnds)
{
    const std::size_t size = TextReader::BufferSize;
    const std::string head(size - 1, 'h'); // one byte short of the first buffer
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CR LF split between two reads", head + "\r\nb\r\n", {head, "b"}},
        {"lone CR at the buffer end", head + "\rb\r\n", {head, "b"}},
        {"lone CR at the buffer end, LF later", head + "\rb\nc\r\n", {head, "b\nc"}},
        {"CR as the file's last byte", head + "\r", {head}},
        {"CR LF, then an LF at the next buffer", head.substr(1) + "\r\n\nb", {head.substr(1), "\nb"}},
        {"0x1A first in the next buffer",
         head + "a\x1A"
                "b\r\n",
         {head + "a"}},
        {"0x1A after a CR at the buffer end", head + "\r\x1A\nb\r\n", {head}},
        {"0x1A in the first buffer", "a\r\nb\x1A" + head + "\r\nc\r\n", {"a", "b"}},
        {"line over two buffers", head + "ab\r\nc", {head + "ab", "c"}},
        {"line over three buffers", "x\r\n" + head + head + "yz\r\n", {"x", head + head + "yz"}},
        {"line over a buffer, no line end", "x\r\n" + head + "yz", {"x", head + "yz"}},
        {"empty lines at the boundary", head.substr(2) + "\r\n\r\n\r\n", {head.substr(2), "", ""}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(dir.path() / "in.txt", c.bytes);
        TextReader reader("in.txt");
        std::vector<std::string> lines;
        while (!reader.eof())
            lines.push_back(std::string(reader.readLineView()));
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(reader.readLineView(), "");
        EXPECT_EQ(readAll("in.txt"), c.lines);
        // Taken as a search takes them: wanted at once, wanted only at their
        // end (a long line is then read again), or passed over.
        const LineLook looks[] = {
            [](std::string_view, bool) { return Wanted::Yes; },
            [](std::string_view, bool last) { return last ? Wanted::Yes : Wanted::Maybe; },
            [](std::string_view, bool last) { return last ? Wanted::No : Wanted::Maybe; },
        };
        for (const LineLook& look : looks) {
            const bool none = &look == &looks[2];
            TextReader searching("in.txt");
            std::vector<std::string> taken;
            std::size_t passed = 0;
            while (!searching.eof()) {
                if (std::optional<std::string> line = searching.readLineIf(look))
                    taken.push_back(*line);
                else
                    ++passed;
            }
            EXPECT_EQ(taken, none ? std::vector<std::string>{} : c.lines) << &look - looks;
            EXPECT_EQ(passed, none ? c.lines.size() : 0u) << &look - looks;
        }
    }
}

// A search reads past a line of any length at the cost of its look: a line
// of 1 GB passed over takes no room of its size.
TEST(TextReader, PassesOverALongLineWithoutHoldingIt)
{
    if (!AddressSpaceLimitsHold)
        GTEST_SKIP() << "the sanitizers map memory on their own terms";
    TempDir dir;
    writeBytes(dir.path() / "in.txt", "");
    fs::resize_file(dir.path() / "in.txt", std::uintmax_t(1) << 30);
    writeBytes(dir.path() / "tail.txt", "\r\nnext\r\n");
    {
        std::ofstream out(dir.path() / "in.txt", std::ios::binary | std::ios::app);
        out << readBytes(dir.path() / "tail.txt");
    }
    const std::optional<std::string> seen = withAddressSpace(std::size_t(256) << 20, [] {
        std::string out;
        const LineLook looks[] = {
            [](std::string_view, bool) { return Wanted::No; },
            [](std::string_view, bool last) { return last ? Wanted::No : Wanted::Maybe; },
        };
        for (const LineLook& look : looks) {
            TextReader reader("in.txt");
            out += reader.readLineIf(look) ? "taken " : "passed ";
            out += reader.readLine() + "\n";
        }
        return out;
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(*seen, "passed next\npassed next\n");
}

// A line of a FIFO cannot be read again: one that the look has not judged
// within a buffer's size is held whole and handed over when it is wanted.
TEST(TextReader, HoldsAnUndecidedLineOfAFifoWhole)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir.path() / "prices.dat").c_str(), 0600), 0);
    const std::string row = std::string(2 * TextReader::BufferSize, 'a') + ",1301,";
    FifoFeed feed(dir.path() / "prices.dat", crlf({"first", row, "next"}));
    // Decides only past two buffers of a line, so the reader has held more
    // than one undecided; passes over a shorter line.
    std::size_t seen = 0;
    const LineLook late = [&seen](std::string_view piece, bool last) {
        seen += piece.size();
        const Wanted wanted = seen > 2 * TextReader::BufferSize ? Wanted::Yes : last ? Wanted::No : Wanted::Maybe;
        if (wanted != Wanted::Maybe)
            seen = 0;
        return wanted;
    };
    TextReader reader("prices.dat");
    EXPECT_EQ(reader.readLineIf(late), std::nullopt);
    EXPECT_EQ(reader.readLineIf(late), row);
    EXPECT_EQ(reader.readLine(), "next");
    EXPECT_TRUE(reader.eof());
}

// Opening for reading never waits: a FIFO without a writer (a name swapped
// for one after a check that it is a file) reads as an empty file, and a
// device without its driver fails in words. In a child that a timer ends,
// so a wait fails the test instead of hanging it.
TEST(TextReader, OpeningNeverWaits)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir.path() / "fifo.dat").c_str(), 0600), 0);
    fs::create_symlink("fifo.dat", dir.path() / "kankyof.dat");
    const bool device = makeDeviceWithoutDriver(dir.path() / "device.dat");
    const std::optional<std::string> seen = inChild(
        [] {
            ::alarm(10);
            return true;
        },
        [device] {
            std::string out;
            for (const char* name : {"fifo.dat", "kankyof.dat"})
                out += std::to_string(readAll(name).size()) + " " + std::to_string(loadStringList(name).size()) + "\n";
            if (device) {
                out += messageOf([] { TextReader r("device.dat"); }) + "\n";
                out += messageOf([] { loadStringList("device.dat"); }) + "\n";
            }
            return out;
        });
    ASSERT_TRUE(seen) << "the open waited";
    std::string expected = "0 0\n0 0\n";
    if (device)
        expected +=
            "ファイル device.dat を開けません（デバイスがありません）\n"
            "ファイル device.dat を開けません（デバイスがありません）\n";
    else
        std::cout << "skipped: no device can be made here\n";
    EXPECT_EQ(*seen, expected);
}

TEST(StringList, LoadRules)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\n", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n", {""}},
        {"\x81\x40,\x1A\r\n", {"\x81\x40,\x1A"}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        writeBytes(dir.path() / "list.dat", c.bytes);
        EXPECT_EQ(loadStringList("list.dat"), c.lines);
        // A maximum keeps exactly the first lines of the whole load.
        for (std::size_t n = 0; n <= c.lines.size(); ++n)
            EXPECT_EQ(loadStringList("list.dat", n), std::vector<std::string>(c.lines.begin(), c.lines.begin() + n));
    }
}

// The string list's line ends where a read ends: the bytes before the
// boundary fill the first block exactly.
TEST(StringList, LoadRulesAcrossBlockEnds)
{
    const std::string head(TextReader::BufferSize - 1, 'h');
    const std::string longLine = head + head + head + "yz";
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CR LF split between two reads", head + "\r\nb", {head, "b"}},
        {"lone CR at the block end", head + "\rb\r\n", {head, "b"}},
        {"lone LF at the block end", head + "\nb", {head, "b"}},
        {"LF CR across the boundary", head + "\n\rb", {head, "", "b"}},
        {"CR as the file's last byte", head + "\r", {head}},
        {"empty lines at the boundary", head.substr(1) + "\r\n\r\n\n", {head.substr(1), "", ""}},
        {"a line over four blocks", "x\r\n" + longLine + "\r\nc", {"x", longLine, "c"}},
        {"a line over four blocks, no line end", "x\n" + longLine, {"x", longLine}},
        {"two long lines", longLine + "\r" + longLine + "\n" + "c", {longLine, longLine, "c"}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(dir.path() / "list.dat", c.bytes);
        for (std::size_t n = 0; n <= c.lines.size(); ++n)
            EXPECT_EQ(loadStringList("list.dat", n), std::vector<std::string>(c.lines.begin(), c.lines.begin() + n));
        EXPECT_EQ(loadStringList("list.dat"), c.lines);
    }
}

// A writer that never stops: the load must return once it has its lines.
TEST(StringList, StopsReadingAfterTheMaximum)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir.path() / "endless.dat").c_str(), 0600), 0);
    const std::string line = "0000,,,,,,,,,,,kingaku,last";
    std::vector<std::string> lines;
    {
        FifoFeed feed(dir.path() / "endless.dat", crlf(std::vector<std::string>(1000, line)), true);
        lines = loadStringList("endless.dat", 30);
    }
    EXPECT_EQ(lines, std::vector<std::string>(30, line));
}

TEST(SafeTextWriter, TheFileIsWholeOrNotThere)
{
    TempDir dir;
    const std::vector<std::string> big(3000, std::string(99, 'x')); // several buffers
    {
        SafeTextWriter w("out.txt");
        for (const auto& line : big)
            w.writeLine(line);
        EXPECT_FALSE(fs::exists(dir.path() / "out.txt")) << "nothing under the name before the commit";
        w.commit();
    }
    EXPECT_EQ(readBytes(dir.path() / "out.txt"), crlf(big));

    // An error between the lines: the writer goes without commit.
    try {
        SafeTextWriter w("new.txt");
        w.writeLine("partial");
        throw std::runtime_error("on the way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(folderNames(dir.path()), std::set<std::string>{"out.txt"});
}

// Temporaries of saves killed before their rename: the next save of the same
// file removes its own, unless another process that still runs is saving it.
TEST(SafeTextWriter, RemovesLeftoversOfEarlierSavesOfTheSameFileOnly)
{
    TempDir dir;
    const std::string dead = deadPid();
    const std::string ours = std::to_string(::getpid());
    const std::string live = std::to_string(::getppid());
    fs::create_directory(dir.path() / "sub");
    for (const std::string& name :
         {".list.dat.vantrel-" + dead + "-1.tmp", ".list.dat.vantrel-" + ours + "-2.tmp",
          ".list.dat.vantrel-" + live + "-3.tmp", ".other.dat.vantrel-" + dead + "-4.tmp",
          ".list.dat.vantrel-" + dead + "-x.tmp", ".list.dat.vantrel-" + dead + "-5.tmp.old",
          ".list.dat.x.vantrel-" + dead + "-6.tmp", "sub/.list.dat.vantrel-" + dead + "-7.tmp"})
        writeBytes(dir.path() / name, "partial");
    saveStringList("list.dat", {"new"});
    EXPECT_EQ(readBytes(dir.path() / "list.dat"), "new\r\n");
    const std::set<std::string> kept = {".list.dat.vantrel-" + live + "-3.tmp",
                                        ".other.dat.vantrel-" + dead + "-4.tmp",
                                        ".list.dat.vantrel-" + dead + "-x.tmp",
                                        ".list.dat.vantrel-" + dead + "-5.tmp.old",
                                        ".list.dat.x.vantrel-" + dead + "-6.tmp",
                                        "list.dat",
                                        "sub"};
    EXPECT_EQ(folderNames(dir.path()), kept);
    EXPECT_TRUE(fs::exists(dir.path() / "sub" / (".list.dat.vantrel-" + dead + "-7.tmp")));
}

// A leftover whose name gives no possible process of a save is not judged:
// it stays, and the save goes on.
TEST(SafeTextWriter, LeavesLeftoversWhoseNameGivesNoProcess)
{
    TempDir dir;
    const std::string dead = deadPid();
    const std::string owners[] = {
        "9999999999999999999",  // 19 digits, beyond a 64-bit number
        "99999999999999999999", // 20 digits
        "0",
        "2147483648", // beyond pid_t
        "4294967296" + dead,
        "0" + dead, // a save writes no leading zero
        "+" + dead,
        " " + dead,
        dead + "x",
        "",
    };
    std::set<std::string> names;
    for (const std::string& owner : owners) {
        const std::string name = ".td000105.txt.vantrel-" + owner + "-1.tmp";
        names.insert(name);
        writeBytes(dir.path() / name, "partial");
    }
    saveStringList("td000105.txt", {"new"});
    EXPECT_EQ(readBytes(dir.path() / "td000105.txt"), "new\r\n");
    names.insert("td000105.txt");
    EXPECT_EQ(folderNames(dir.path()), names);
}

// A name that is a symbolic link is saved through it: the file that the links
// finally name is replaced and the links stay. Leftovers go beside that file.
TEST(SafeTextWriter, SavesThroughSymbolicLinks)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links; // name, target
        std::string finalFile;
        bool exists = true;
        std::vector<std::string> folders = {}; // made besides those that hold the links
    };
    // Twenty links alternating between two folders of 250-byte names: the
    // system follows them, though their texts joined are longer than any path.
    const std::string a(250, 'a');
    const std::string b(250, 'b');
    std::vector<std::pair<std::string, std::string>> alternating;
    for (int i = 1; i < 20; ++i)
        alternating.emplace_back((i % 2 ? a : b) + "/l" + std::to_string(i),
                                 i == 19 ? "../store/kankyof.dat"
                                         : "../" + (i % 2 ? b : a) + "/l" + std::to_string(i + 1));
    const std::string dead = deadPid();
    for (const bool absolute : {false, true}) {
        TempDir dir;
        const std::string here = absolute ? dir.path().string() + "/" : std::string();
        std::vector<std::pair<std::string, std::string>> twenty = {{"kankyof.dat", here + a + "/l1"}};
        twenty.insert(twenty.end(), alternating.begin(), alternating.end());
        const Case cases[] = {
            {"one link into another folder", {{"kankyof.dat", here + "store/kankyof.dat"}}, "store/kankyof.dat"},
            {"three links, each read from its own folder",
             {{"kankyof.dat", here + "hop/a"}, {"hop/a", "../store/b"}, {"store/b", "kankyof.dat"}},
             "store/kankyof.dat"},
            {"a dangling link creates its target", {{"kankyof.dat", here + "store/new.dat"}}, "store/new.dat", false},
            // "deep/.." is the folder above the one deep names, not hop.
            {"\"..\" after a folder that is a link",
             {{"kankyof.dat", here + "hop/deep/../kankyof.dat"}, {"hop/deep", "../store/sub"}},
             "store/kankyof.dat",
             true,
             {"store/sub"}},
            {"twenty links between two folders of long names", twenty, "store/kankyof.dat"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (absolute ? ", absolute" : ", relative"));
            fs::create_directories(dir.path() / "store");
            for (const std::string& folder : c.folders)
                fs::create_directories(dir.path() / folder);
            if (c.exists) {
                writeBytes(dir.path() / c.finalFile, "old\r\n");
                fs::permissions(dir.path() / c.finalFile, fs::perms::owner_read | fs::perms::owner_write);
            }
            for (const auto& [name, target] : c.links) {
                fs::create_directories((dir.path() / name).parent_path());
                fs::create_symlink(target, dir.path() / name);
            }
            const fs::path finalPath = dir.path() / c.finalFile;
            const fs::path leftover =
                finalPath.parent_path() / ("." + finalPath.filename().string() + ".vantrel-" + dead + "-1.tmp");
            writeBytes(leftover, "partial");

            saveStringList("kankyof.dat", {"new"});
            EXPECT_EQ(readBytes(finalPath), "new\r\n");
            for (const auto& [name, target] : c.links) {
                EXPECT_TRUE(fs::is_symlink(dir.path() / name)) << name;
                EXPECT_EQ(fs::read_symlink(dir.path() / name), target) << name;
            }
            if (c.exists) {
                EXPECT_EQ(fs::status(finalPath).permissions() & fs::perms::all,
                          fs::perms::owner_read | fs::perms::owner_write);
            }
            EXPECT_FALSE(fs::exists(leftover));
            std::set<std::string> kept = {finalPath.filename().string()};
            std::vector<std::string> made = c.folders;
            for (const auto& link : c.links)
                made.push_back(link.first);
            for (const std::string& name : made)
                if (name.rfind("store/", 0) == 0)
                    kept.insert(name.substr(6));
            EXPECT_EQ(folderNames(dir.path() / "store"), kept);
            for (const auto& e : fs::directory_iterator(dir.path()))
                fs::remove_all(e.path());
        }
    }
}

// Links that lead round in a circle fail as opening the name for writing does.
TEST(SafeTextWriter, ALinkLoopFailsAsAPlainWrite)
{
    TempDir dir;
    fs::create_symlink("loop.dat", dir.path() / "kankyof.dat");
    fs::create_symlink("kankyof.dat", dir.path() / "loop.dat");
    EXPECT_EQ(plainWrite("kankyof.dat", "new\r\n"), ELOOP);
    const EInOutError e = ioErrorOf([] { saveStringList("kankyof.dat", {"new"}); });
    EXPECT_EQ(e.message(), "ファイル kankyof.dat を作成できません（リンクの階層が多すぎます）");
    EXPECT_EQ(e.errorCode(), ELOOP);
    EXPECT_EQ(folderNames(dir.path()), (std::set<std::string>{"kankyof.dat", "loop.dat"}));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "kankyof.dat"));
}

// A save works in the folder it found at its start: a folder swapped for
// another meanwhile takes neither the temporary nor the file.
TEST(SafeTextWriter, StaysInTheFolderItStartedIn)
{
    TempDir dir;
    fs::create_directory(dir.path() / "store");
    writeBytes(dir.path() / "store" / "kankyof.dat", "old\r\n");
    fs::create_symlink("store/kankyof.dat", dir.path() / "kankyof.dat");
    {
        SafeTextWriter w("kankyof.dat");
        w.writeLine("new");
        fs::rename(dir.path() / "store", dir.path() / "moved");
        fs::create_directory(dir.path() / "store");
        writeBytes(dir.path() / "store" / "kankyof.dat", "other\r\n");
        w.commit();
    }
    EXPECT_EQ(readBytes(dir.path() / "moved" / "kankyof.dat"), "new\r\n");
    EXPECT_EQ(folderNames(dir.path() / "moved"), std::set<std::string>{"kankyof.dat"});
    EXPECT_EQ(readBytes(dir.path() / "store" / "kankyof.dat"), "other\r\n");
    EXPECT_EQ(folderNames(dir.path() / "store"), std::set<std::string>{"kankyof.dat"});
}

// As many links as the system follows in one name: 40 are followed, a 41st
// fails as a loop does, as opening the name for writing would.
TEST(SafeTextWriter, FollowsFortyLinksAndNoMore)
{
    for (const int links : {40, 41}) {
        SCOPED_TRACE(links);
        TempDir dir;
        writeBytes(dir.path() / "store.dat", "old\r\n");
        for (int i = 0; i < links; ++i)
            fs::create_symlink(i + 1 == links ? "store.dat" : "l" + std::to_string(i + 1),
                               dir.path() / ("l" + std::to_string(i)));
        if (links == 40) {
            EXPECT_EQ(plainWrite("l0", "plain\r\n"), 0);
            saveStringList("l0", {"new"});
            EXPECT_EQ(readBytes(dir.path() / "store.dat"), "new\r\n");
            EXPECT_TRUE(fs::is_symlink(dir.path() / "l0"));
        } else {
            EXPECT_EQ(plainWrite("l0", "plain\r\n"), ELOOP);
            const EInOutError e = ioErrorOf([] { saveStringList("l0", {"new"}); });
            EXPECT_EQ(e.message(), "ファイル l0 を作成できません（リンクの階層が多すぎます）");
            EXPECT_EQ(e.errorCode(), ELOOP);
            EXPECT_EQ(readBytes(dir.path() / "store.dat"), "old\r\n");
        }
        EXPECT_EQ(folderNames(dir.path()).size(), static_cast<std::size_t>(links) + 1) << "no temporary left";
    }
}

// A FIFO, a device or a socket that a name (or the links it goes through)
// finally names stays that node: a save puts into it what a plain write of
// the same bytes puts there, and fails where that fails, at once, in words;
// nothing is left beside it.
TEST(SafeTextWriter, ANodeThatIsNoRegularFileIsWrittenInPlace)
{
    const auto fifo = [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; };
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> make; // false: not possible here
        std::size_t readerTakes;                   // bytes a reader of the FIFO takes before it leaves; 0: no reader
        std::string message;                       // of the failure; empty: saved
        int error;
        fs::file_type type;
    };
    const Case cases[] = {
        {"a FIFO without a reader", fifo, 0, "ファイル kansikrk.txt を作成できません（読み取る相手がいません）", ENXIO,
         fs::file_type::fifo},
        {"a FIFO with a reader", fifo, SIZE_MAX, "", 0, fs::file_type::fifo},
        {"a FIFO whose reader leaves after 100 bytes", fifo, 100,
         "ファイル kansikrk.txt に書き込めません（読み取る相手がいません）", EPIPE, fs::file_type::fifo},
        {"a null device", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0; }, 0,
         "", 0, fs::file_type::character},
        {"a device without its driver", makeDeviceWithoutDriver, 0,
         "ファイル kansikrk.txt を作成できません（デバイスがありません）", ENXIO, fs::file_type::character},
        {"a socket",
         [](const fs::path& p) {
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::snprintf(address.sun_path, sizeof address.sun_path, "%s", p.c_str());
             const bool bound = ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
             ::close(s);
             return bound;
         },
         0, "ファイル kansikrk.txt を作成できません（読み取る相手がいません）", ENXIO, fs::file_type::socket},
    };
    const NoSigPipe noSigPipe;
    const std::vector<std::string> lines = {"起動", std::string(100000, 'x')};
    struct Seen {
        int error = 0;
        std::string message = "no error";
        std::string received;
    };
    for (const bool linked : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (linked ? ", through a link" : ""));
            // A plain write, then the save, each into a node of its own.
            Seen plain;
            Seen saved;
            bool made = true;
            for (Seen* seen : {&plain, &saved}) {
                TempDir dir;
                const fs::path node = dir.path() / (linked ? "node" : "kansikrk.txt");
                if (!(made = c.make(node)))
                    break;
                if (linked)
                    fs::create_symlink("node", dir.path() / "kansikrk.txt");
                std::optional<FifoReader> reader;
                if (c.readerTakes > 0)
                    reader.emplace(node, c.readerTakes);
                if (seen == &plain) {
                    seen->error = plainWrite("kansikrk.txt", crlf(lines));
                } else {
                    try {
                        saveStringList("kansikrk.txt", lines);
                    } catch (const EInOutError& e) {
                        seen->error = e.errorCode();
                        seen->message = e.message();
                    }
                }
                if (reader)
                    seen->received = reader->received();
                EXPECT_EQ(fs::symlink_status(node).type(), c.type);
                EXPECT_EQ(fs::is_symlink(dir.path() / "kansikrk.txt"), linked);
                std::set<std::string> kept = {"kansikrk.txt"};
                if (linked)
                    kept.insert("node");
                EXPECT_EQ(folderNames(dir.path()), kept) << "nothing beside the node";
            }
            if (!made || plain.error != c.error) {
                std::cout << "skipped: " << c.what << (made ? " gives another error here\n" : " cannot be made here\n");
                continue;
            }
            EXPECT_EQ(saved.error, plain.error);
            EXPECT_EQ(saved.message, c.message.empty() ? "no error" : c.message);
            EXPECT_EQ(saved.received, plain.received);
            if (c.readerTakes > 0) {
                EXPECT_EQ(saved.received, crlf(lines).substr(0, c.readerTakes));
            }
        }
    }
}

// A file its owner made read-only is neither replaced nor deleted: the save
// fails as opening it for writing does, and the file stays as it was, also
// when a link names it.
TEST(SafeTextWriter, AFileTheUserMayNotWriteIsNeitherReplacedNorDeleted)
{
    TempDir dir;
    const std::string old = crlf({"1301,name", "0000,,,,,,,,,,,kingaku,last"});
    for (const char* name : {"kansidtf.dat", "kansikrk.txt", "kept.dat"}) {
        writeBytes(dir.path() / name, old);
        ::chmod((dir.path() / name).c_str(), 0444);
    }
    fs::create_symlink("kept.dat", dir.path() / "link.dat");
    const std::optional<std::string> seen = asOrdinaryUser([] {
        std::string out;
        for (const char* name : {"kansidtf.dat", "kansikrk.txt", "link.dat"}) {
            out += messageOf([name] { saveStringList(name, {"new"}); }) + "\n";
            out += "plain write: " + std::to_string(plainWrite(name, "new\r\n")) + "\n";
            out += deleteFile(name) ? "deleted\n" : "kept\n";
        }
        return out;
    });
    if (!seen)
        GTEST_SKIP() << "no ordinary user to run as";
    std::string expected;
    for (const char* name : {"kansidtf.dat", "kansikrk.txt", "link.dat"}) {
        const std::string refused = std::string("ファイル ") + name + " を作成できません（許可がありません）\n";
        expected += refused + "plain write: " + std::to_string(EACCES) + "\n" + "kept\n";
    }
    EXPECT_EQ(*seen, expected);
    EXPECT_EQ(folderNames(dir.path()), (std::set<std::string>{"kansidtf.dat", "kansikrk.txt", "kept.dat", "link.dat"}));
    for (const char* name : {"kansidtf.dat", "kansikrk.txt", "kept.dat"})
        EXPECT_EQ(readBytes(dir.path() / name), old) << name;
}

// A folder the user may write but not list: a save works in it by name,
// also through a link, since its folder is opened as a path only.
TEST(SafeTextWriter, SavesIntoAFolderTheUserMayWriteButNotList)
{
    TempDir dir;
    fs::create_directory(dir.path() / "drop");
    writeBytes(dir.path() / "drop" / "kansidtf.dat", "old\r\n");
    fs::create_symlink("drop/linked.dat", dir.path() / "link.dat");
    const std::optional<std::string> seen = asOrdinaryUser([] {
        if (::chmod("drop", 0300) != 0)
            return std::string("no mode");
        return messageOf([] { saveStringList("drop/kansidtf.dat", {"new"}); }) + "\n" +
               messageOf([] { saveStringList("link.dat", {"linked"}); });
    });
    if (!seen)
        GTEST_SKIP() << "no ordinary user to run as";
    EXPECT_EQ(*seen, "no error\nno error");
    EXPECT_EQ(readBytes(dir.path() / "drop" / "kansidtf.dat"), "new\r\n");
    EXPECT_EQ(readBytes(dir.path() / "drop" / "linked.dat"), "linked\r\n");
    EXPECT_EQ(folderNames(dir.path() / "drop"), (std::set<std::string>{"kansidtf.dat", "linked.dat"}));
}

// Every save closes what it opened, whether it is done or refused on the way
// (by the folder it found, its links, or a node without a reader).
TEST(SafeTextWriter, LeavesNoDescriptorOpen)
{
    TempDir dir;
    fs::create_directory(dir.path() / "store");
    fs::create_directory(dir.path() / "folder.dat");
    fs::create_symlink("store/kept.dat", dir.path() / "link.dat");
    fs::create_symlink("missing/kept.dat", dir.path() / "nowhere.dat");
    fs::create_symlink("loop.dat", dir.path() / "loop.dat");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo.dat").c_str(), 0600), 0);
    const std::size_t before = openDescriptors();
    for (int i = 0; i < 100; ++i) {
        for (const char* name : {"list.dat", "link.dat"})
            saveStringList(name, {"new"});
        for (const char* name : {"folder.dat", "nowhere.dat", "loop.dat", "fifo.dat"})
            EXPECT_THROW(saveStringList(name, {"new"}), EInOutError) << name;
    }
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(readBytes(dir.path() / "store" / "kept.dat"), "new\r\n");
}

TEST(SafeTextWriter, RootStillReplacesAndDeletesAReadOnlyFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "not root";
    TempDir dir;
    writeBytes(dir.path() / "kansidtf.dat", "old\r\n");
    ::chmod((dir.path() / "kansidtf.dat").c_str(), 0444);
    saveStringList("kansidtf.dat", {"new"});
    EXPECT_EQ(readBytes(dir.path() / "kansidtf.dat"), "new\r\n");
    EXPECT_EQ(fs::status(dir.path() / "kansidtf.dat").permissions() & fs::perms::all, fs::perms(0444));
    EXPECT_TRUE(deleteFile("kansidtf.dat"));
    EXPECT_EQ(folderNames(dir.path()), std::set<std::string>{});
}

// A line given in parts comes out as the parts joined, whether they gather in
// the writer or a big one goes to the file as it stands.
TEST(SafeTextWriter, ALineFromPartsIsThePartsJoined)
{
    TempDir dir;
    const std::string big(TextReader::BufferSize * 3 + 7, 'x');
    const std::string almost(TextReader::BufferSize - 1, 'y');
    {
        SafeTextWriter w("out.txt");
        w.writeLine({"証券コード ", big, "  ***"});
        w.writeLine({});
        w.writeLine({"a", "", "b"});
        w.writeLine({almost, "z"});
        w.writeLine({big});
        w.writeLine("end");
        w.commit();
    }
    EXPECT_EQ(readBytes(dir.path() / "out.txt"),
              crlf({"証券コード " + big + "  ***", "", "ab", almost + "z", big, "end"}));
}

TEST(StringList, SaveReplacesTheFileWithCrLfLines)
{
    TempDir dir;
    writeBytes(dir.path() / "list.dat", "old\r\n");
    ::chmod((dir.path() / "list.dat").c_str(), 0640);
    saveStringList("list.dat", {"1", "監視", ""});
    EXPECT_EQ(readBytes(dir.path() / "list.dat"), "1\r\n監視\r\n\r\n");
    EXPECT_EQ(folderNames(dir.path()), std::set<std::string>{"list.dat"});
    EXPECT_EQ(fs::status(dir.path() / "list.dat").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    fs::create_directory(dir.path() / "sub");
    saveStringList(dir.sjisPath() + "/sub/new.dat", {});
    EXPECT_EQ(readBytes(dir.path() / "sub" / "new.dat"), "");
}

TEST(TextFiles, EveryFailureNamesTheFileAndTheReason)
{
    TempDir dir;
    fs::create_directory(dir.path() / "folder.dat");
    fs::create_symlink("loop.dat", dir.path() / "loop.dat");
    fs::create_directory(dir.path() / "ro");
    writeBytes(dir.path() / "ro" / "secret.dat", "x\r\n");
    ::chmod((dir.path() / "ro" / "secret.dat").c_str(), 0);

    struct Case {
        const char* what;
        std::function<void()> fn;
        std::string message;
        int code;
    };
    const Case cases[] = {
        {"reader, missing", [] { TextReader r("nofile.dat"); },
         "ファイル nofile.dat を開けません（ファイルが見つかりません）", ENOENT},
        {"list, missing", [] { loadStringList("no/kansidtf.dat"); },
         "ファイル no/kansidtf.dat を開けません（ファイルが見つかりません）", ENOENT},
        {"reader, folder", [] { TextReader r("folder.dat"); }, "ファイル folder.dat を開けません（フォルダです）",
         EISDIR},
        {"list, folder", [] { loadStringList("folder.dat"); }, "ファイル folder.dat を開けません（フォルダです）",
         EISDIR},
        {"save, folder", [] { saveStringList("folder.dat", {"a"}); },
         "ファイル folder.dat を作成できません（フォルダです）", EISDIR},
        {"reader, no name form", [] { TextReader r("\x80.dat"); },
         "ファイル \x80.dat を開けません（ファイルが見つかりません）", ENOENT},
        {"save, full disk", [] { saveStringList("/dev/full", {"a"}); },
         "ファイル /dev/full に書き込めません（ディスクに空きがありません）", ENOSPC},
        {"reader, a link loop", [] { TextReader r("loop.dat"); },
         "ファイル loop.dat を開けません（リンクの階層が多すぎます）", ELOOP},
        {"save, a name too long", [] { saveStringList(std::string(300, 'n'), {"a"}); },
         "ファイル " + std::string(300, 'n') + " を作成できません（名前が長すぎます）", ENAMETOOLONG},
        {"reader, read error", [] { TextReader("/proc/self/mem").readLine(); },
         "ファイル /proc/self/mem を読み込めません（エラー番号 5）", EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EInOutError e = ioErrorOf(c.fn);
        EXPECT_EQ(e.message(), c.message);
        EXPECT_EQ(e.errorCode(), c.code);
    }

    ReadOnlyFolder readOnly(dir.path() / "ro");
    const Case denied[] = {
        {"save, read-only folder", [] { saveStringList("ro/kansidtf.dat", {"a"}); },
         "ファイル ro/kansidtf.dat を作成できません（許可がありません）", EACCES},
        {"reader, no permission", [] { TextReader r("ro/secret.dat"); },
         "ファイル ro/secret.dat を開けません（許可がありません）", EACCES},
    };
    for (const Case& c : denied) {
        SCOPED_TRACE(c.what);
        const EInOutError e = ioErrorOf(c.fn);
        EXPECT_EQ(e.message(), c.message);
        EXPECT_EQ(e.errorCode(), c.code);
    }
}

TEST(StringList, FailedSaveLeavesTheOldFileWholeAndNoTemporaryFile)
{
    TempDir dir;
    fs::create_directory(dir.path() / "ro");
    const std::string old = crlf({"1", "2", "3"});
    writeBytes(dir.path() / "ro" / "kankyof.dat", old);
    writeBytes(dir.path() / "kankyof.dat", old);
    {
        ReadOnlyFolder readOnly(dir.path() / "ro");
        EXPECT_THROW(saveStringList("ro/kankyof.dat", {"new"}), EInOutError);
    }
    EXPECT_EQ(readBytes(dir.path() / "ro" / "kankyof.dat"), old);
    EXPECT_EQ(folderNames(dir.path() / "ro"), std::set<std::string>{"kankyof.dat"});

    // A write that fails half-way: the file size limit cuts the temporary file.
    const std::vector<std::string> big(20000, std::string(100, 'x'));
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    limited.rlim_cur = 100000;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const EInOutError e = ioErrorOf([&] { saveStringList("kankyof.dat", big); });
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(e.message(), "ファイル kankyof.dat に書き込めません（エラー番号 27）");
    EXPECT_EQ(readBytes(dir.path() / "kankyof.dat"), old);
    EXPECT_EQ(folderNames(dir.path()), (std::set<std::string>{"kankyof.dat", "ro"}));
}

// A line takes room by its own size: lines that are all a load reads cost
// no more when the file ends in a hole of gigabytes (a sparse file), and a
// line that truly does not fit gives the layer's error, its handle closed.
TEST(StringList, ReservesNoRoomForWhatItDoesNotRead)
{
    if (!AddressSpaceLimitsHold)
        GTEST_SKIP() << "the sanitizers map memory on their own terms";
    TempDir dir;
    std::vector<std::string> lines(30, "0000,,,,,,,,,,,kingaku,last");
    lines[2] = "1301," + std::string(200000, 'A'); // over several blocks
    writeBytes(dir.path() / "kansidtf.dat", crlf(lines));
    fs::resize_file(dir.path() / "kansidtf.dat",
                    fs::file_size(dir.path() / "kansidtf.dat") + (std::uintmax_t(2) << 30));
    writeBytes(dir.path() / "hole.dat", "");
    fs::resize_file(dir.path() / "hole.dat", std::uintmax_t(2) << 30); // one line of 2 GB
    constexpr std::size_t limit = std::size_t(256) << 20;

    const std::optional<std::string> seen = withAddressSpace(limit, [&lines] {
        std::string out;
        out += loadStringList("kansidtf.dat", 30) == lines ? "read\n" : "wrong\n";
        TextReader reader("kansidtf.dat");
        std::vector<std::string> read;
        for (int i = 0; i < 30; ++i)
            read.push_back(reader.readLine());
        out += read == lines ? "read\n" : "wrong\n";
        reader.close();
        const std::size_t before = openDescriptors();
        out += messageOf([] { loadStringList("hole.dat"); }) + "\n";
        out += messageOf([] {
                   TextReader r("hole.dat");
                   r.readLine();
               }) +
               "\n";
        out += openDescriptors() == before ? "closed" : "left open";
        return out;
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(*seen,
              "read\nread\n"
              "ファイル hole.dat を読み込めません（メモリが足りません）\n"
              "ファイル hole.dat を読み込めません（メモリが足りません）\n"
              "closed");
}

// A line over several blocks of a regular file grows to what it needs: its
// last step takes the bytes still to come, not twice the room it had.
TEST(TextFiles, ALongLineTakesTheRoomItNeeds)
{
    TempDir dir;
    for (const std::size_t length : {3 * TextReader::BufferSize + 5, 5 * TextReader::BufferSize + 1}) {
        SCOPED_TRACE(length);
        writeBytes(dir.path() / "in.txt", std::string(length, 'x') + "\r\n");
        TextReader reader("in.txt");
        const std::string read = reader.readLine();
        const std::vector<std::string> loaded = loadStringList("in.txt");
        ASSERT_EQ(loaded.size(), 1u);
        for (const std::string* line : {&read, &loaded[0]}) {
            EXPECT_EQ(*line, std::string(length, 'x'));
            EXPECT_LE(line->capacity(), length + 2);
        }
    }
}

} // namespace
