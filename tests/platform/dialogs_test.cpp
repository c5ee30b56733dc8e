#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/sjis.h"
#include "tests/support/support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace platform;
using namespace testing_support;

namespace {

QString q(const char8_t* s)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(s));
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

// A value of megabytes quoted in an error: the box shows the start and the
// end of the text, so it neither lays out megabytes nor loses its sense.
TEST(RealDialogs, ABoxShowsAVeryLongTextByItsStartAndEnd)
{
    setMessageBoxHandler({});
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"'" + std::string(20 << 20, '9') + "' は時刻ではありません.",
         "'" + std::string(79, '9') + " … " + std::string(57, '9') + "' は時刻ではありません."},
        {"'" + std::string(200, '9') + "株' は整数ではありません.",
         "'" + std::string(200, '9') + "株' は整数ではありません."},
        // Cut at whole characters.
        {std::string(79, 'a') + "株" + std::string(1000, 'b') + "株" + std::string(79, 'c'),
         std::string(79, 'a') + " … 株" + std::string(79, 'c')},
    };
    for (const auto& c : cases) {
        std::string shown;
        whenShown<QMessageBox>([&](QMessageBox* box) {
            shown = sjis::fromQString(box->text());
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(showMessageBox({"trelview", c.text, MsgDlgType::Error, MsgDlgButtons::Ok}), ModalResult::Ok);
        EXPECT_EQ(shown, c.shown);
    }
}

// The box shows up to 240 bytes whole; from 241 on, 80 bytes of each end.
TEST(BoxText, ATextIsCutFromItsTwoHundredAndFortyFirstByte)
{
    const std::string a80(80, 'a');
    const std::string c80(80, 'c');
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {std::string(240, 'x'), std::string(240, 'x')},
        {a80 + std::string(81, 'b') + c80, a80 + " … " + c80},
        {"", ""},
        // A pair across either cut stays whole on the side that holds it.
        {std::string(79, 'a') + "株" + std::string(79, 'b') + "株" + std::string(79, 'c'),
         std::string(79, 'a') + " … 株" + std::string(79, 'c')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(boxText(c.text), c.shown) << c.text.size() << " bytes";
}

bool qtJapaneseInstalled()
{
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm"));
}

// Qt's own texts of its dialogs read Japanese, whatever the locale, once the
// program has started; the programs' own captions stay as they are.
TEST(RealDialogs, QtsOwnTextsAreJapanese)
{
    if (!qtJapaneseInstalled())
        GTEST_SKIP() << "Qt's Japanese texts are not installed (qt6-translations-l10n)";
    int argc = 0;
    app::initialize(argc, nullptr, "vantrel");
    TempDir dir;
    setOpenDialogHandler({});
    QString title;
    std::vector<QString> labels;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        for (const auto label : {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType, QFileDialog::Accept,
                                 QFileDialog::Reject})
            labels.push_back(dialog->labelText(label));
        dialog->reject();
    });
    openFileDialog({"参照するファイルを選択してください", ""});
    EXPECT_EQ(title, q(u8"参照するファイルを選択してください"));
    const QString english[] = {QStringLiteral("Look in:"), QStringLiteral("File &name:"),
                               QStringLiteral("Files of type:")};
    ASSERT_EQ(labels.size(), 5u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(labels[static_cast<std::size_t>(i)], english[i]);
    EXPECT_EQ(labels[3], q(u8"開く"));
    EXPECT_EQ(labels[4], q(u8"キャンセル"));

    setMessageBoxHandler({});
    std::vector<QString> buttons;
    QString text;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        for (const auto which : {QMessageBox::Ok, QMessageBox::Cancel})
            buttons.push_back(box->button(which)->text());
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(messageDlg("このデータを消去します。\r\nよろしいですか？", MsgDlgType::Warning, MsgDlgButtons::OkCancel),
              ModalResult::Cancel);
    EXPECT_EQ(text, q(u8"このデータを消去します。\nよろしいですか？"));
    EXPECT_EQ(buttons, (std::vector<QString>{QStringLiteral("OK"), q(u8"キャンセル")}));
}

// The file dialog's list reads Japanese on a desktop whose locale is not:
// sizes, dates and types. Qt reads the desktop's locale as the application
// starts, so the test runs itself again in a process started under
// LANG=C.UTF-8, a common default.
TEST(RealDialogs, TheFileListIsJapaneseUnderAnyLocale)
{
    if (!qtJapaneseInstalled())
        GTEST_SKIP() << "Qt's Japanese texts are not installed (qt6-translations-l10n)";
    constexpr const char* Marker = "VANTREL_TEST_PLAIN_LOCALE";
    if (!qEnvironmentVariableIsSet(Marker)) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY",
                                 "LC_MESSAGES", "LC_MEASUREMENT", "LANGUAGE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.insert(QString::fromLatin1(Marker), QStringLiteral("1"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=RealDialogs.TheFileListIsJapaneseUnderAnyLocale")});
        ASSERT_TRUE(child.waitForFinished(100000));
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << output.toStdString();
        return;
    }

    ASSERT_EQ(QLocale::system().language(), QLocale::C);
    int argc = 0;
    app::initialize(argc, nullptr, "vantrel");
    TempDir dir;
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("sub")));
    QFile file(QStringLiteral("a.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1019, 'a'));
    ASSERT_TRUE(file.flush()); // before the time, which a later write would change
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 16), QTime(2, 22, 30)), QFileDevice::FileModificationTime));
    file.close();

    setOpenDialogHandler({});
    std::map<std::string, std::vector<std::string>> rows; // by name: size, type, date (UTF-8)
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        const QTreeView* list = dialog->findChild<QTreeView*>();
        const QAbstractItemModel* model = list ? list->model() : nullptr;
        const auto text = [&](int row, int column) {
            return model->index(row, column, list->rootIndex()).data().toString().toStdString();
        };
        // The list fills in from another thread.
        EXPECT_TRUE(model && QTest::qWaitFor([&] {
                        if (model->rowCount(list->rootIndex()) != 2)
                            return false;
                        for (int row = 0; row < 2; ++row)
                            if (text(row, 2).empty() || text(row, 3).empty())
                                return false;
                        return true;
                    }));
        for (int row = 0; model && row < model->rowCount(list->rootIndex()); ++row)
            rows[text(row, 0)] = {text(row, 1), text(row, 2), text(row, 3)};
        dialog->reject();
    });
    openFileDialog({"参照するファイルを選択してください", ""});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows["sub"][0], ""); // a folder has no size
    EXPECT_EQ(rows["sub"][1], fromU8(u8"フォルダ"));
    EXPECT_EQ(rows["a.txt"], (std::vector<std::string>{fromU8(u8"1,019 バイト"), fromU8(u8"平文テキストドキュメント"),
                                                       fromU8(u8"2026/12/16 2:22")}));
}

} // namespace
