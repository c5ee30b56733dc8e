#include "platform/application.h"

#include "platform/dialogs.h"
#include "platform/updown.h"
#include "platform/widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>

#include <csignal>
#include <string_view>
#include <vector>

namespace platform {

Form::Form(QWidget* parent) : QWidget(parent) {}

void Form::keyPressEvent(QKeyEvent* event)
{
    // Reached when the focused widget left the key to its window. Like Space,
    // a held key presses once.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (enter && button && button->isEnabled() && !event->isAutoRepeat() &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

namespace app {

namespace {

struct State {
    std::string title;
    std::vector<QPointer<Form>> forms;
    QPointer<Form> mainForm;
    bool showMainForm = true;
    bool terminated = false;
    bool running = false;
};

State& state()
{
    static State s;
    return s;
}

// Qt's own texts (file dialog, standard buttons) in Japanese, once per
// application; the programs' own texts are set as they are.
void loadQtTranslation()
{
    static QPointer<QTranslator> loaded;
    if (loaded)
        return;
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (translator->load(QStringLiteral("qtbase_ja"), folder) || translator->load(QStringLiteral("qt_ja"), folder)) {
        QCoreApplication::installTranslator(translator);
        loaded = translator;
    } else {
        delete translator;
    }
}

} // namespace

void initialize(int& argc, char** argv, const std::string& title)
{
    // A write whose reader has left fails with EPIPE and is reported as any
    // failed write; it never ends the program. Started programs get the
    // signal back at its default (shellExecute resets every disposition).
    std::signal(SIGPIPE, SIG_IGN);
    if (!QApplication::instance()) {
        // The programs read no command line, and neither does Qt: it gets the
        // program name alone, so "-platform x" and the like change nothing.
        // Qt keeps both for the life of the application.
        static char fallbackName[] = "vantrel";
        static char* qtArgv[] = {argc > 0 && argv && argv[0] ? argv[0] : fallbackName, nullptr};
        static int qtArgc = 1;
        new QApplication(qtArgc, qtArgv); // lives as long as the program
    }
    substituteFormFont();
    loadQtTranslation();
    // The interface is Japanese whatever the desktop's locale, and so are the
    // sizes, dates and file types that Qt's file dialog formats.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    installUpDownAccessibility();
    // A program may run with its main window hidden while it shows a box;
    // the windows end the program through terminate().
    QApplication::setQuitOnLastWindowClosed(false);
    state().title = title;
}

void registerForm(Form* form)
{
    State& s = state();
    s.forms.emplace_back(form);
    if (!s.mainForm)
        s.mainForm = form;
    guarded([form] { form->FormCreate(); });
}

void setShowMainForm(bool show)
{
    state().showMainForm = show;
}

bool showMainForm()
{
    return state().showMainForm;
}

int run()
{
    State& s = state();
    if (!s.terminated) {
        if (s.showMainForm && s.mainForm)
            s.mainForm->show();
        // terminate() may come from a handler run while showing.
        if (!s.terminated) {
            s.running = true;
            QApplication::exec();
            s.running = false;
        }
    }
    while (!s.forms.empty()) {
        QPointer<Form> form = s.forms.back();
        s.forms.pop_back();
        if (!form)
            continue;
        guarded([&form] { form->FormDestroy(); });
        delete form.data();
    }
    s.mainForm = nullptr;
    return 0;
}

void terminate()
{
    State& s = state();
    s.terminated = true;
    if (s.running)
        QCoreApplication::exit(0);
}

bool terminated()
{
    return state().terminated;
}

void processMessages()
{
    QCoreApplication::processEvents();
}

void handleException(const std::exception& error)
{
    MessageBoxRequest request;
    request.caption = state().title;
    // At its size at once: the message may quote a settings line of any length.
    const std::string_view message = error.what();
    request.text.reserve(message.size() + 1);
    request.text.append(message).append(1, '.');
    request.type = MsgDlgType::Error;
    request.buttons = MsgDlgButtons::Ok;
    showMessageBox(request);
}

void handleUnknownException()
{
    handleException(std::runtime_error("予期しないエラーが発生しました"));
}

void reset()
{
    State& s = state();
    s.forms.clear();
    s.mainForm = nullptr;
    s.showMainForm = true;
    s.terminated = false;
    s.running = false;
}

} // namespace app

} // namespace platform
