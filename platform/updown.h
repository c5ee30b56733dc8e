#pragma once
// An up-down control bound to no edit: it only reports which arrow was
// clicked (repeating while held) and which mouse button was pressed. It is a
// Tab stop, and its keys stand for the mouse: Up and Down for a click on that
// arrow, PageUp for the right button (the large step). A spin button to
// accessibility tools, whose increase and decrease act as the arrows, once
// installUpDownAccessibility has run.
#include <QWidget>

class QTimer;

namespace platform {

class UpDown : public QWidget {
    Q_OBJECT
public:
    enum class Button { Up, Down };
    explicit UpDown(QWidget* parent = nullptr);

signals:
    void clicked(platform::UpDown::Button button);
    void mouseDown(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Button buttonAt(const QPoint& pos) const;
    void emitClick();
    QTimer* repeat_;
    Button held_ = Button::Up;
    bool pressed_ = false;
};

// Gives accessibility tools the up-downs' interface; app::initialize calls it
// at start-up, before any up-down is asked for its interface. Once is enough.
void installUpDownAccessibility();

} // namespace platform
