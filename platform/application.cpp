#include "platform/application.h"

#include "platform/dialogs.h"
#include "platform/sjis.h"

#include <QApplication>
#include <QFont>
#include <QPointer>

#include <vector>

namespace platform {

Form::Form(QWidget* parent) : QWidget(parent) {}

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

} // namespace

void initialize(int& argc, char** argv, const std::string& title)
{
    if (!QApplication::instance()) {
        // The programs read no command line, and neither does Qt: it gets the
        // program name alone, so "-platform x" and the like change nothing.
        // Qt keeps both for the life of the application.
        static char fallbackName[] = "vantrel";
        static char* qtArgv[] = {argc > 0 && argv && argv[0] ? argv[0] : fallbackName, nullptr};
        static int qtArgc = 1;
        new QApplication(qtArgc, qtArgv); // lives as long as the program
    }
    QFont::insertSubstitution(sjis::toQString("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    // A program may run with its main window hidden while it shows a box;
    // the windows end the program through terminate().
    QApplication::setQuitOnLastWindowClosed(false);
    setTitle(title);
}

const std::string& title()
{
    return state().title;
}

void setTitle(const std::string& t)
{
    state().title = t;
}

void registerForm(Form* form)
{
    State& s = state();
    s.forms.emplace_back(form);
    if (!s.mainForm)
        s.mainForm = form;
    guarded([form] { form->FormCreate(); });
}

Form* mainForm()
{
    return state().mainForm.data();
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
    request.caption = title();
    request.text = std::string(error.what()) + ".";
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
