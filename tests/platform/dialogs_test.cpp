#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/sjis.h"
#include "tests/support/support.h"

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <set>
#include <vector>

using namespace platform;
using namespace testing_support;

namespace {

QString q(const char8_t* s)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(s));
}

// The parts of Qt's file dialog a user works, by the names Qt gives them, in
// the active dialog, as the user has it.
struct DialogParts {
    QLineEdit* name;
    QTreeView* list;
    QListView* sideBar;
    QPushButton* open;
    QComboBox* types;
};

DialogParts partsOf(QFileDialog* dialog)
{
    DialogParts parts{dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")),
                      dialog->findChild<QTreeView*>(QStringLiteral("treeView")),
                      dialog->findChild<QListView*>(QStringLiteral("sidebar")), nullptr,
                      dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))};
    if (const auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
        parts.open = buttons->button(QDialogButtonBox::Open);
    EXPECT_TRUE(parts.name && parts.list && parts.sideBar && parts.open && parts.types);
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    return parts;
}

QString cell(const QTreeView* list, int row, int column)
{
    return list->model()->index(row, column, list->rootIndex()).data().toString();
}

// Waits until the list shows this many entries, each with its type and
// date: it fills in from another thread.
bool listed(const QTreeView* list, int rows)
{
    return QTest::qWaitFor([&] {
        if (list->model()->rowCount(list->rootIndex()) != rows)
            return false;
        for (int row = 0; row < rows; ++row)
            if (cell(list, row, 2).isEmpty() || cell(list, row, 3).isEmpty())
                return false;
        return true;
    });
}

// The dialog opens where the last one was left; the tests start it in their
// own folder, the current one.
DialogParts listHere(QFileDialog* dialog, int rows)
{
    dialog->setDirectory(QDir::currentPath());
    const DialogParts parts = partsOf(dialog);
    EXPECT_TRUE(listed(parts.list, rows));
    return parts;
}

// The side bar's first entry: the computer's drives.
void showComputer(const DialogParts& parts)
{
    const QModelIndex computer = parts.sideBar->model()->index(0, 0);
    QTest::mouseClick(parts.sideBar->viewport(), Qt::LeftButton, {}, parts.sideBar->visualRect(computer).center());
    EXPECT_TRUE(listed(parts.list, 1));
}

// Typed over the field's text, as after a click into it and Ctrl+A.
void typeOver(QLineEdit* field, const QString& text)
{
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    QTest::keyClicks(field, text);
}

std::set<QString> shownNames(const QTreeView* list)
{
    std::set<QString> names;
    for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
        names.insert(cell(list, row, 0));
    return names;
}

void writeFile(const QString& name, qint64 size, const QDateTime& modified = QDateTime())
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(size));
    if (modified.isValid()) {
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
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
    writeFile(QStringLiteral("a.txt"), 1019, QDateTime(QDate(2026, 12, 16), QTime(2, 22, 30)));
    writeFile(QStringLiteral("b.txt"), 1536);

    setOpenDialogHandler({});
    std::map<std::string, std::vector<std::string>> rows; // by name: size, type, date (UTF-8)
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        const QTreeView* list = partsOf(dialog).list;
        EXPECT_TRUE(listed(list, 3));
        const auto text = [&](int row, int column) { return cell(list, row, column).toStdString(); };
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
            rows[text(row, 0)] = {text(row, 1), text(row, 2), text(row, 3)};
        dialog->reject();
    });
    openFileDialog({"参照するファイルを選択してください", ""});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows["sub"][0], ""); // a folder has no size
    EXPECT_EQ(rows["sub"][1], fromU8(u8"フォルダ"));
    EXPECT_EQ(rows["a.txt"], (std::vector<std::string>{fromU8(u8"1,019 バイト"), fromU8(u8"平文テキストドキュメント"),
                                                       fromU8(u8"2026/12/16 2:22")}));
    EXPECT_EQ(rows["b.txt"][0], "1.50 KB"); // not KiB
}

