#pragma once
// Shift-JIS texts on widgets, the system font and window bounds.
#include <QString>
#include <string>

class QWidget;
class QLineEdit;
class QAbstractButton;
class QLabel;
class QGroupBox;
class QPlainTextEdit;
class QTabWidget;

namespace platform {

QString qstr(const std::string& sjis);  // never fails

void setWindowCaption(QWidget* window, const std::string& caption);
void setCaption(QAbstractButton* button, const std::string& caption);
void setCaption(QLabel* label, const std::string& caption);
void setCaption(QGroupBox* box, const std::string& caption);
void setTabCaption(QTabWidget* tabs, int index, const std::string& caption);
void setHint(QWidget* widget, const std::string& hint);

void setText(QLineEdit* edit, const std::string& text);
std::string text(const QLineEdit* edit);  // throws EConvertError if not Shift-JIS
// Lines for a memo that has never been shown wait aside until it is about to
// show or lines() reads it: a hidden run then lays out no text.
void appendLine(QPlainTextEdit* memo, const std::string& line);
std::string lines(const QPlainTextEdit* memo);  // for tests: lines joined by "\n"

// "ＭＳ Ｐゴシック" at 12 pixels (the desktop substitutes IPAPGothic).
void applyFormFont(QWidget* window);

// Window sizes are given as outer sizes; the client area is that less
// a 4-pixel frame each side and a 19-pixel title bar.
void setFormBounds(QWidget* window, int left, int top, int outerWidth, int outerHeight);
void setFormSize(QWidget* window, int outerWidth, int outerHeight);  // centred on screen
void place(QWidget* control, int left, int top, int width, int height);

// Edits that refuse, at input, characters without a Shift-JIS form and the
// given ASCII characters (for example "," and line breaks).
void restrictToShiftJis(QLineEdit* edit, const std::string& refused);

} // namespace platform
