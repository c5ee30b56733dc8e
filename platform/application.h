#pragma once
// The application object: forms, the message loop and the central exception
// handler.
#include <QWidget>
#include <exception>
#include <string>

namespace platform {

// Base of every window. The creation handler runs after the window is built,
// under the central exception handler, so tests can build a window and call
// one step without the whole run.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    virtual void FormCreate() {}
    virtual void FormDestroy() {}

protected:
    // Return and Enter press the focused push button, as Space does. Qt does
    // so only in dialogs, and there a default button would take the Return of
    // an edit too; here an edit's Return presses nothing.
    void keyPressEvent(QKeyEvent* event) override;
};

namespace app {

// Ignores SIGPIPE, so that a write into a pipe whose reader has left fails
// as an error instead of ending the program; creates the QApplication (unless
// one exists) with the program name only, never the rest of the command line,
// substitutes the Japanese font, loads Qt's own Japanese texts (for its
// dialogs and standard buttons, whatever the locale) where they are
// installed, makes Japan's Japanese the default locale, installs the
// up-downs' accessibility and records the program's title for the error box.
void initialize(int& argc, char** argv, const std::string& title);

// Registers the form (the first one becomes the main form) and runs its
// FormCreate under the central handler.
void registerForm(Form* form);
template <class T>
T* createForm()
{
    T* form = new T();
    registerForm(form);
    return form;
}

// Whether run() shows the main form when the loop starts.
void setShowMainForm(bool show);
bool showMainForm();

// Shows the main form unless told not to, runs the loop until terminate(),
// then destroys the forms (FormDestroy, then delete), newest first.
int run();
// Ends the loop after the current message; works before the loop starts too.
void terminate();
bool terminated();
// Lets pending messages (paint, timers) through once.
void processMessages();

// The central handler: the exception's message followed by "." in a modal box
// with the error icon under the program's title.
void handleException(const std::exception& error);
void handleUnknownException();

// Forget forms and the terminate flag (for tests).
void reset();

} // namespace app

// Runs fn under the central handler; returns false when an exception escaped.
template <class Fn>
bool guarded(Fn&& fn)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        app::handleException(e);
    } catch (...) {
        app::handleUnknownException();
    }
    return false;
}

// A form's handler as a callable that runs it under the central handler.
template <class F, class... Args>
auto guardedHandler(F* form, void (F::*handler)(Args...))
{
    return [form, handler](Args... args) { guarded([&] { (form->*handler)(args...); }); };
}

// Connects a signal to a form's handler, run under the central handler.
template <class Sender, class Signal, class F, class... Args>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, F* form, void (F::*handler)(Args...))
{
    return QObject::connect(sender, signal, form, guardedHandler(form, handler));
}

} // namespace platform
