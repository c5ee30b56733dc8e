// The least a Qt Widgets program does: one hidden window, then quit.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    QTimer::singleShot(1, &app, &QCoreApplication::quit);
    return app.exec();
}
