#pragma once
// An up-down control bound to no edit: it only reports which arrow was
// clicked (repeating while held) and which mouse button was pressed.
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

private:
    Button buttonAt(const QPoint& pos) const;
    void emitClick();
    QTimer* repeat_;
    Button held_ = Button::Up;
    bool pressed_ = false;
};

} // namespace platform
