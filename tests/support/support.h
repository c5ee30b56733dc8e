#pragma once
// Test helpers shared by every test executable.
#include "platform/clock.h"
#include "platform/runtime.h"
#include "platform/shell.h"

#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#ifdef VANTREL_GUI_TESTS
#include "platform/dialogs.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtCore/qnamespace.h>
#include <functional>
#include <gtest/gtest.h>
#endif

namespace testing_support {

// A fresh temporary folder that is the current folder while it lives.
class TempDir {
public:
    // nameEnd (UTF-8) ends the folder's name, for folders named as users do.
    explicit TempDir(const std::string& nameEnd = std::string());
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string sjisPath() const; // the folder as the system's text
    platform::OsFolder osFolder() const { return platform::OsFolder(path_.string()); }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// Files as bytes, by a UTF-8 (file-system) path.
void writeBytes(const std::filesystem::path& file, const std::string& bytes);
std::string readBytes(const std::filesystem::path& file);
bool exists(const std::filesystem::path& file);
// A u8"" literal as bytes (other literals are Shift-JIS in these sources).
inline std::string fromU8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}
// Lines joined with CR LF after each, the file format of the system.
std::string crlf(const std::vector<std::string>& lines);
// The ten lines of kankyof.dat in their order. The defaults open nothing,
// keep every file and show no messages.
struct KankyoLines {
    std::string source = "kabboard";
    std::string dataDir;
    std::string dayMode = "nohyoji";
    std::string checkMode = "nohyoji";
    std::string messageMode = "nomsg";
    std::string msgTime = "5";
    std::string deleteMode = "nosakujyo";
    std::string conditionMode = "nojyoken";
    std::string editorMode = "kanrenzuke";
    std::string editorPath;

    std::string file() const; // the file's bytes: each line followed by CR LF
};
// The names in a folder (not in its subfolders).
std::set<std::string> folderNames(const std::filesystem::path& folder);
// What this process's open descriptors name, one entry a descriptor.
std::vector<std::filesystem::path> openDescriptorTargets();

// The sanitizers reserve and map memory on their own terms: an address-space
// limit tells nothing in their builds.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool AddressSpaceLimitsHold = false;
#else
inline constexpr bool AddressSpaceLimitsHold = true;
#endif

// A reader of a FIFO in a thread of its own, open before the test writes:
// it takes up to limit bytes, then closes. A writer end of its own is held
// until received(), so that the reader sees no end before the test's write.
class FifoReader {
public:
    FifoReader(const std::filesystem::path& fifo, std::size_t limit);
    ~FifoReader() { received(); }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;
    // What the reader took, once every writer has closed or it has its limit.
    const std::string& received();

private:
    int reading_;
    int holding_;
    std::thread thread_;
    std::string received_;
};

// Bytes this process has read from files so far, by the kernel's count
// (-1 where the system does not tell): how much a load reads, untimed.
long long bytesReadSoFar();

// Records shell calls instead of starting anything.
class ShellRecorder {
public:
    ShellRecorder();
    ~ShellRecorder();
    std::vector<platform::ShellRequest> calls;
};

// A fixed clock.
class FixedClock {
public:
    FixedClock(int year, int month, int day, int hour = 9, int minute = 0, int second = 0);
    ~FixedClock();
    void set(int year, int month, int day, int hour = 9, int minute = 0, int second = 0);
};

#ifdef VANTREL_GUI_TESTS
// Answers message boxes in order and records them. A box with no answer left
// fails the test and is answered Cancel, so nothing hangs.
class MessageBoxScript {
public:
    MessageBoxScript();
    ~MessageBoxScript();
    void answer(platform::ModalResult result) { answers.push_back(result); }
    std::deque<platform::ModalResult> answers;
    std::vector<platform::MessageBoxRequest> shown;
};

// Records beeps.
class BeepRecorder {
public:
    BeepRecorder();
    ~BeepRecorder();
    int count = 0;
};

// A key as the desktop delivers it: pressed on the focused widget, released on
// the one focused after the press (an arrow key may move the focus), if any.
void pressKey(Qt::Key key);

// Runs fn on the modal window of type T once it shows (bounded wait).
template <class T>
void whenShown(std::function<void(T*)> fn, int triesLeft = 500)
{
    QTimer::singleShot(10, [fn, triesLeft] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            fn(w);
            return;
        }
        if (triesLeft > 0)
            whenShown<T>(fn, triesLeft - 1);
        else {
            ADD_FAILURE() << "no modal window of the expected kind";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
        }
    });
}
#endif

} // namespace testing_support