// Qt sizes the list's columns from English samples ("128.88 GB") and the side
// bar as it was last left; the sizes, types and dates show whole all the same,
// and so do the side bar's entries, the dialog opening wider for them.
TEST(RealDialogs, TheListShowsItsTextsWholeAtItsFirstSize)
{
    int argc = 0;
    app::initialize(argc, nullptr, "vantrel");
    TempDir dir;
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("sub")));
    writeFile(QStringLiteral("a.txt"), 1019, QDateTime(QDate(2026, 12, 16), QTime(18, 0)));
    writeFile(QStringLiteral("b.txt"), 1023 * 1024 + 1000); // 1,023.98 KB
    QSettings saved(QSettings::UserScope, QStringLiteral("QtProject"));
    saved.remove(QStringLiteral("FileDialog"));
    saved.setValue(QStringLiteral("FileDialog/sidebarWidth"), 40);
    saved.setValue(QStringLiteral("FileDialog/viewMode"), QStringLiteral("Detail"));
    saved.setValue(QStringLiteral("FileDialog/shortcuts"),
                   QUrl::toStringList({QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(QDir::homePath())}));
    saved.sync();

    setOpenDialogHandler({});
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        const DialogParts parts = listHere(dialog, 3);
        const QTreeView* list = parts.list;
        const QHeaderView* header = list->header();
        const QFontMetrics metrics(list->font());
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        const auto whole = [&](int row, int column) {
            return header->sectionSize(column) >= metrics.horizontalAdvance(cell(list, row, column)) + 2 * margin &&
                   header->sectionViewportPosition(column) + header->sectionSize(column) <= list->viewport()->width();
        };
        const auto allWhole = [&] {
            for (int row = 0; row < 3; ++row)
                for (int column = 1; column <= 3; ++column)
                    if (!whole(row, column))
                        return false;
            return true;
        };
        if (!QTest::qWaitFor(allWhole)) {
            for (int row = 0; row < 3; ++row)
                for (int column = 1; column <= 3; ++column)
                    EXPECT_TRUE(whole(row, column))
                        << cell(list, row, column).toStdString() << " in " << header->sectionSize(column) << " of "
                        << list->viewport()->width() << " pixels";
        }
        const QListView* side = parts.sideBar;
        EXPECT_EQ(side->model()->rowCount(), 2);
        for (int row = 0; row < side->model()->rowCount(); ++row) {
            const QModelIndex entry = side->model()->index(row, 0);
            EXPECT_GE(side->viewport()->width(), side->sizeHintForIndex(entry).width())
                << entry.data().toString().toStdString();
        }
        dialog->reject();
    });
    openFileDialog({"参照するファイルを選択してください", ""});
}

// A typed pattern filters the list, and a typed folder is entered; either way
// the field gets the preset name back, so that Return then picks it where
// the list stands. The typed text is never taken as a file name.
TEST(RealDialogs, ATypedPatternOrFolderChangesTheListAndBringsBackThePresetName)
{
    TempDir dir;
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("sub")));
    for (const char* name : {"a.sh", "b.txt", "sub/c.sh", "sub/d.txt"})
        writeFile(QString::fromLatin1(name), 1);
    const QString here = QString::fromUtf8(dir.path().string());
    const struct {
        const char* preset;
        QString typed;
        const char* folder; // where the list then stands, below dir
        std::set<QString> shown;
        const char* filter; // the file-type box; empty: as it was
        const char* then;   // typed before the next Return
        const char* chosen; // below dir
    } cases[] = {
        {"dummy.dat",
         QStringLiteral("*.txt"),
         "",
         {QStringLiteral("b.txt"), QStringLiteral("sub")},
         "*.txt",
         "",
         "/dummy.dat"},
        {"", QStringLiteral("*.sh"), "", {QStringLiteral("a.sh"), QStringLiteral("sub")}, "*.sh", "a.sh", "/a.sh"},
        {"dummy.dat", QStringLiteral("sub/*.sh"), "/sub", {QStringLiteral("c.sh")}, "*.sh", "", "/sub/dummy.dat"},
        {"dummy.dat",
         QStringLiteral("sub"),
         "/sub",
         {QStringLiteral("c.sh"), QStringLiteral("d.txt")},
         "",
         "",
         "/sub/dummy.dat"},
        {"dummy.dat",
         here + QStringLiteral("/sub/"),
         "/sub",
         {QStringLiteral("c.sh"), QStringLiteral("d.txt")},
         "",
         "",
         "/sub/dummy.dat"},
    };
    setOpenDialogHandler({});
    for (const auto& c : cases) {
        whenShown<QFileDialog>([&](QFileDialog* dialog) {
            const DialogParts parts = listHere(dialog, 3);
            const QString types = parts.types->currentText();
            typeOver(parts.name, c.typed);
            QTest::keyClick(parts.name, Qt::Key_Return);
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return dialog->directory().absolutePath() == here + QString::fromLatin1(c.folder) &&
                       shownNames(parts.list) == c.shown;
            })) << "shows "
                << dialog->directory().absolutePath().toStdString();
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(parts.name->text(), QString::fromLatin1(c.preset));
            EXPECT_EQ(parts.open->isEnabled(), *c.preset != '\0');
            EXPECT_EQ(parts.types->currentText(), *c.filter ? QString::fromLatin1(c.filter) : types);
            QTest::keyClicks(parts.name, QString::fromLatin1(c.then));
            QTest::keyClick(parts.name, Qt::Key_Return);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "Return picked nothing";
                dialog->reject();
            }
        });
        EXPECT_EQ(openFileDialog({"x", c.preset}), std::optional<std::string>(dir.sjisPath() + c.chosen))
            << c.typed.toStdString();
    }
}

