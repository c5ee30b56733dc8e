#include "platform/widgets.h"

#include "platform/errors.h"
#include "platform/sjis.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTextBlock>
#include <QValidator>

#include <utility>

namespace platform {

namespace {

// The frame the outer sizes count: 4 pixels each side and a 19-pixel
// caption.
constexpr int kBorder = 4;
constexpr int kCaption = 19;

class ShiftJisValidator : public QValidator {
public:
    ShiftJisValidator(const std::string& refused, QObject* parent) : QValidator(parent)
    {
        for (char c : refused)
            refused_ += QChar(static_cast<char16_t>(static_cast<unsigned char>(c)));
        refused_ += QChar(u'\r');
        refused_ += QChar(u'\n');
    }

    State validate(QString& input, int&) const override
    {
        for (QChar c : input)
            if (refused_.contains(c))
                return Invalid;
        return sjis::representable(input) ? Acceptable : Invalid;
    }

private:
    QString refused_;
};

// Lines given to a memo that has not been shown. Laying them out would load
// the fonts and glyphs of a window that a quiet run never shows, so they wait
// here. Qt delivers a hidden widget's pending resize just before showing it;
// the lines then go in by the same appends, still hidden, so the memo shows
// exactly as if they had gone in at once. Reading the lines lets them in too.
class PendingLines : public QObject {
public:
    explicit PendingLines(QPlainTextEdit* memo) : QObject(memo), memo_(memo) { memo->installEventFilter(this); }

    QStringList lines;

    void flush()
    {
        const QStringList waiting = std::exchange(lines, QStringList());
        for (const QString& line : waiting)
            memo_->appendPlainText(line);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            flush();
        return false;
    }

private:
    QPlainTextEdit* memo_;
};

PendingLines* pendingLinesOf(const QPlainTextEdit* memo)
{
    for (QObject* child : memo->children())
        if (auto* pending = dynamic_cast<PendingLines*>(child))
            return pending;
    return nullptr;
}

} // namespace

QString qstr(const std::string& text)
{
    return sjis::toQString(text);
}

void setWindowCaption(QWidget* window, const std::string& caption)
{
    window->setWindowTitle(qstr(caption));
}

void setCaption(QAbstractButton* button, const std::string& caption)
{
    button->setText(qstr(caption));
}

void setCaption(QLabel* label, const std::string& caption)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(qstr(caption));
}

void setCaption(QGroupBox* box, const std::string& caption)
{
    box->setTitle(qstr(caption));
}

void setTabCaption(QTabWidget* tabs, int index, const std::string& caption)
{
    tabs->setTabText(index, qstr(caption));
}

void setHint(QWidget* widget, const std::string& hint)
{
    widget->setToolTip(qstr(hint));
}

void setText(QLineEdit* edit, const std::string& text)
{
    edit->setText(qstr(text));
}

std::string text(const QLineEdit* edit)
{
    return sjis::fromQString(edit->text());
}

void appendLine(QPlainTextEdit* memo, const std::string& line)
{
    PendingLines* pending = pendingLinesOf(memo);
    // Without a pending resize nothing would let the lines in before a show.
    if (memo->isVisible() || !memo->testAttribute(Qt::WA_PendingResizeEvent)) {
        if (pending)
            pending->flush();
        memo->appendPlainText(qstr(line));
        return;
    }
    if (!pending)
        pending = new PendingLines(memo);
    pending->lines.append(qstr(line));
}

std::string lines(const QPlainTextEdit* memo)
{
    if (PendingLines* pending = pendingLinesOf(memo))
        pending->flush();
    std::string out;
    const QTextDocument* doc = memo->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b != doc->begin())
            out += "\n";
        out += sjis::fromQString(b.text());
    }
    return out;
}

void applyFormFont(QWidget* window)
{
    QFont font(qstr("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    window->setFont(font);
}

void setFormBounds(QWidget* window, int left, int top, int outerWidth, int outerHeight)
{
    window->resize(outerWidth - 2 * kBorder, outerHeight - 2 * kBorder - kCaption);
    window->move(left, top);
}

void setFormSize(QWidget* window, int outerWidth, int outerHeight)
{
    int left = 0;
    int top = 0;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        left = area.x() + (area.width() - outerWidth) / 2;
        top = area.y() + (area.height() - outerHeight) / 2;
    }
    setFormBounds(window, left, top, outerWidth, outerHeight);
}

void place(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(left, top, width, height);
}

void restrictToShiftJis(QLineEdit* edit, const std::string& refused)
{
    edit->setValidator(new ShiftJisValidator(refused, edit));
}

} // namespace platform
