/*
 * Tests the application layer over Qt. guarded and connectGuarded run handlers and show what
 * escapes them in an error box captioned with the name given to app::initialize. messageDlg
 * captions each box by its type. The form life cycle runs through app::createForm, registerForm,
 * run and terminate. RecordingForm logs each FormCreate, FormDestroy and destructor to the shared
 * events list, which shows forms torn down in reverse order of registration, each destroyed just
 * before it is deleted. MessageBoxScript answers boxes from its queue and records each box shown.
 */
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "tests/support/support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;

namespace {

// Shared log of life-cycle steps, in call order. SetUp clears it so each test sees only its own
// steps.
std::vector<std::string> events;

class RecordingForm : public Form {
public:
    // failCreate makes FormCreate throw after logging, and failDestroy does the same for
    // FormDestroy.
    explicit RecordingForm(std::string name = "form", bool failCreate = false, bool failDestroy = false)
        : name_(std::move(name)), failCreate_(failCreate), failDestroy_(failDestroy)
    {
    }
    ~RecordingForm() override { events.push_back(name_ + " deleted"); }
    void FormCreate() override
    {
        events.push_back(name_ + " created");
        if (failCreate_)
            throw EInOutError("ファイル kankyof.dat を開けません（許可がありません）", EACCES);
        // Set only when FormCreate gets past the throw, so a failed creation leaves it false.
        created = true;
    }
    void FormDestroy() override
    {
        events.push_back(name_ + " destroyed");
        // Throws a plain int rather than an exception class. The run test still expects one error
        // box and the form deleted.
        if (failDestroy_)
            throw 42;
    }
    bool created = false;

private:
    std::string name_;
    bool failCreate_;
    bool failDestroy_;
};

class Application : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::reset();
        int argc = 0;
        // With no arguments and the name "trelscan", which later error boxes from guarded carry as
        // their caption.
        app::initialize(argc, nullptr, "trelscan");
        events.clear();
    }
    void TearDown() override { app::reset(); }
};

TEST_F(Application, CentralHandlerShowsTheMessageWithAFullStop)
{
    MessageBoxScript boxes;
    boxes.answer(ModalResult::Ok);
    boxes.answer(ModalResult::Ok);
    // guarded returns false when the callable throws, whether an exception class or an int, and
    // true when it returns normally. Each throw shows one box, with a full stop added to the
    // message.
    EXPECT_FALSE(guarded([] { throw EConvertError("'abc' は整数ではありません"); }));
    EXPECT_FALSE(guarded([] { throw 1; }));
    EXPECT_TRUE(guarded([] {}));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].caption, "trelscan");
    EXPECT_EQ(boxes.shown[0].text, "'abc' は整数ではありません.");
    EXPECT_EQ(boxes.shown[0].type, MsgDlgType::Error);
    EXPECT_EQ(boxes.shown[0].buttons, MsgDlgButtons::Ok);
    EXPECT_EQ(boxes.shown[1].caption, "trelscan");
    // A thrown int carries no message, so only its caption and type are checked.
    EXPECT_EQ(boxes.shown[1].type, MsgDlgType::Error);
}

// A form whose handler fails on its first call.
class HandlerForm : public Form {
public:
    void clicked()
    {
        // Throws only on the first call, so the later calls show the connection still works after
        // a handled error.
        if (++calls == 1)
            throw EConvertError("'' は整数ではありません");
    }
    void toggled(bool on) { states.push_back(on); }
    int calls = 0;
    std::vector<bool> states;
};

TEST_F(Application, GuardedHandlersShowWhatEscapesAndTheSignalGoesOn)
{
    HandlerForm form;
    QPushButton button(&form);
    QPushButton toggle(&form);
    toggle.setCheckable(true);
    connectGuarded(&button, &QPushButton::clicked, &form, &HandlerForm::clicked);
    connectGuarded(&toggle, &QPushButton::toggled, &form, &HandlerForm::toggled);
    // guardedHandler returns a callable bound to the form that can be called directly, outside any
    // signal.
    const auto call = guardedHandler(&form, &HandlerForm::clicked);

    MessageBoxScript boxes;
    boxes.answer(ModalResult::Ok);
    button.click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "'' は整数ではありません.");
    button.click();
    call();
    // Three calls are made, two clicks and the direct call. Only the first threw, so one box was
    // shown in all.
    EXPECT_EQ(form.calls, 3);
    toggle.click();
    toggle.click();
    // The toggled signal's bool passes through the guarded connection: on, then off.
    EXPECT_EQ(form.states, (std::vector<bool>{true, false}));
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(Application, MessageDialogCaptions)
{
    MessageBoxScript boxes;
    boxes.answer(ModalResult::Ok);
    boxes.answer(ModalResult::Cancel);
    boxes.answer(ModalResult::Ok);
    EXPECT_EQ(messageDlg("a", MsgDlgType::Error, MsgDlgButtons::Ok), ModalResult::Ok);
    EXPECT_EQ(messageDlg("b\r\nc", MsgDlgType::Warning, MsgDlgButtons::OkCancel), ModalResult::Cancel);
    EXPECT_EQ(messageDlg("d", MsgDlgType::Information, MsgDlgButtons::Ok), ModalResult::Ok);
    ASSERT_EQ(boxes.shown.size(), 3u);
    // messageDlg takes its caption from the type, not from the application name, and leaves the CR
    // LF in the text unchanged.
    const std::string captions[] = {"ｴﾗｰ", "警告", "情報"};
    const MsgDlgType types[] = {MsgDlgType::Error, MsgDlgType::Warning, MsgDlgType::Information};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(boxes.shown[i].caption, captions[i]);
        EXPECT_EQ(boxes.shown[i].type, types[i]);
    }
    EXPECT_EQ(boxes.shown[1].text, "b\r\nc");
    EXPECT_EQ(boxes.shown[1].buttons, MsgDlgButtons::OkCancel);
}

