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

std::vector<std::string> entries(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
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
// mapped now. The sanitizers reserve and map on their own terms, so their
// builds skip what needs this.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kAddressSpaceLimits = false;
#else
constexpr bool kAddressSpaceLimits = true;
#endif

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
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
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
    if (!kAddressSpaceLimits)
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

TEST(TextWriter, EndsEveryLineWithCrLfAndEmptiesTheFile)
{
    TempDir dir;
    writeBytes(dir.path() / "out.txt", "old contents that are longer\r\n");
    TextWriter writer("out.txt");
    writer.writeLine("株価");
    writer.writeLine("");
    writer.writeLine(std::string("a\0b", 3));
    writer.close();
    EXPECT_EQ(readBytes(dir.path() / "out.txt"), "株価\r\n\r\n" + std::string("a\0b\r\n", 5));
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
    const auto oldHandler = std::signal(SIGPIPE, SIG_IGN);
    std::thread writer([path = dir.path() / "endless.dat"] {
        const int fd = ::open(path.c_str(), O_WRONLY);
        const std::string chunk = crlf(std::vector<std::string>(1000, "0000,,,,,,,,,,,kingaku,last"));
        while (fd >= 0 && ::write(fd, chunk.data(), chunk.size()) > 0) {
        }
        if (fd >= 0)
            ::close(fd);
    });
    const std::vector<std::string> lines = loadStringList("endless.dat", 30);
    writer.join();
    std::signal(SIGPIPE, oldHandler);
    EXPECT_EQ(lines, std::vector<std::string>(30, "0000,,,,,,,,,,,kingaku,last"));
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
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"out.txt"});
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
    std::vector<std::string> kept = {".list.dat.vantrel-" + live + "-3.tmp",
                                     ".other.dat.vantrel-" + dead + "-4.tmp",
                                     ".list.dat.vantrel-" + dead + "-x.tmp",
                                     ".list.dat.vantrel-" + dead + "-5.tmp.old",
                                     ".list.dat.x.vantrel-" + dead + "-6.tmp",
                                     "list.dat",
                                     "sub"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(entries(dir.path()), kept);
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
    std::vector<std::string> names;
    for (const std::string& owner : owners) {
        names.push_back(".td000105.txt.vantrel-" + owner + "-1.tmp");
        writeBytes(dir.path() / names.back(), "partial");
    }
    saveStringList("td000105.txt", {"new"});
    EXPECT_EQ(readBytes(dir.path() / "td000105.txt"), "new\r\n");
    names.push_back("td000105.txt");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(entries(dir.path()), names);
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
    };
    const std::string dead = deadPid();
    for (const bool absolute : {false, true}) {
        TempDir dir;
        const std::string here = absolute ? dir.path().string() + "/" : std::string();
        const Case cases[] = {
            {"one link into another folder", {{"kankyof.dat", here + "store/kankyof.dat"}}, "store/kankyof.dat"},
            {"three links, each read from its own folder",
             {{"kankyof.dat", here + "hop/a"}, {"hop/a", "../store/b"}, {"store/b", "kankyof.dat"}},
             "store/kankyof.dat"},
            {"a dangling link creates its target", {{"kankyof.dat", here + "store/new.dat"}}, "store/new.dat", false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (absolute ? ", absolute" : ", relative"));
            fs::create_directories(dir.path() / "store");
            fs::create_directories(dir.path() / "hop");
            if (c.exists) {
                writeBytes(dir.path() / c.finalFile, "old\r\n");
                fs::permissions(dir.path() / c.finalFile, fs::perms::owner_read | fs::perms::owner_write);
            }
            for (const auto& [name, target] : c.links)
                fs::create_symlink(target, dir.path() / name);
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
            std::vector<std::string> kept = {finalPath.filename().string()};
            if (c.links.size() == 3)
                kept.push_back("b");
            std::sort(kept.begin(), kept.end());
            EXPECT_EQ(entries(dir.path() / "store"), kept);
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
    const EInOutError plain = ioErrorOf([] { TextWriter w("kankyof.dat"); });
    const EInOutError e = ioErrorOf([] { saveStringList("kankyof.dat", {"new"}); });
    EXPECT_EQ(e.message(), plain.message());
    EXPECT_EQ(e.errorCode(), ELOOP);
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"kankyof.dat", "loop.dat"}));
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
    EXPECT_EQ(entries(dir.path() / "moved"), std::vector<std::string>{"kankyof.dat"});
    EXPECT_EQ(readBytes(dir.path() / "store" / "kankyof.dat"), "other\r\n");
    EXPECT_EQ(entries(dir.path() / "store"), std::vector<std::string>{"kankyof.dat"});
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
        const EInOutError plain = ioErrorOf([] {
            TextWriter w("l0");
            throw EInOutError("opened", 0);
        });
        if (links == 40) {
            EXPECT_EQ(plain.message(), "opened");
            saveStringList("l0", {"new"});
            EXPECT_EQ(readBytes(dir.path() / "store.dat"), "new\r\n");
            EXPECT_TRUE(fs::is_symlink(dir.path() / "l0"));
        } else {
            const EInOutError e = ioErrorOf([] { saveStringList("l0", {"new"}); });
            EXPECT_EQ(e.message(), plain.message());
            EXPECT_EQ(e.errorCode(), ELOOP);
            EXPECT_EQ(readBytes(dir.path() / "store.dat"), "old\r\n");
        }
        EXPECT_EQ(entries(dir.path()).size(), static_cast<std::size_t>(links) + 1) << "no temporary left";
    }
}

