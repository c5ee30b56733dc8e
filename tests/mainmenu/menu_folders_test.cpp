// vantrel started in working folders whose names do not come back the same
// through Shift-JIS, have no Shift-JIS form or are no UTF-8: the lookup,
// "閉じる" and "手動実行" all act in the working folder.
#include "mainmenu/Ukankyo.h"
#include "mainmenu/Utest1.h"
#include "mainmenu/Utest3.h"
#include "platform/runtime.h"
#include "platform/shell.h"
#include "platform/widgets.h"
#include "tests/support/support.h"
#include "tests/support/vantrel_windows.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using testing_support::crlf;
using testing_support::fromU8;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

// The run log, once the run that writes it has ended (bounded wait).
std::string runLog(const fs::path& log)
{
    std::string text;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (fs::exists(log)) {
            text = readBytes(log);
            if (text.ends_with("終了\r\n"))
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return text;
}

TEST(WorkingFolderNames, LookupCloseAndManualRunActInTheWorkingFolder)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // The last in Shift-JIS bytes (株価), which are no UTF-8.
    for (const char8_t* name : {u8" 〜‖−¢¬—", u8" é", u8" \x8a\x94\x89\xbf"}) {
        SCOPED_TRACE(fromU8(name));
        testing_support::TempDir dir(fromU8(name));
        testing_support::FixedClock clock{2001, 3, 1};
        testing_support::MessageBoxScript boxes;
        fs::create_directory(dir.path() / "prices");
        writeBytes(dir.path() / "prices" / "kb010301.dat", "1,2,3,4,5,6,1234,\"ソニー\",100,110,90,105,5,1000\r\n");
        fs::create_symlink(TRELSCAN_PATH, dir.path() / "trelscan");
        // The price folder named relative to the working folder; new files
        // only, so the run ends at once and leaves only its log.
        writeBytes(dir.path() / "kankyof.dat", crlf({"kabboard", "prices", "hyoji1", "hyoji1", "nomsg", "5",
                                                     "nosakujyo", "jyoken", "kanrenzuke", ""}));

        const testing_support::VantrelWindows windows;
        EXPECT_EQ(Form3->StartDir, dir.osFolder());
        EXPECT_TRUE(boxes.shown.empty());

        Form1->show();
        platform::setText(Form1->syoken_no_Edit, "1234");
        QTest::mouseClick(Form1->kaisya_Btn, Qt::LeftButton);
        EXPECT_EQ(platform::text(Form1->kaisyamei_Edit), "ソニー");
        EXPECT_EQ(fs::current_path(), dir.path());

        QTest::mouseClick(Form1->syuryo_Btn, Qt::LeftButton);
        EXPECT_TRUE(fs::exists(dir.path() / "kansidtf.dat"));
        EXPECT_FALSE(fs::exists(dir.path() / "prices" / "kansidtf.dat"));

        platform::setShellHandler({});
        QTest::mouseClick(Form3->jikko_Btn, Qt::LeftButton);
        platform::setShellHandler([](const platform::ShellRequest&) {});
        const std::string log = runLog(dir.path() / "kansikrk.txt");
        EXPECT_NE(log.find("起動\r\n"), std::string::npos) << "trelscan wrote no run log in the working folder";
        EXPECT_TRUE(boxes.shown.empty());
    }
}

} // namespace
