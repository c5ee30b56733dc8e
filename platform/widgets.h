#pragma once
// Shift-JIS texts on widgets, the system font and window bounds.
#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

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
void appendLine(QPlainTextEdit* memo, const std::string& line);
std::string lines(const QPlainTextEdit* memo);  // for tests: lines joined by "\n"

// A window's memo that is built only when the window first shows or its lines
// are read. Until then its lines wait as texts: a run that never shows its
// window does no font or text-layout work. The memo takes the place among the
// window's widgets, and in its focus order, at which this object was made.
class Memo : public QObject {
public:
    using Setup = std::function<void(QPlainTextEdit*)>;
    Memo(QWidget* window, Setup setup);

    QPlainTextEdit* widget();  // builds it
    bool built() const { return memo_ != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend void appendLine(Memo* memo, const std::string& line);
    QWidget* window_;
    Setup setup_;
    QPlainTextEdit* memo_ = nullptr;
    std::vector<std::string> waiting_;
};

void appendLine(Memo* memo, const std::string& line);
std::string lines(Memo* memo);  // builds the memo

// "ＭＳ Ｐゴシック" at 12 pixels (the desktop substitutes IPAPGothic).
void applyFormFont(QWidget* window);

// Window sizes are given as outer sizes; the client area is that less
// the frame and the title bar of the original platform.
void setFormBounds(QWidget* window, int left, int top, int outerWidth, int outerHeight);
void setFormSize(QWidget* window, int outerWidth, int outerHeight);  // centred on screen
void place(QWidget* control, int left, int top, int width, int height);

// Edits that refuse, at input, characters without a Shift-JIS form and the
// given ASCII characters (for example "," and line breaks).
void restrictToShiftJis(QLineEdit* edit, const std::string& refused);

} // namespace platform