TEST_F(Application, FailingCreationIsShownAndTheFormStillExists)
{
    MessageBoxScript boxes;
    boxes.answer(ModalResult::Ok);
    auto* main = app::createForm<RecordingForm>();
    RecordingForm* second = new RecordingForm("second", true);
    // Registering a form whose FormCreate throws shows the error with a full stop, captioned
    // "trelscan". The form stays registered, so run later destroys and deletes it.
    app::registerForm(second);
    EXPECT_TRUE(main->created);
    EXPECT_FALSE(second->created);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "ファイル kankyof.dat を開けません（許可がありません）.");
    EXPECT_EQ(boxes.shown[0].caption, "trelscan");
    // terminate comes before run, yet run returns 0 and tears down both forms in reverse order.
    app::terminate();
    EXPECT_EQ(app::run(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"form created", "second created", "second destroyed", "second deleted",
                                                "form destroyed", "form deleted"}));
}

TEST_F(Application, RunShowsTheMainFormAndEndsOnTerminate)
{
    MessageBoxScript boxes;
    boxes.answer(ModalResult::Ok);
    auto* main = new RecordingForm("main", false, true);
    app::registerForm(main);
    auto* other = new RecordingForm("other");
    app::registerForm(other);
    bool shownInLoop = false;
    bool otherShown = true;
    // The timer fires inside run's event loop, after run has shown the main form.
    QTimer::singleShot(0, main, [&] {
        shownInLoop = main->isVisible(); // the first form registered is the main form
        otherShown = other->isVisible();
        EXPECT_FALSE(app::terminated());
        app::terminate();
        EXPECT_TRUE(app::terminated());
    });
    EXPECT_EQ(app::run(), 0);
    EXPECT_TRUE(shownInLoop);
    // Only the first registered form is shown by run; other stays hidden.
    EXPECT_FALSE(otherShown);
    // FormDestroy failing is shown; the form is deleted all the same.
    EXPECT_EQ(events, (std::vector<std::string>{"main created", "other created", "other destroyed", "other deleted",
                                                "main destroyed", "main deleted"}));
    ASSERT_EQ(boxes.shown.size(), 1u);
}

TEST_F(Application, HiddenMainFormStaysHiddenAndAClosedWindowDoesNotEndTheLoop)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    // Initializing again under a different name changes the caption of later error boxes.
    app::initialize(argc, argv, "trelview");
    {
        MessageBoxScript boxes;
        boxes.answer(ModalResult::Ok);
        guarded([] { throw EConvertError("x"); });
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, "trelview"); // the error box's title
    }
    // Quit-on-last-window-closed is off after initialize, so closing a window does not end run.
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());

    auto* main = app::createForm<RecordingForm>();
    // With showMainForm off, run leaves the main form hidden.
    app::setShowMainForm(false);
    EXPECT_FALSE(app::showMainForm());
    bool visible = true;
    bool stillRunning = false;
    QWidget* box = new QWidget;
    QTimer::singleShot(0, [&] {
        visible = main->isVisible();
        box->show();
        box->close(); // the last visible window closes: the loop goes on
        // This inner timer runs only if the loop survived the close. It records that and then ends
        // the loop.
        QTimer::singleShot(0, [&] {
            stillRunning = true;
            app::terminate();
        });
    });
    app::run();
    delete box;
    EXPECT_FALSE(visible);
    EXPECT_TRUE(stillRunning);
}

// Return and Enter press the focused button once: a held key's repeats, a
// Return with Ctrl, Shift or Alt and a Return in an edit press nothing.
TEST_F(Application, ReturnPressesTheFocusedButtonOnce)
{
    Form form;
    QPushButton button(&form);
    QLineEdit edit(&form);
    int presses = 0;
    QObject::connect(&button, &QPushButton::clicked, [&presses] { ++presses; });
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const struct {
        const char* what;
        QWidget* focused;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        int presses;
    } cases[] = {
        {"Return", &button, Qt::Key_Return, Qt::NoModifier, false, 1},
        {"Enter", &button, Qt::Key_Enter, Qt::KeypadModifier, false, 1},
        {"a held Return", &button, Qt::Key_Return, Qt::NoModifier, true, 0},
        {"Ctrl+Return", &button, Qt::Key_Return, Qt::ControlModifier, false, 0},
        {"Shift+Enter", &button, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, false, 0},
        {"Alt+Return", &button, Qt::Key_Return, Qt::AltModifier, false, 0},
        {"Return in an edit", &edit, Qt::Key_Return, Qt::NoModifier, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.focused->setFocus(Qt::TabFocusReason);
        // Confirms setFocus took effect, because the key is sent straight to c.focused.
        ASSERT_EQ(QApplication::focusWidget(), c.focused);
        presses = 0;
        // The text is "\r", and autoRepeat marks the event as a repeat from a held key.
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QStringLiteral("\r"), c.autoRepeat);
        QApplication::sendEvent(c.focused, &press);
        // Only a plain Return or a keypad Enter on the button clicks it, once. The edit, a
        // modified key and a repeat each give zero.
        EXPECT_EQ(presses, c.presses);
    }
}

} // namespace