// On a folder Qt puts its own "Open" on the accept button (開く(O) in
// Japanese); it keeps the program's word, after a click, a key or typing.
TEST(RealDialogs, TheAcceptButtonReadsTheSameWhateverIsSelected)
{
    TempDir dir;
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("sub")));
    writeFile(QStringLiteral("a.txt"), 1);
    setOpenDialogHandler({});
    std::vector<QString> labels;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        const DialogParts parts = listHere(dialog, 2);
        for (int row = 0; row < 2; ++row) {
            const QModelIndex entry = parts.list->model()->index(row, 0, parts.list->rootIndex());
            QTest::mouseClick(parts.list->viewport(), Qt::LeftButton, {}, parts.list->visualRect(entry).center());
            labels.push_back(parts.open->text());
        }
        QTest::keyClick(parts.list, Qt::Key_Up); // from a.txt back to the folder
        labels.push_back(parts.open->text());
        typeOver(parts.name, QStringLiteral("sub")); // the list selects the folder as it is typed
        labels.push_back(parts.open->text());
        QTest::keyClicks(parts.name, QStringLiteral("/")); // the same folder: a new text only
        labels.push_back(parts.open->text());
        dialog->reject();
    });
    openFileDialog({"x", "dummy.dat"});
    EXPECT_EQ(labels, std::vector<QString>(5, q(u8"開く")));
}

// A name in the computer view (the drives, shown when the start folder
// cannot be listed) stands in no folder: 開く there picks nothing.
TEST(RealDialogs, InTheComputerViewOpenPicksNothing)
{
    setOpenDialogHandler({});
    QString drive;
    bool stayed = false;
    QString field;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        const DialogParts parts = partsOf(dialog);
        showComputer(parts);
        drive = cell(parts.list, 0, 0);
        QTest::keyClick(parts.name, Qt::Key_Return);
        parts.open->click();
        stayed = dialog->isVisible();
        field = parts.name->text();
        dialog->reject();
    });
    EXPECT_EQ(openFileDialog({"参照するフォルダ内の任意のファイルを選択してください", "dummy.dat"}), std::nullopt);
    EXPECT_EQ(drive, QStringLiteral("/"));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(field, QStringLiteral("dummy.dat"));
}

// Qt leaves these types English; the list names them in Japanese.
TEST(RealDialogs, TheTypeColumnNamesADriveAndAnEntryThatIsNoFileOrFolder)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    const QFileInfo pipe(QStringLiteral("pipe"));
    setOpenDialogHandler({});
    QString drive;
    QString other;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        const DialogParts parts = partsOf(dialog);
        showComputer(parts);
        drive = cell(parts.list, 0, 2);
        other = dialog->iconProvider()->type(pipe); // never listed: Qt hides what is no file or folder
        dialog->reject();
    });
    openFileDialog({"x", ""});
    EXPECT_EQ(drive, q(u8"ドライブ"));
    EXPECT_EQ(other, q(u8"不明"));
}

} // namespace
