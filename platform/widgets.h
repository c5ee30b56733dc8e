#pragma once
// Shift-JIS texts on widgets, the system font and window bounds.
#include "platform/sharedtext.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

class QWidget;
class QLineEdit;
class QAbstractButton;
class QLabel;
class QGroupBox;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

namespace platform {

QString qstr(const std::string& sjis); // never fails

void setWindowCaption(QWidget* window, const std::string& caption);
void setCaption(QAbstractButton* button, const std::string& caption);
void setCaption(QLabel* label, const std::string& caption);
void setCaption(QGroupBox* box, const std::string& caption);
void setTabCaption(QTabWidget* tabs, int index, const std::string& caption);
void setHint(QWidget* widget, const std::string& hint);

// An edit shows at most the first ShownBytes of a text, cut at a whole
// character: a longer text is no more use on the screen and costs its layout.
// While the edit still shows what setText put there, text() gives back every
// byte set; once the investor changed it, what it shows (the hidden rest is
// dropped, as the investor saw the field). The edit keeps the text set as
// it is given, shared with whoever keeps it too, never as a copy of its own.
constexpr std::size_t ShownBytes = 32 * 1024;
void setText(QLineEdit* edit, SharedText text);
std::string text(const QLineEdit* edit); // throws EConvertError if not Shift-JIS
// The same text without a copy: the bytes set, shared, while they are shown.
SharedText sharedText(const QLineEdit* edit);
// A memo is a view: it shows at most the first ShownBytes of a line, cut at a
// whole character, as an edit does; whoever keeps the lines keeps them whole.
void appendLine(QPlainTextEdit* memo, const std::string& line);
std::string lines(const QPlainTextEdit* memo); // for tests: the lines shown, joined by "\n"

// A window's memo that is built only when the window first shows or its lines
// are read. Until then its lines wait as the texts it will show: a run that
// never shows its window does no font or text-layout work. The memo takes the
// place among the window's widgets, and in its focus order, at which this
// object was made.
class Memo : public QObject {
public:
    using Setup = std::function<void(QPlainTextEdit*)>;
    Memo(QWidget* window, Setup setup);

    QPlainTextEdit* widget(); // builds it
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
std::string lines(Memo* memo); // builds the memo

// "ＭＳ Ｐゴシック" at 12 pixels.
void applyFormFont(QWidget* window);
// Lets the desktop show that font as IPAPGothic; once, at start-up.
void substituteFormFont();

// Window sizes are given as outer sizes; the client area is that less
// a 4-pixel frame each side and a 19-pixel title bar.
void setFormBounds(QWidget* window, int left, int top, int outerWidth, int outerHeight);
void setFormSize(QWidget* window, int outerWidth, int outerHeight); // centred on screen
void place(QWidget* control, int left, int top, int width, int height);

// Edits that refuse, at input, characters without a Shift-JIS form, control
// characters (C0 and DEL: the readers stop at 0x1A and end lines at CR and
// LF) and the given ASCII characters (for example ","). A paste loses its
// characters without a Shift-JIS form and keeps the rest; one with a refused
// character is refused whole.
void restrictToShiftJis(QLineEdit* edit, const std::string& refused);
// An edit for a folder or file name: refuses as above, with no ASCII
// character of its own, and also a character that Shift-JIS holds only as
// another one (sjis::nameFromQString); text() then gives only a name that
// converts back to itself.
void restrictToShiftJisName(QLineEdit* edit);

// The radios of one group, in their order, keyed as on the desktop: Tab stops
// only at the selected radio (at the first while none is); the arrow keys,
// Up and Left back, Down and Right on, select and focus the next enabled radio
// of the group, wrapping at its ends, however the radios stand.
void radioGroup(std::initializer_list<QRadioButton*> group);

// Runs mouseUp when a mouse button, keyUp when a key is released on the radio,
// after the radio's own handling of the release, so that both see the
// selection the release (or the key press before it) made.
void onRelease(QRadioButton* radio, std::function<void()> mouseUp, std::function<void()> keyUp);

// The kit the forms are built with.

// A label, button, radio, check box or group box with its caption, at its
// place in its parent.
template <class Control>
Control* captioned(QWidget* parent, const std::string& caption, int left, int top, int width, int height)
{
    auto* control = new Control(parent);
    setCaption(control, caption);
    place(control, left, top, width, height);
    return control;
}

// An edit without a length limit: a loaded line is shown and written back whole.
QLineEdit* lengthFreeEdit(QWidget* parent, int left, int top, int width, int height);

// A display-mode group as the settings dialog and trelview show it: the box
// and its radios "いつも表示する" (selected), "チェックにかかった場合のみ表示する"
// and "表示しない", 17 pixels high and 24 apart, keyed as one radio group.
struct DisplayModeGroup {
    QGroupBox* box;
    QRadioButton* always;
    QRadioButton* onHit;
    QRadioButton* never;

    // For std::tie(box, always, onHit, never) = group.parts().
    std::tuple<QGroupBox*, QRadioButton*, QRadioButton*, QRadioButton*> parts() const
    {
        return {box, always, onHit, never};
    }
};
DisplayModeGroup displayModeGroup(QWidget* parent, const std::string& caption, const QRect& box, int radioLeft,
                                  int radioTop, const int (&radioWidths)[3]);

void checkRadio(QRadioButton* radio);
bool radioChecked(const QRadioButton* radio);

// Mode is the settings' display mode (Always, OnHit, Never); the layer knows
// no settings of its own.
template <class Mode>
void selectDisplayMode(const DisplayModeGroup& group, Mode mode)
{
    checkRadio(mode == Mode::Always ? group.always : mode == Mode::OnHit ? group.onHit : group.never);
}

template <class Mode>
Mode displayModeOf(const DisplayModeGroup& group)
{
    if (radioChecked(group.always))
        return Mode::Always;
    return radioChecked(group.onHit) ? Mode::OnHit : Mode::Never;
}

} // namespace platform
