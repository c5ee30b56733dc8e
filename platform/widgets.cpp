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

// The frame of the original platform: 4 pixels each side and a 19-pixel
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
    memo->appendPlainText(qstr(line));
}

std::string lines(const QPlainTextEdit* memo)
{
    std::string out;
    const QTextDocument* doc = memo->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b != doc->begin())
            out += "\n";
        out += sjis::fromQString(b.text());
    }
    return out;
}

Memo::Memo(QWidget* window, Setup setup) : QObject(window), window_(window), setup_(std::move(setup))
{
    if (window->isVisible())
        widget();
    else
        window->installEventFilter(this);
}

bool Memo::eventFilter(QObject* watched, QEvent* event)
{
    // The window sends its show event once its present children are shown and
    // before it first paints.
    if (watched == window_ && event->type() == QEvent::Show)
        widget();
    return false;
}

QPlainTextEdit* Memo::widget()
{
    if (memo_)
        return memo_;
    window_->removeEventFilter(this);
    memo_ = new QPlainTextEdit(window_);
    if (setup_)
        setup_(memo_);

    // Back to this object's place among the window's widgets: stacked (which
    // orders the window's children too) under the first widget made after
    // it, and in the focus order right after the last one made before it, or
    // first. setTabOrder takes only widgets that accept focus.
    const QObjectList& siblings = window_->children();
    const qsizetype place = siblings.indexOf(this);
    QWidget* before = window_;
    QWidget* after = nullptr;
    for (qsizetype i = 0; i < siblings.size(); ++i) {
        auto* w = qobject_cast<QWidget*>(siblings[i]);
        if (!w || w == memo_ || w->isWindow())
            continue;
        if (i < place && w->focusPolicy() != Qt::NoFocus)
            before = w;
        if (i > place && !after)
            after = w;
    }
    if (after)
        memo_->stackUnder(after);
    const Qt::FocusPolicy windowPolicy = window_->focusPolicy();
    if (before == window_ && windowPolicy == Qt::NoFocus)
        window_->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(before, memo_);
    window_->setFocusPolicy(windowPolicy);

    // The same appends as if the lines had gone in at once, still hidden.
    for (const std::string& line : std::exchange(waiting_, {}))
        appendLine(memo_, line);
    // As the window shows its children: all but those hidden on purpose.
    if (window_->isVisible() && !memo_->testAttribute(Qt::WA_WState_ExplicitShowHide))
        memo_->show();
    return memo_;
}

void appendLine(Memo* memo, const std::string& line)
{
    if (memo->built())
        appendLine(memo->memo_, line);
    else
        memo->waiting_.push_back(line);
}

std::string lines(Memo* memo)
{
    return lines(memo->widget());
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
