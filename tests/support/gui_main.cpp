// Test main for widget tests: a QApplication on the offscreen platform, and
// no real box, beep or shell call ever reaches the desktop.
#include "platform/beep.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/sjis.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class NoDesktop : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        platform::setMessageBoxHandler([](const platform::MessageBoxRequest& r) {
            ADD_FAILURE() << "unexpected message box: " << platform::sjis::toUtf8(r.text);
            return platform::ModalResult::Cancel;
        });
        platform::setOpenDialogHandler([](const platform::OpenDialogRequest&) {
            ADD_FAILURE() << "unexpected file dialog";
            return std::optional<std::string>();
        });
        platform::setBeepHandler([](unsigned) {});
        platform::setShellHandler([](const platform::ShellRequest&) {});
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    // Qt's file dialog restores and saves its state in the user's settings:
    // here in a folder of the run's own, gone at its end.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new NoDesktop);
    return RUN_ALL_TESTS();
}
