#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/sjis.h"
#include "tests/support/support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using namespace testing_support;

namespace {

QString q(const char8_t* s)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(s));
}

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

TEST(RealDialogs, MessageBoxShowsTheRequest)
{
    setMessageBoxHandler({});
    const struct {
        MsgDlgType type;
        MsgDlgButtons buttons;
        QMessageBox::Icon icon;
        bool cancel;
        ModalResult result;
    } cases[] = {
        {MsgDlgType::Error, MsgDlgButtons::Ok, QMessageBox::Critical, false, ModalResult::Ok},
        {MsgDlgType::Warning, MsgDlgButtons::OkCancel, QMessageBox::Warning, true, ModalResult::Cancel},
        {MsgDlgType::Information, MsgDlgButtons::OkCancel, QMessageBox::Information, false, ModalResult::Ok},
    };
    for (const auto& c : cases) {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString caption;
        QString text;
        bool hasCancel = false;
        QPoint offCentre;
        whenShown<QMessageBox>([&](QMessageBox* box) {
            offCentre = box->geometry().center() - box->screen()->availableGeometry().center();
            icon = box->icon();
            caption = box->windowTitle();
            text = box->text();
            hasCancel = box->button(QMessageBox::Cancel) != nullptr;
            box->button(c.cancel ? QMessageBox::Cancel : QMessageBox::Ok)->click();
        });
        EXPECT_EQ(showMessageBox({"vantrel", "監視内容を\r\n保存しました", c.type, c.buttons}), c.result);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(caption, q(u8"vantrel"));
        EXPECT_EQ(text, q(u8"監視内容を\n保存しました"));
        EXPECT_EQ(hasCancel, c.buttons == MsgDlgButtons::OkCancel);
        EXPECT_LE(offCentre.manhattanLength(), 16) << "not centred";
    }
}

TEST(RealDialogs, FileDialogAcceptsANameThatDoesNotExist)
{
    TempDir dir;
    setOpenDialogHandler({});
    QString title;
    bool anyFile = false;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        anyFile = dialog->fileMode() == QFileDialog::AnyFile && dialog->acceptMode() == QFileDialog::AcceptOpen;
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    const std::optional<std::string> chosen = openFileDialog({"データフォルダの選択", "dummy.dat"});
    EXPECT_EQ(title, q(u8"データフォルダの選択"));
    EXPECT_TRUE(anyFile);
    EXPECT_EQ(chosen, std::optional<std::string>(dir.sjisPath() + "/dummy.dat"));

    whenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(openFileDialog({"x", ""}), std::nullopt);
}

TEST(RealDialogs, AChoiceWithoutShiftJisFormRaisesTheConversionError)
{
    TempDir dir(fromU8(u8" é"));
    setOpenDialogHandler({});
    const QString chosen = QString::fromUtf8((dir.path() / "dummy.dat").string());
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        dialog->selectFile(chosen);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    EXPECT_THROW(openFileDialog({"x", "dummy.dat"}), EConvertError);
}

} // namespace
