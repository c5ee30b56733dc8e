/*
 * Draws the up-down as two stacked bevelled halves and turns mouse presses, keys and accessibility
 * actions into clicked and mouseDown signals. A left press records the half under the cursor,
 * shows it sunken and emits one click at once. The timer then fires after kFirstDelayMs and every
 * kRepeatMs after that, each time clicking again until the release stops it. emitClick also stops
 * the repeat when the receiver opened a message box.
 */
#include "platform/updown.h"

#include "platform/dialogs.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>

namespace platform {

namespace {
// Each press restarts the timer with this delay, and the first timeout shortens it to kRepeatMs,
// so every hold begins with the long wait.
constexpr int kFirstDelayMs = 400;
constexpr int kRepeatMs = 100;

class UpDownAccessible : public QAccessibleWidget {
public:
    explicit UpDownAccessible(UpDown* upDown) : QAccessibleWidget(upDown, QAccessible::SpinBox) {}

    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << increaseAction() << decreaseAction();
    }

    // These actions emit the same signal as a click on an arrow, but they do not press the control
    // or start a repeat. On a disabled control they do nothing.
    void doAction(const QString& action) override
    {
        auto* upDown = static_cast<UpDown*>(widget());
        if (!upDown->isEnabled())
            return;
        if (action == increaseAction())
            emit upDown->clicked(UpDown::Button::Up);
        else if (action == decreaseAction())
            emit upDown->clicked(UpDown::Button::Down);
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* accessibleUpDown(const QString& className, QObject* object)
{
    // For any other class, or a non-widget, this returns nullptr, so another factory or Qt's
    // default interface answers.
    if (className == QLatin1StringView(UpDown::staticMetaObject.className()) && object && object->isWidgetType())
        return new UpDownAccessible(static_cast<UpDown*>(object));
    return nullptr;
}

} // namespace

void installUpDownAccessibility()
{
    // Only the first call installs the factory; later calls return at once.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(accessibleUpDown);
}

UpDown::UpDown(QWidget* parent) : QWidget(parent), repeat_(new QTimer(this))
{
    resize(16, 20);
    // Tab reaches it; a click steps without taking the focus from elsewhere.
    setFocusPolicy(Qt::TabFocus);
    connect(repeat_, &QTimer::timeout, this, [this] {
        repeat_->setInterval(kRepeatMs);
        emitClick();
    });
}

UpDown::Button UpDown::buttonAt(const QPoint& pos) const
{
    // With an odd height such as 21, half is 10: y 0 to 9 is Up and 10 to 20 is Down, matching the
    // halves paintEvent draws, where the lower rect takes height - half = 11 pixels.
    return pos.y() < height() / 2 ? Button::Up : Button::Down;
}

void UpDown::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int half = height() / 2;
    const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        const Button b = i == 0 ? Button::Up : Button::Down;
        QStyleOptionButton frame;
        frame.initFrom(this);
        frame.rect = halves[i];
        // Only the held half looks sunken, and only while the button is pressed.
        if (pressed_ && held_ == b)
            frame.state |= QStyle::State_Sunken;
        else
            frame.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &frame, &painter, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = halves[i].adjusted(3, 2, -3, -2);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrow, &painter,
                               this);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(1, 1, -1, -1);
        focus.backgroundColor = palette().button().color();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void UpDown::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up: emit clicked(Button::Up); break;
    case Qt::Key_Down: emit clicked(Button::Down); break;
    // The large step has no way down, so PageDown has no meaning here.
    case Qt::Key_PageUp: emit mouseDown(Qt::RightButton); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void UpDown::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void UpDown::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void UpDown::mousePressEvent(QMouseEvent* event)
{
    // mouseDown is sent for every mouse button; only the left one goes on to step and repeat.
    emit mouseDown(event->button());
    if (event->button() != Qt::LeftButton)
        return;
    held_ = buttonAt(event->position().toPoint());
    pressed_ = true;
    update();
    emitClick();
    // The receiver may have hidden or disabled the control.
    if (pressed_ && isEnabled())
        repeat_->start(kFirstDelayMs);
}

void UpDown::emitClick()
{
    // A box shown by the receiver takes the mouse, and its release with it:
    // stop repeating, or every repeat would open one more box.
    const unsigned boxes = messageBoxCount();
    emit clicked(held_);
    // Comparing the counts taken before and after the emit detects a box opened while the signal
    // ran.
    if (messageBoxCount() != boxes) {
        repeat_->stop();
        pressed_ = false;
        update();
    }
}

void UpDown::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the left release ends the repeat, because only a left press starts it.
    if (event->button() != Qt::LeftButton)
        return;
    repeat_->stop();
    pressed_ = false;
    update();
}

} // namespace platform
