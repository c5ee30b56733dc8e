#include "platform/dialogs.h"

#include "platform/sjis.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace platform {

namespace {

MessageBoxHandler& boxHandler()
{
    static MessageBoxHandler h;
    return h;
}

OpenDialogHandler& dialogHandler()
{
    static OpenDialogHandler h;
    return h;
}

void centreOnScreen(QWidget* w)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    w->adjustSize();
    const QRect area = screen->availableGeometry();
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

ModalResult realBox(const MessageBoxRequest& request)
{
    QMessageBox::Icon icon = QMessageBox::Critical;
    switch (request.type) {
    case MsgDlgType::Error: icon = QMessageBox::Critical; break;
    case MsgDlgType::Warning: icon = QMessageBox::Warning; break;
    case MsgDlgType::Information: icon = QMessageBox::Information; break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (request.buttons == MsgDlgButtons::OkCancel)
        buttons |= QMessageBox::Cancel;
    QString text = sjis::toQString(boxText(request.text));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, sjis::toQString(request.caption), text, buttons);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    if (request.buttons == MsgDlgButtons::OkCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    centreOnScreen(&box);
    return box.exec() == QMessageBox::Ok ? ModalResult::Ok : ModalResult::Cancel;
}

// The file list's type column. Qt's Japanese texts hold the words for a
// folder, a drive and an unknown entry only under an older context, so Qt
// leaves them English; a file's type is its MIME comment, which follows the
// default locale.
class JapaneseFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override
    {
        if (info.isFile())
            return QFileIconProvider::type(info);
        if (info.isRoot())
            return sjis::toQString("ドライブ");
        if (info.isDir())
            return sjis::toQString("フォルダ");
        return sjis::toQString("不明");
    }
};

// The file list's sizes and dates, which Qt formats in the desktop's locale,
// formatted as Qt does in the default locale; sizes in KB, MB and GB, as a
// Japanese desktop writes them. Qt gathers some entries (the drives, often
// the first folder) before the dialog takes its icon provider, so what is no
// file is named by the provider here again.
class DefaultLocaleFileList : public QIdentityProxyModel {
public:
    explicit DefaultLocaleFileList(const QAbstractFileIconProvider* types) : types_(types) {}

    QVariant data(const QModelIndex& index, int role) const override
    {
        QVariant value = QIdentityProxyModel::data(index, role);
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || value.toString().isEmpty())
            return value; // a folder's size stays empty
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case 1: return QLocale().formattedDataSize(files->size(source), 2, QLocale::DataSizeTraditionalFormat);
        case 2: {
            const QFileInfo info = files->fileInfo(source);
            return info.isFile() ? value : types_->type(info);
        }
        case 3: return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        default: return value;
        }
    }

private:
    const QAbstractFileIconProvider* types_;
};

bool isPattern(const QString& text)
{
    return text.contains(u'*') || text.contains(u'?');
}

// Qt's own dialog, with its list sized to its texts and its typed input
// taken as this program's users mean it.
class OpenDialog : public QFileDialog {
public:
    OpenDialog(const QString& title, const QString& presetName, QAbstractFileIconProvider* types)
        : QFileDialog(nullptr, title), preset_(presetName)
    {
        // Native dialogs may insist on an existing file. Qt makes its own
        // widgets by this option, so it comes first.
        setOption(QFileDialog::DontUseNativeDialog, true);
        nameEdit_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        list_ = findChild<QTreeView*>(QStringLiteral("treeView"));
        sideBar_ = findChild<QListView*>(QStringLiteral("sidebar"));
        splitter_ = findChild<QSplitter*>(QStringLiteral("splitter"));
        setFileMode(QFileDialog::AnyFile);
        setAcceptMode(QFileDialog::AcceptOpen);
        setOption(QFileDialog::DontConfirmOverwrite, true);
        setIconProvider(types);
        setProxyModel(new DefaultLocaleFileList(types)); // owned by the dialog
        // Qt puts its own "Open" on the button whenever it judges it again, on
        // a folder: after each edit of the name and each change of the
        // selection, which these follow.
        const auto keepLabel = [this] { setLabelText(QFileDialog::Accept, acceptLabel()); };
        connect(nameEdit_, &QLineEdit::textChanged, this, keepLabel);
        connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, keepLabel);
        connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, keepLabel);
        keepLabel();
        if (!preset_.isEmpty())
            selectFile(preset_);

        // The list fills in from another thread.
        refit_.setSingleShot(true);
        refit_.setInterval(0);
        connect(&refit_, &QTimer::timeout, this, &OpenDialog::fitColumns);
        auto* files = findChild<QFileSystemModel*>();
        connect(files, &QFileSystemModel::directoryLoaded, &refit_, qOverload<>(&QTimer::start));
        connect(files, &QFileSystemModel::rootPathChanged, &refit_, qOverload<>(&QTimer::start));
    }

    ~OpenDialog() override
    {
        // The base class tears down the widgets these follow.
        QObject::disconnect(nameEdit_, nullptr, this, nullptr);
        QObject::disconnect(list_->selectionModel(), nullptr, this, nullptr);
    }

    void accept() override
    {
        const QString typed = nameEdit_->text();
        if (isPattern(typed)) {
            showPattern(typed);
            return;
        }
        // The computer view lists the drives: a name there stands in no
        // folder, only a drive or a typed absolute path names a place.
        if (!list_->rootIndex().isValid() && !list_->selectionModel()->hasSelection() &&
            QDir::isRelativePath(withHome(typed)))
            return;
        // Qt enters a typed folder but leaves its path in the field.
        const bool namesFolder = !typed.isEmpty() && QFileInfo(typedPath(typed)).isDir();
        QFileDialog::accept();
        if (namesFolder)
            nameEdit_->setText(preset_);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QFileDialog::showEvent(event);
        fitSideBar();
    }

