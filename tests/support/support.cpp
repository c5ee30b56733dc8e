/*
 * Implements the shared test helpers: a temporary working folder, byte-level file access, probes
 * of /proc for open descriptors and read counts, a FIFO reader on its own thread, and objects that
 * take over the platform's shell, clock, message-box and beep hooks for their lifetime. Each such
 * object installs its handler when constructed and puts a silent or failing one back when
 * destroyed, so nesting two objects of one kind leaves that default in place after the inner one
 * ends. The GUI helpers are built only with VANTREL_GUI_TESTS.
 */
#include "tests/support/support.h"

#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

#ifdef VANTREL_GUI_TESTS
#include "platform/beep.h"

#include <QApplication>
#include <QTest>
#endif

namespace fs = std::filesystem;

namespace testing_support {

TempDir::TempDir(const std::string& nameEnd)
{
    // create_directory returns false when the random name is already taken, and the loop then
    // tries another name.
    std::random_device rd;
    // The folder in use before is saved so the destructor can return to it.
    previous_ = fs::current_path();
    for (;;) {
        path_ = fs::temp_directory_path() / ("vantrel-test-" + std::to_string(rd()) + nameEnd);
        if (fs::create_directory(path_))
            break;
    }
    fs::current_path(path_);
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The destructor leaves the folder before removing it, and error codes keep it from throwing.
    fs::current_path(previous_, ec);
    // Restore write permission that a test may have taken away before removing.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    // The iterator does not visit the root folder, so its permissions are restored separately.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string TempDir::sjisPath() const
{
    return platform::sjis::fromUtf8(path_.string());
}

void writeBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // An ASSERT here returns only from this helper; the calling test goes on.
    ASSERT_TRUE(out.good()) << file;
}

std::string readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened yields an empty string.
    s << in.rdbuf();
    return s.str();
}

bool exists(const fs::path& file)
{
    return fs::exists(file);
}

std::set<std::string> folderNames(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

std::vector<fs::path> openDescriptorTargets()
{
    // Listed first, then read: the listing's own descriptor is gone by then
    // and names nothing.
    std::vector<fs::path> fds;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd"))
        fds.push_back(fd.path());
    std::vector<fs::path> targets;
    for (const fs::path& fd : fds) {
        std::error_code ec;
        // A descriptor closed between listing and reading makes read_symlink fail, and it is
        // skipped.
        fs::path target = fs::read_symlink(fd, ec);
        if (!ec)
            targets.push_back(std::move(target));
    }
    return targets;
}

// A FIFO opened for reading would block until a writer appears, so the reading end opens
// non-blocking; the held writer then opens at once because a reader exists.
FifoReader::FifoReader(const fs::path& fifo, std::size_t limit)
    : reading_(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)),
      holding_(::open(fifo.c_str(), O_WRONLY | O_CLOEXEC))
{
    EXPECT_GE(reading_, 0);
    EXPECT_GE(holding_, 0);
    ::fcntl(reading_, F_SETFL, 0);
    thread_ = std::thread([this, limit] {
        char chunk[4096];
        ssize_t n;
        while (received_.size() < limit &&
               (n = ::read(reading_, chunk, std::min(sizeof chunk, limit - received_.size()))) > 0)
            received_.append(chunk, static_cast<std::size_t>(n));
        ::close(reading_);
    });
}

const std::string& FifoReader::received()
{
    // Closing the held writer lets the reader reach end of file. Calling received twice is
    // harmless, since holding_ becomes -1 and the joined thread is no longer joinable, and the
    // destructor relies on this.
    if (holding_ >= 0)
        ::close(holding_);
    holding_ = -1;
    if (thread_.joinable())
        thread_.join();
    return received_;
}

long long bytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = -1;
    // The value after the first "rchar:" key is returned; a missing file or key yields -1.
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

std::string crlf(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}

std::string KankyoLines::file() const
{
    // The fields are listed in the file's line order.
    return crlf(
        {source, dataDir, dayMode, checkMode, messageMode, msgTime, deleteMode, conditionMode, editorMode, editorPath});
}

ShellRecorder::ShellRecorder()
{
    platform::setShellHandler([this](const platform::ShellRequest& r) { calls.push_back(r); });
}

ShellRecorder::~ShellRecorder()
{
    // Tests never reach the real shell once they have recorded it.
    platform::setShellHandler([](const platform::ShellRequest&) {});
}

namespace {
platform::LocalDateTime makeTime(int year, int month, int day, int hour, int minute, int second)
{
    // Zeller-free weekday: days since 1970-01-01 (a Thursday).
    auto daysFromCivil = [](int y, int m, int d) {
        // Years start in March, so January and February count with the year before. For 1970-01-01
        // this gives y = 1969, era 4, yoe 369, doy 306 and doe 135080, and 584388 + 135080 -
        // 719468 = 0.
        y -= m <= 2;
        const int era = (y >= 0 ? y : y - 399) / 400;
        const int yoe = y - era * 400;
        const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 719468;
    };
    platform::LocalDateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    // Day 0 gives (0 + 11) % 7 = 4, Thursday, so 0 is Sunday. Adding 11 also keeps the results of
    // negative remainders for dates before 1970 in the range 0 to 6.
    t.dayOfWeek = ((daysFromCivil(year, month, day) % 7) + 11) % 7;
    return t;
}
} // namespace

FixedClock::FixedClock(int year, int month, int day, int hour, int minute, int second)
{
    set(year, month, day, hour, minute, second);
}

void FixedClock::set(int year, int month, int day, int hour, int minute, int second)
{
    const platform::LocalDateTime t = makeTime(year, month, day, hour, minute, second);
    // The lambda holds its own copy of t, so a later set replaces the source as a whole.
    platform::setClockSource([t] { return t; });
}

FixedClock::~FixedClock()
{
    // An empty source puts back the default clock.
    platform::setClockSource({});
}

#ifdef VANTREL_GUI_TESTS
MessageBoxScript::MessageBoxScript()
{
    platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
        shown.push_back(r);
        // A box beyond the scripted answers fails the test and is answered Cancel.
        if (answers.empty()) {
            ADD_FAILURE() << "unanswered message box: " << platform::sjis::toUtf8(r.text);
            return platform::ModalResult::Cancel;
        }
        const platform::ModalResult a = answers.front();
        answers.pop_front();
        return a;
    });
}

MessageBoxScript::~MessageBoxScript()
{
    // The failing handler that gui_main installs is put back.
    platform::setMessageBoxHandler([](const platform::MessageBoxRequest& r) {
        ADD_FAILURE() << "unexpected message box: " << platform::sjis::toUtf8(r.text);
        return platform::ModalResult::Cancel;
    });
}

BeepRecorder::BeepRecorder()
{
    platform::setBeepHandler([this](unsigned) { ++count; });
}

BeepRecorder::~BeepRecorder()
{
    platform::setBeepHandler([](unsigned) {});
}

void pressKey(Qt::Key key)
{
    QWidget* pressed = QApplication::focusWidget();
    ASSERT_NE(pressed, nullptr) << "no widget has the focus";
    // The press may move the focus or hide the window.
    QTest::keyPress(pressed, key);
    // A window the press hid takes no release.
    if (QWidget* focused = QApplication::focusWidget())
        QTest::keyRelease(focused, key);
}
#endif

} // namespace testing_support
