// "手動実行" through the real shell starts the built check run in the start
// folder, where it writes its run log.
#include "mainmenu/Utest3.h"
#include "platform/shell.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using testing_support::crlf;

TEST(ManualRun, StartsTrelscanInTheStartFolder)
{
    testing_support::TempDir dir;
    fs::create_symlink(TRELSCAN_PATH, dir.path() / "trelscan");
    // No messages and new files only, with no price file: the run ends at
    // once and leaves only its log.
    testing_support::writeBytes(
        dir.path() / "kankyof.dat",
        crlf({"kabboard", dir.sjisPath(), "hyoji1", "hyoji1", "nomsg", "5", "nosakujyo", "jyoken", "kanrenzuke", ""}));
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));

    Form3 = platform::app::createForm<TForm3>();
    platform::setShellHandler({});
    Form3->jikko_BtnClick();
    platform::setShellHandler([](const platform::ShellRequest&) {});

    // Bounded wait for the other process; the log is whole once it ends with
    // the end line.
    const fs::path log = dir.path() / "kansikrk.txt";
    std::string text;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (fs::exists(log)) {
            text = testing_support::readBytes(log);
            if (text.ends_with("終了\r\n"))
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(fs::exists(log)) << "trelscan wrote no run log in the start folder";
    EXPECT_NE(text.find("起動\r\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("終了\r\n"));

    platform::app::reset();
    delete Form3;
    Form3 = nullptr;
}

// Without a check run in the start folder nothing starts, not even a program
// of that name on PATH.
TEST(ManualRun, StartsNoTrelscanFromPath)
{
    testing_support::TempDir dir;
    const fs::path bin = dir.path() / "bin";
    fs::create_directory(bin);
    const fs::path marker = dir.path() / "started";
    testing_support::writeBytes(bin / "trelscan", "#!/bin/sh\ntouch '" + marker.string() + "'\n");
    fs::permissions(bin / "trelscan", fs::perms::owner_all);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(bin.string()) + ":" + path);

    Form3 = platform::app::createForm<TForm3>();
    platform::setShellHandler({});
    Form3->jikko_BtnClick();
    platform::setShellHandler([](const platform::ShellRequest&) {});
    qputenv("PATH", path);
    // A started program would have touched the marker by then.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_FALSE(fs::exists(marker));

    platform::app::reset();
    delete Form3;
    Form3 = nullptr;
}
