#include "platform/dialogs.h"

#include "platform/sjis.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>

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
// formatted as Qt does in the default locale.
class DefaultLocaleFileList : public QIdentityProxyModel {
public:
    QVariant data(const QModelIndex& index, int role) const override
    {
        QVariant value = QIdentityProxyModel::data(index, role);
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || value.toString().isEmpty())
            return value; // a folder's size stays empty
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case 1: return QLocale().formattedDataSize(files->size(source));
        case 3: return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        default: return value;
        }
    }
};

std::optional<std::string> realDialog(const OpenDialogRequest& request)
{
    JapaneseFileTypes types; // outlives the dialog, which does not own it
    QFileDialog dialog(nullptr, sjis::toQString(request.title));
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Native dialogs may insist on an existing file.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // Only Qt's own dialog, made by the option above, takes these.
    dialog.setIconProvider(&types);
    dialog.setProxyModel(new DefaultLocaleFileList); // owned by the dialog
    dialog.setLabelText(QFileDialog::Accept, sjis::toQString("開く"));
    if (!request.fileName.empty())
        dialog.selectFile(sjis::toQString(request.fileName));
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