private:
    static QString acceptLabel() { return sjis::toQString("開く"); }

    // The typed name as Qt reads it: "~" the home, from the folder shown.
    static QString withHome(QString typed)
    {
        if (typed == u'~' || typed.startsWith(QStringLiteral("~/")))
            typed.replace(0, 1, QDir::homePath());
        return typed;
    }
    QString typedPath(const QString& typed) const { return directory().absoluteFilePath(withHome(typed)); }

    // A pattern filters the list, in its folder when it names one; the
    // file-type box shows it, and the field gets the preset name back.
    void showPattern(const QString& typed)
    {
        const qsizetype slash = typed.lastIndexOf(u'/');
        if (slash >= 0) {
            const QString folder = typedPath(typed.left(slash + 1));
            if (!QFileInfo(folder).isDir())
                return;
            setDirectory(folder);
        }
        setNameFilter(typed.mid(slash + 1));
        nameEdit_->setText(preset_);
    }

    // The side bar as wide as its widest entry ("コンピュータ", the home).
    void fitSideBar()
    {
        int needed = 0;
        for (int row = 0; row < sideBar_->model()->rowCount(); ++row)
            needed = std::max(needed, sideBar_->sizeHintForIndex(sideBar_->model()->index(row, 0)).width());
        needed += 2 * sideBar_->frameWidth();
        QList<int> sizes = splitter_->sizes();
        if (sizes.size() != 2 || sizes[0] >= needed)
            return;
        const int grown = needed - sizes[0];
        sizes[1] -= grown;
        sizes[0] = needed;
        splitter_->setSizes(sizes);
        widen(grown);
    }

    // Sizes, types and dates whole, over Qt's widths and a state it restored;
    // the dialog grows with its columns, never beyond the screen.
    void fitColumns()
    {
        QHeaderView* header = list_->header();
        const QAbstractItemView* view = list_;
        bool grown = false;
        for (int column = 1; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            const int needed = std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column));
            if (needed > header->sectionSize(column)) {
                header->resizeSection(column, needed);
                grown = true;
            }
        }
        if (grown)
            widen(header->length() - list_->viewport()->width());
    }

    void widen(int by)
    {
        const QScreen* shown = screen();
        if (by <= 0 || !shown)
            return;
        const QRect area = shown->availableGeometry();
        const int frame = frameGeometry().width() - width();
        resize(std::min(width() + by, area.width() - frame), height());
        const QRect outer = frameGeometry();
        if (outer.right() > area.right())
            move(std::max(area.left(), x() - (outer.right() - area.right())), y());
    }

    QString preset_;
    QLineEdit* nameEdit_ = nullptr;
    QTreeView* list_ = nullptr;
    QListView* sideBar_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QTimer refit_;
};

std::optional<std::string> realDialog(const OpenDialogRequest& request)
{
    JapaneseFileTypes types; // outlives the dialog, which does not own it
    OpenDialog dialog(sjis::toQString(request.title), sjis::toQString(request.fileName), &types);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    // Only a path whose Shift-JIS form names the same file can be kept in the
    // settings; the conversion error names what cannot.
    return sjis::fromUtf8(QFile::encodeName(files.front()).toStdString());
}

} // namespace

namespace {
unsigned boxesShown = 0;
} // namespace

// A text of megabytes (a value quoted in an error) is no more readable than
// its start and its end, and laying it out costs its size many times. Spaces
// around the "…" let the lines break there, as a long word is never broken.
std::string boxText(const std::string& text)
{
    constexpr std::size_t Kept = 80; // bytes at each end
    if (text.size() <= 3 * Kept)
        return text;
    return text.substr(0, sjis::wholeCharacterBytes(text, Kept)) + " … " +
           text.substr(sjis::wholeCharacterBytes(text, text.size() - Kept));
}

unsigned messageBoxCount()
{
    return boxesShown;
}

ModalResult showMessageBox(const MessageBoxRequest& request)
{
    ++boxesShown;
    const MessageBoxHandler& h = boxHandler();
    return h ? h(request) : realBox(request);
}

ModalResult messageDlg(const std::string& text, MsgDlgType type, MsgDlgButtons buttons)
{
    MessageBoxRequest request;
    switch (type) {
    case MsgDlgType::Error: request.caption = "ｴﾗｰ"; break;
    case MsgDlgType::Warning: request.caption = "警告"; break;
    case MsgDlgType::Information: request.caption = "情報"; break;
    }
    request.text = text;
    request.type = type;
    request.buttons = buttons;
    return showMessageBox(request);
}

void setMessageBoxHandler(MessageBoxHandler h)
{
    boxHandler() = std::move(h);
}

std::optional<std::string> openFileDialog(const OpenDialogRequest& request)
{
    const OpenDialogHandler& h = dialogHandler();
    return h ? h(request) : realDialog(request);
}

void setOpenDialogHandler(OpenDialogHandler h)
{
    dialogHandler() = std::move(h);
}

} // namespace platform
