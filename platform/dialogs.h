#pragma once
// Modal message boxes and the file-open dialog, each through one replaceable
// function so tests answer them.
#include <functional>
#include <optional>
#include <string>

namespace platform {

// A box's kind: its icon, and messageDlg's caption.
enum class MsgDlgType { Error, Warning, Information };
enum class MsgDlgButtons { Ok, OkCancel };
// The button a box was closed with; any way out but OK counts as Cancel.
enum class ModalResult { Ok, Cancel };

struct MessageBoxRequest {
    std::string caption; // Shift-JIS
    std::string text;    // Shift-JIS, lines separated by CR LF
    MsgDlgType type = MsgDlgType::Error;
    MsgDlgButtons buttons = MsgDlgButtons::Ok;
};

// Every modal box of the programs goes through here. Centred on the screen;
// the real box shows the text as boxText gives it.
ModalResult showMessageBox(const MessageBoxRequest& request);

// What the real box shows of a text: up to 240 bytes the text itself, a
// longer one as its first and last 80 bytes, cut at whole characters, with
// " … " between.
std::string boxText(const std::string& text);

// How many boxes have been shown so far: a control that sees the count change
// while it handles a press knows a box took the mouse from it.
unsigned messageBoxCount();

// The message dialog: caption "ｴﾗｰ" for errors, "警告" for warnings.
ModalResult messageDlg(const std::string& text, MsgDlgType type, MsgDlgButtons buttons);

using MessageBoxHandler = std::function<ModalResult(const MessageBoxRequest&)>;
// An empty handler restores the real box.
void setMessageBoxHandler(MessageBoxHandler handler);

struct OpenDialogRequest {
    std::string title;    // Shift-JIS
    std::string fileName; // preset name, may be empty
};

// The file-open dialog: no filter, no initial folder, no existence checks.
// Returns the chosen full path (Shift-JIS), or nothing when cancelled;
// EConvertError when the path has no Shift-JIS form.
std::optional<std::string> openFileDialog(const OpenDialogRequest& request);

using OpenDialogHandler = std::function<std::optional<std::string>(const OpenDialogRequest&)>;
void setOpenDialogHandler(OpenDialogHandler handler);

} // namespace platform
