/*
 * Gives each test a fresh temporary folder, a fixed clock, beep and shell recorders and a new
 * check-run window. Run state and application state are cleared both before the window is built
 * and after it is destroyed. memoLines reads the memo back as separate lines.
 */
#pragma once
// A fresh folder, a fixed clock, recorders and a check-run window per test.
#include "checkrun/Utrelscan.h"
#include "checkrun/state.h"

#include "platform/application.h"
#include "platform/widgets.h"
#include "tests/support/support.h"

#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace spine_test {

// The ten lines of kankyof.dat; the defaults open nothing and keep everything.
using EnvLines = testing_support::KankyoLines;

inline std::string envFile(const EnvLines& e)
{
    return e.file();
}

class RunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Utrelscan::ResetState();
        platform::app::reset();
        form = std::make_unique<TchkForm>();
    }
    // The window is destroyed before the shared run state is cleared, so the next test starts from
    // the same empty state that SetUp leaves.
    void TearDown() override
    {
        form.reset();
        Utrelscan::ResetState();
        platform::app::reset();
    }

    // Splits the memo text at each '\n'. Empty text gives no lines at all rather than one empty
    // line, and a trailing '\n' adds a final empty line; "a\nb" gives {"a", "b"}.
    std::vector<std::string> memoLines() const
    {
        std::vector<std::string> out;
        const std::string all = platform::lines(form->hyoji_Memo);
        if (all.empty())
            return out;
        std::size_t start = 0;
        for (;;) {
            const std::size_t nl = all.find('\n', start);
            out.push_back(all.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
            if (nl == std::string::npos)
                return out;
            start = nl + 1;
        }
    }

    testing_support::TempDir dir;
    testing_support::FixedClock clock{2001, 3, 1, 9, 0, 0}; // a Thursday
    testing_support::BeepRecorder beeps;
    testing_support::ShellRecorder shell;
    std::unique_ptr<TchkForm> form;
};

} // namespace spine_test
