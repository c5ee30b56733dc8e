// Preloaded into the programs that the end-to-end tests run: answers every
// message box with its OK button as soon as it shows, and appends the box's
// text (UTF-8) and a NUL byte to the file that VANTREL_TEST_BOXES names.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

namespace {

class Answerer : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                QTimer::singleShot(0, box, [box] { answer(box); });
        return false;
    }

private:
    static void answer(QMessageBox* box)
    {
        QFile log(qEnvironmentVariable("VANTREL_TEST_BOXES"));
        if (log.open(QIODevice::WriteOnly | QIODevice::Append)) {
            log.write(box->text().toUtf8());
            log.write("", 1);
        }
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
    }
};

// Runs when the program makes its application object, before any window.
void install()
{
    QCoreApplication::instance()->installEventFilter(new Answerer(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