// A FIFO, a device or a socket that a name (or the links it goes through)
// finally names stays that node: a save writes into it in place as a plain
// write does, or fails as a plain write fails, at once; nothing is left
// beside it.
TEST(SafeTextWriter, ANodeThatIsNoRegularFileIsWrittenInPlace)
{
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> make; // false: not possible here
        bool readerWaits = false;                  // a reader takes what is written
        std::string message;                       // of the failure; empty: saved
        fs::file_type type;
    };
    const Case cases[] = {
        {"a FIFO without a reader", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, false,
         "ファイル kansikrk.txt を作成できません（読み取る相手がいません）", fs::file_type::fifo},
        {"a FIFO with a reader", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, true, "",
         fs::file_type::fifo},
        {"a null device", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0; },
         false, "", fs::file_type::character},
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
         false, "ファイル kansikrk.txt を作成できません（読み取る相手がいません）", fs::file_type::socket},
    };
    const std::string dead = deadPid();
    for (const bool linked : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (linked ? ", through a link" : ""));
            TempDir dir;
            const fs::path node = dir.path() / (linked ? "node" : "kansikrk.txt");
            if (!c.make(node)) {
                std::cout << "skipped: " << c.what << " cannot be made here\n";
                continue;
            }
            if (linked)
                fs::create_symlink("node", dir.path() / "kansikrk.txt");
            const std::string leftover = ".kansikrk.txt.vantrel-" + dead + "-1.tmp";
            std::string received;
            std::thread reader;
            int keptOpen = -1; // a writer of the test's, so the reader sees no end before the save
            if (c.readerWaits) {
                const int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK);
                ASSERT_GE(fd, 0);
                keptOpen = ::open(node.c_str(), O_WRONLY);
                ASSERT_GE(keptOpen, 0);
                ::fcntl(fd, F_SETFL, 0);
                reader = std::thread([fd, &received] {
                    char chunk[4096];
                    ssize_t n;
                    while ((n = ::read(fd, chunk, sizeof chunk)) > 0)
                        received.append(chunk, static_cast<std::size_t>(n));
                    ::close(fd);
                });
            }
            // What a plain write of the name meets (a FIFO's reader would take it as its writer).
            const std::string plain = c.readerWaits ? "no error" : messageOf([] {
                TextWriter w("kansikrk.txt");
                w.writeLine("x");
                w.close();
            });
            if (c.message.empty() && plain != "no error") {
                std::cout << "skipped: " << c.what << " may not be written here: " << plain << "\n";
                continue;
            }
            const std::string seen = messageOf([] {
                saveStringList("kansikrk.txt", {"起動", std::string(100000, 'x')});
            });
            if (keptOpen >= 0)
                ::close(keptOpen);
            if (reader.joinable())
                reader.join();
            EXPECT_EQ(plain, c.message.empty() ? "no error" : c.message);
            EXPECT_EQ(seen, c.message.empty() ? "no error" : c.message);
            if (c.readerWaits) {
                EXPECT_EQ(received, crlf({"起動", std::string(100000, 'x')}));
            }
            EXPECT_EQ(fs::symlink_status(node).type(), c.type);
            if (linked) {
                EXPECT_TRUE(fs::is_symlink(dir.path() / "kansikrk.txt"));
            }
            std::vector<std::string> kept = {"kansikrk.txt"};
            if (linked)
                kept.push_back("node");
            EXPECT_EQ(entries(dir.path()), kept) << "nothing beside the node";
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
            out += messageOf([name] { TextWriter w(name); }) + "\n";
            out += deleteFile(name) ? "deleted\n" : "kept\n";
        }
        return out;
    });
    if (!seen)
        GTEST_SKIP() << "no ordinary user to run as";
    std::string expected;
    for (const char* name : {"kansidtf.dat", "kansikrk.txt", "link.dat"}) {
        const std::string refused = std::string("ファイル ") + name + " を作成できません（許可がありません）\n";
        expected += refused + refused + "kept\n";
    }
    EXPECT_EQ(*seen, expected);
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"kansidtf.dat", "kansikrk.txt", "kept.dat", "link.dat"}));
    for (const char* name : {"kansidtf.dat", "kansikrk.txt", "kept.dat"})
        EXPECT_EQ(readBytes(dir.path() / name), old) << name;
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
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{});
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
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"list.dat"});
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
        {"writer, folder", [] { TextWriter w("folder.dat"); }, "ファイル folder.dat を作成できません（フォルダです）",
         EISDIR},
        {"save, folder", [] { saveStringList("folder.dat", {"a"}); },
         "ファイル folder.dat を作成できません（フォルダです）", EISDIR},
        {"reader, no name form", [] { TextReader r("\x80.dat"); },
         "ファイル \x80.dat を開けません（ファイルが見つかりません）", ENOENT},
        {"writer, full disk",
         [] {
             TextWriter w("/dev/full");
             w.writeLine("a");
             w.close();
         },
         "ファイル /dev/full に書き込めません（ディスクに空きがありません）", ENOSPC},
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
        {"writer, read-only folder", [] { TextWriter w("ro/kansidtf.dat"); },
         "ファイル ro/kansidtf.dat を作成できません（許可がありません）", EACCES},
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
    EXPECT_EQ(entries(dir.path() / "ro"), std::vector<std::string>{"kankyof.dat"});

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
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"kankyof.dat", "ro"}));
}

// A line takes room by its own size: lines that are all a load reads cost
// no more when the file ends in a hole of gigabytes (a sparse file), and a
// line that truly does not fit gives the layer's error, its handle closed.
TEST(StringList, ReservesNoRoomForWhatItDoesNotRead)
{
    if (!kAddressSpaceLimits)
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
