#include "platform/shell.h"
#include "platform/sjis.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace platform;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

TEST(ShellSplit, ParametersByTheWindowsRules)
{
    const struct {
        std::string parameters;
        std::vector<std::string> args;
    } cases[] = {
        {"", {}},
        {" \t ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"  a   b  ", {"a", "b"}},
        {R"("a b" c)", {"a b", "c"}},
        {R"(a"b c"d)", {"ab cd"}},
        {R"("")", {""}},
        {R"("" x)", {"", "x"}},
        {R"("open)", {"open"}},
        {R"("C:\Program Files\x" y)", {R"(C:\Program Files\x)", "y"}},
        {R"(a\b a\\b)", {R"(a\b)", R"(a\\b)"}},
        {R"(a\"b)", {R"(a"b)"}}, // 2n+1 backslashes: n and a quote
        {R"(a\\\"b)", {R"(a\"b)"}},
        {R"(\\"a b")", {R"(\a b)"}}, // 2n backslashes: n, and the quote groups
        {R"("a\\" b)", {R"(a\)", "b"}},
        {R"(dir\ x)", {R"(dir\)", "x"}},
        // UTF-8: the last byte of あ (0x82) is no Shift-JIS lead byte here.
        {fromU8(u8"\"あ\\\" é\" x"), {fromU8(u8"あ\" é"), "x"}},
        {";$(rm -rf x) `id` |&", {";$(rm", "-rf", "x)", "`id`", "|&"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitCommandLine(c.parameters), c.args) << c.parameters;
}

// Real starts: a script records its working folder and arguments.
class ShellStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        setShellHandler({});
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        fs::create_directory(dir_.path() / "bin");
        ::setenv("PATH", ((dir_.path() / "bin").string() + ":" + oldPath_).c_str(), 1);
        // The desktop's opener, replaced by a recorder.
        writeRecorder(dir_.path() / "bin" / "xdg-open", "opened");
    }
    void TearDown() override
    {
        ::setenv("PATH", oldPath_.c_str(), 1);
        setShellHandler([](const ShellRequest&) {});
    }

    // A script that writes its folder and arguments to <record>.rec.
    void writeRecorder(const fs::path& script, const std::string& record)
    {
        const std::string out = (dir_.path() / (record + ".rec")).string();
        writeBytes(script, "#!/bin/sh\n{ pwd -P; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > '" + out +
                               ".part' && mv '" + out + ".part' '" + out + "'\n");
        ::chmod(script.c_str(), 0755);
    }

    // The record's lines, waiting a while for the detached process.
    std::vector<std::string> waitForRecord(const std::string& record)
    {
        const fs::path file = dir_.path() / (record + ".rec");
        for (int i = 0; i < 1000 && !fs::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        EXPECT_FALSE(lines.empty()) << "nothing started for " << record;
        return lines;
    }

    static std::vector<std::string> expected(const fs::path& cwd, const std::vector<std::string>& sjisArgs)
    {
        std::vector<std::string> lines{fs::canonical(cwd).string()};
        for (const std::string& a : sjisArgs)
            lines.push_back("[" + sjis::toUtf8(a) + "]");
        return lines;
    }

    TempDir dir_;
    std::string oldPath_;
};

TEST_F(ShellStart, StartsExactlyTheNamedProgramWithItsArguments)
{
    const std::string name = R"(run me "now";$(touch pwned) `touch pwned`.sh)";
    fs::create_directory(dir_.path() / "work dir");
    writeRecorder(dir_.path() / "work dir" / name, "named");
    const std::string longArg(100, 'L');
    shellExecute(name, R"(plain "two words" a\"b c:\dir\ )" + longArg + R"( ;$(touch pwned2) )" + sjis::toUtf8("株価"),
                 dir_.sjisPath() + "/work dir", SW_SHOW, ShellTarget::Program);
    EXPECT_EQ(waitForRecord("named"), expected(dir_.path() / "work dir", {"plain", "two words", "a\"b", "c:\\dir\\",
                                                                          longArg, ";$(touch", "pwned2)", "株価"}));
    for (const auto& e : fs::recursive_directory_iterator(dir_.path()))
        EXPECT_NE(e.path().filename().string().substr(0, 5), "pwned") << e.path();
}

TEST_F(ShellStart, FindsTheFileInTheCurrentFolderTheFolderAndOnPath)
{
    // An empty folder: the current folder, which is also the working folder.
    writeRecorder(dir_.path() / sjis::toUtf8("株価 start"), "current");
    shellExecute("株価 start", "", "", SW_SHOW, ShellTarget::Program);
    EXPECT_EQ(waitForRecord("current"), expected(dir_.path(), {}));

    // A name with "/" is relative to the (relative) folder.
    fs::create_directories(dir_.path() / "base" / "sub");
    writeRecorder(dir_.path() / "base" / "sub" / "tool", "relative");
    shellExecute("sub/tool", "x", "base", SW_SHOW, ShellTarget::Program);
    EXPECT_EQ(waitForRecord("relative"), expected(dir_.path() / "base", {"x"}));

    // A bare name not in the current folder: found on PATH, started in the
    // current folder.
    writeRecorder(dir_.path() / "bin" / "vantrel-path-tool", "path");
    shellExecute("vantrel-path-tool", "\"a b\"", "", SW_SHOW, ShellTarget::Program);
    EXPECT_EQ(waitForRecord("path"), expected(dir_.path(), {"a b"}));
}

// In a working folder named in Shift-JIS bytes (株価表, no UTF-8, with a
// trail byte of the value of a backslash) the programs and the opener get
// the file system's bytes. A name with a folder means that file only: a
// program of that name on PATH never stands in for it. Nothing is left to
// reap after any call.
TEST_F(ShellStart, StartsWithTheFileSystemsBytesInAFolderOfAnyName)
{
    const fs::path work = dir_.path() / "\x8a\x94\x89\xbf\x95\x5c";
    fs::create_directories(work / "bin dir");
    fs::current_path(work);
    const std::string cwd = fs::canonical(work).string();
    writeRecorder(work / "tool", "named");
    writeRecorder(work / "bin dir" / "tool", "in folder");
    writeRecorder(dir_.path() / "bin" / "vantrel-path-tool", "path");
    writeRecorder(dir_.path() / "bin" / "vantrel-decoy", "decoy");
    writeBytes(work / "ck 010301.txt", "result\r\n");
    const std::string result = cwd + "/ck 010301.txt";

    const struct {
        std::string file;
        std::string parameters;
        std::string folder;
        ShellTarget target;
        std::string record;             // empty: nothing starts
        std::vector<std::string> lines; // working folder, then [argument]s
    } cases[] = {
        {"./tool", "\"" + result + "\" x", "", ShellTarget::Program, "named", {cwd, "[" + result + "]", "[x]"}},
        {"tool", "", "bin dir", ShellTarget::Program, "in folder", {cwd + "/bin dir"}},
        {"vantrel-path-tool", "", "", ShellTarget::Program, "path", {cwd}},
        {"./vantrel-decoy", "", "", ShellTarget::Program, "", {}},
        {"vantrel-decoy", "", "bin dir", ShellTarget::Program, "", {}},
        {"ck 010301.txt", "", "", ShellTarget::Document, "opened", {cwd, "[" + result + "]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " in " + c.folder);
        shellExecute(c.file, c.parameters, c.folder, SW_SHOW, c.target);
        const pid_t left = ::waitpid(-1, nullptr, WNOHANG);
        const int error = errno;
        EXPECT_EQ(left, -1);
        EXPECT_EQ(error, ECHILD);
        if (!c.record.empty()) {
            EXPECT_EQ(waitForRecord(c.record), c.lines);
        }
    }
    // A decoy started with the first calls has long written its record.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(dir_.path() / "decoy.rec"));
}

TEST_F(ShellStart, OpensOtherFilesByAssociationAndIgnoresMissingOnes)
{
    shellExecute("missing.txt", "", "", SW_SHOW, ShellTarget::Document);
    shellExecute("nothing/here", "", "", SW_SHOW, ShellTarget::Document);
    writeBytes(dir_.path() / "ck 000105;$(x).txt", "result\r\n");
    shellExecute("ck 000105;$(x).txt", "ignored", "", SW_SHOW, ShellTarget::Document);
    EXPECT_EQ(waitForRecord("opened"), expected(dir_.path(), {dir_.sjisPath() + "/ck 000105;$(x).txt"}));
}

// A document goes to the association even when it could run, and is never
// looked for on PATH; a program of the same kind starts.
TEST_F(ShellStart, OpensADocumentNeverRunsIt)
{
    // An opener that keeps one line per call, so a call too many shows.
    const fs::path log = dir_.path() / "opened.log";
    writeBytes(dir_.path() / "bin" / "xdg-open", "#!/bin/sh\nprintf '[%s]\\n' \"$@\" >> '" + log.string() + "'\n");
    ::chmod((dir_.path() / "bin" / "xdg-open").c_str(), 0755);
    writeRecorder(dir_.path() / "treldoc.hlp", "ran");
    writeRecorder(dir_.path() / "bin" / "vantrel-doc-on-path.hlp", "ran from path");

    shellExecute("vantrel-doc-on-path.hlp", "", "", SW_SHOW, ShellTarget::Document);
    shellExecute("treldoc.hlp", "", "", SW_SHOW, ShellTarget::Document);
    std::vector<std::string> lines;
    for (int i = 0; i < 1000 && lines.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    lines.clear();
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    EXPECT_EQ(lines, std::vector<std::string>{"[" + (dir_.path() / "treldoc.hlp").string() + "]"});
    EXPECT_FALSE(fs::exists(dir_.path() / "ran.rec"));
    EXPECT_FALSE(fs::exists(dir_.path() / "ran from path.rec"));

    shellExecute("treldoc.hlp", "", "", SW_SHOW, ShellTarget::Program);
    EXPECT_EQ(waitForRecord("ran"), expected(dir_.path(), {}));
}

// The caller's signals as a program of the desktop may leave them: some
// ignored (real-time ones too, the lowest and the highest), one handled, one
// blocked in the calling thread. Restored after.
class CallerSignals {
public:
    CallerSignals()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction handle {};
        handle.sa_handler = +[](int) {};
        ::sigaction(SIGPIPE, &ignore, &pipe_);
        ::sigaction(SIGUSR1, &ignore, &usr1_);
        ::sigaction(SIGUSR2, &handle, &usr2_);
        ::sigaction(SIGRTMIN, &ignore, &rtMin_);
        ::sigaction(SIGRTMAX, &ignore, &rtMax_);
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        ::pthread_sigmask(SIG_BLOCK, &term, &mask_);
    }
    ~CallerSignals()
    {
        ::pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
        ::sigaction(SIGPIPE, &pipe_, nullptr);
        ::sigaction(SIGUSR1, &usr1_, nullptr);
        ::sigaction(SIGUSR2, &usr2_, nullptr);
        ::sigaction(SIGRTMIN, &rtMin_, nullptr);
        ::sigaction(SIGRTMAX, &rtMax_, nullptr);
    }
    CallerSignals(const CallerSignals&) = delete;
    CallerSignals& operator=(const CallerSignals&) = delete;

private:
    struct sigaction pipe_ {};
    struct sigaction usr1_ {};
    struct sigaction usr2_ {};
    struct sigaction rtMin_ {};
    struct sigaction rtMax_ {};
    sigset_t mask_{};
};

// Each way a program is started: the start returns while the program still
// runs (it waits for probe.go, made only afterwards), and the program has a
// session of its own, no signal blocked or ignored and no descriptor but 0 to
// 2, whatever the caller holds.
TEST_F(ShellStart, StartsDetachedWithNothingOfTheCaller)
{
    const fs::path probe = START_PROBE;
    fs::copy_file(probe, dir_.path() / "probe");
    fs::copy_file(probe, dir_.path() / "bin" / "vantrel-probe");
    fs::copy_file(probe, dir_.path() / "bin" / "xdg-open", fs::copy_options::overwrite_existing);
    writeBytes(dir_.path() / "ck 000105.txt", "result\r\n");
    const int inherited = ::open("/dev/null", O_RDONLY); // inheritable: no O_CLOEXEC
    ASSERT_GE(inherited, 3);
    const CallerSignals changed;
    sigset_t callerMask;
    ::pthread_sigmask(SIG_SETMASK, nullptr, &callerMask);
    const std::string callerSession = std::to_string(::getsid(0));
    const auto allZero = [](const std::string& hex) {
        return !hex.empty() && hex.find_first_not_of('0') == std::string::npos;
    };

    const struct {
        std::string file;
        ShellTarget target;
    } cases[] = {
        {"./probe", ShellTarget::Program},        // named with its folder, as the check run is
        {"vantrel-probe", ShellTarget::Program},  // found on PATH, as an editor may be
        {"ck 000105.txt", ShellTarget::Document}, // through the desktop's opener
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        for (const char* left : {"probe.rec", "probe.go", "probe.done"})
            fs::remove(dir_.path() / left);
        shellExecute(c.file, "", "", SW_SHOW, c.target);
        std::map<std::string, std::string> seen;
        for (const std::string& line : waitForRecord("probe")) {
            const std::size_t blank = line.find(' ');
            seen[line.substr(0, blank)] = blank == std::string::npos ? "" : line.substr(blank + 1);
        }
        EXPECT_FALSE(fs::exists(dir_.path() / "probe.done")) << "the start waited for the program to end";
        writeBytes(dir_.path() / "probe.go", "");

        EXPECT_TRUE(allZero(seen["SigBlk"])) << "blocked: " << seen["SigBlk"];
        EXPECT_TRUE(allZero(seen["SigIgn"])) << "ignored: " << seen["SigIgn"];
        EXPECT_NE(seen["sid"], callerSession);
        EXPECT_EQ(seen["pgid"], seen["sid"]);
        std::istringstream fds(seen["fds"]);
        for (int fd; fds >> fd;)
            EXPECT_LE(fd, 2) << "open: " << seen["fds"];
        EXPECT_TRUE(fds.eof()) << "open: " << seen["fds"];

        // Ended before the next start or the folder's removal.
        for (int i = 0; i < 1000 && !fs::exists(dir_.path() / "probe.done"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    sigset_t afterMask;
    ::pthread_sigmask(SIG_SETMASK, nullptr, &afterMask);
    for (int sig = 1; sig < NSIG; ++sig)
        EXPECT_EQ(sigismember(&afterMask, sig), sigismember(&callerMask, sig)) << "caller's mask, signal " << sig;
    ::close(inherited);
}

// Each way a started program's child closes what it inherited, run alone in
// a forked child that holds 3 and up to past one listing buffer of /proc, and
// the last number of the fixed range: all of them close, 0 to 2 stay.
TEST(ShellCloseFromThree, EachWayClosesEveryDescriptorFromThree)
{
    constexpr long openMax = 512;
    constexpr int held = 300;
    // What the child found, as its exit status.
    enum Found { AllClosed, SetUpFailed, LowClosed, ThreeOpen, LastOpen, OtherOpen };
    const char* const found[] = {"all closed",  "set-up failed",          "0 to 2 closed",
                                 "3 left open", "the last one left open", "one between left open"};
    const struct {
        CloseWay way;
        const char* name;
    } ways[] = {{CloseWay::CloseRange, "close_range"}, {CloseWay::ProcList, "/proc"}, {CloseWay::FixedRange, "range"}};
    for (const auto& [way, name] : ways) {
        SCOPED_TRACE(name);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int fd = ::open("/dev/null", O_RDONLY);
            while (fd >= 0 && fd < 3)
                fd = ::open("/dev/null", O_RDONLY); // 0 to 2 open, whatever the test was given
            for (int to = 3; to < held; ++to)
                if (::dup2(fd, to) != to)
                    ::_exit(SetUpFailed);
            if (::dup2(fd, openMax - 1) != openMax - 1)
                ::_exit(SetUpFailed);
            closeFromThree(openMax, way);
            for (int low = 0; low < 3; ++low)
                if (::fcntl(low, F_GETFD) < 0)
                    ::_exit(LowClosed);
            for (int left = 3; left < openMax; ++left)
                if (::fcntl(left, F_GETFD) >= 0)
                    ::_exit(left == 3 ? ThreeOpen : left == openMax - 1 ? LastOpen : OtherOpen);
            ::_exit(AllClosed);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        const int code = WEXITSTATUS(status);
        EXPECT_EQ(code, AllClosed) << (code <= OtherOpen ? found[code] : "unknown");
    }
}

TEST(ShellHandler, RecordsTheFourValues)
{
    ShellRecorder recorder;
    shellExecute("trelscan", "", "", SW_SHOW, ShellTarget::Program);
    shellExecute(std::string(100, 'f'), std::string(90, 'p'), "/d", 1, ShellTarget::Document);
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0].file, "trelscan");
    EXPECT_EQ(recorder.calls[0].showMode, SW_SHOW);
    EXPECT_EQ(recorder.calls[0].target, ShellTarget::Program);
    EXPECT_EQ(recorder.calls[1].file, std::string(100, 'f'));
    EXPECT_EQ(recorder.calls[1].parameters, std::string(90, 'p'));
    EXPECT_EQ(recorder.calls[1].folder, "/d");
    EXPECT_EQ(recorder.calls[1].showMode, 1);
    EXPECT_EQ(recorder.calls[1].target, ShellTarget::Document);
}

} // namespace
