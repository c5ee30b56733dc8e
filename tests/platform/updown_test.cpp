/*
 * Tests platform::UpDown through its mouseDown and clicked signals: presses on the upper or lower
 * half, held presses that repeat until release, a modal box that stops the repeat, keys that act
 * as mouse presses, Tab focus, the drawn focus frame, and the accessible spin-button interface.
 * Most tests connect record to a control, drive it with Qt test events, and compare the recorded
 * sequence of names with the expected one.
 */
#include "platform/updown.h"

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/widgets.h"
#include "tests/support/support.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

using platform::UpDown;

namespace {

// Event names in the order the signals fired; each case uses a fresh one so cases stay apart.
struct Recorded {
    std::vector<std::string> events;
};

// The lambdas capture r by reference, so callers that reuse the control disconnect it before r
// goes out of scope.
void record(UpDown& control, Recorded& r)
{
    // Any button other than left or right is recorded as "down other".
    QObject::connect(&control, &UpDown::mouseDown, [&r](Qt::MouseButton b) {
        r.events.push_back(b == Qt::LeftButton ? "down left" : b == Qt::RightButton ? "down right" : "down other");
    });
    QObject::connect(&control, &UpDown::clicked,
                     [&r](UpDown::Button b) { r.events.push_back(b == UpDown::Button::Up ? "up" : "down"); });
}

TEST(UpDown, PressesReportTheButtonThenTheArrow)
{
    UpDown control;
    control.resize(16, 20);
    control.show();
    // With the control 20 pixels tall, y=3 lies in the upper half and y=17 in the lower, so a left
    // press adds "up" or "down"; right and middle presses add only the mouseDown name.
    const struct {
        Qt::MouseButton button;
        QPoint at;
        std::vector<std::string> events;
    } cases[] = {
        {Qt::LeftButton, QPoint(8, 3), {"down left", "up"}},
        {Qt::LeftButton, QPoint(8, 17), {"down left", "down"}},
        {Qt::RightButton, QPoint(8, 3), {"down right"}},
        {Qt::MiddleButton, QPoint(8, 17), {"down other"}},
    };
    for (const auto& c : cases) {
        Recorded r;
        record(control, r);
        QTest::mousePress(&control, c.button, Qt::NoModifier, c.at);
        QTest::mouseRelease(&control, c.button, Qt::NoModifier, c.at);
        // Streaming y labels the failing case.
        EXPECT_EQ(r.events, c.events) << c.at.y();
        // Drops this case's lambdas before its Recorded is destroyed and the next case connects
        // again.
        QObject::disconnect(&control, nullptr, nullptr, nullptr);
    }
}

TEST(UpDown, HeldArrowRepeatsUntilReleased)
{
    UpDown control;
    control.resize(16, 20);
    control.show();
    Recorded r;
    record(control, r);
    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, QPoint(8, 17));
    // Waits in 20 ms steps, at most 1000 of them, until the press plus at least three repeats are
    // recorded.
    for (int i = 0; i < 1000 && r.events.size() < 4; ++i)
        QTest::qWait(20);
    QTest::mouseRelease(&control, Qt::LeftButton, Qt::NoModifier, QPoint(8, 17));
    ASSERT_GE(r.events.size(), 4u);
    // Snapshot at release; after a further 600 ms nothing may have been added, so the repeat
    // stopped with the release.
    const std::vector<std::string> released = r.events;
    QTest::qWait(600);
    EXPECT_EQ(r.events, released);
    // The first name is the mouseDown; every later one is a click on the lower arrow.
    EXPECT_EQ(r.events.front(), "down left");
    for (std::size_t i = 1; i < r.events.size(); ++i)
        EXPECT_EQ(r.events[i], "down");
}

TEST(UpDown, ABoxShownByTheArrowStopsTheRepeat)
{
    // The box takes the release; without the stop every repeat opened one more box.
    UpDown control;
    control.resize(16, 20);
    control.show();
    testing_support::MessageBoxScript boxes;
    boxes.answer(platform::ModalResult::Ok);
    // The slot opens a modal error box on each click; the script answers Ok to it.
    int clicks = 0;
    QObject::connect(&control, &UpDown::clicked, [&clicks](UpDown::Button) {
        ++clicks;
        platform::messageDlg("'' は整数ではありません", platform::MsgDlgType::Error, platform::MsgDlgButtons::Ok);
    });
    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, QPoint(8, 3));
    // Although the press is held for 700 ms, only one click and one box are expected.
    QTest::qWait(700);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(boxes.shown.size(), 1u);
    QTest::mouseRelease(&control, Qt::LeftButton, Qt::NoModifier, QPoint(8, 3));
}

// Up and Down act as a click on that arrow, PageUp as the right button; the
// large step has no way down. A disabled up-down is no Tab stop.
TEST(UpDown, TabReachesItAndItsKeysStandForTheMouse)
{
    QWidget window;
    QWidget before(&window);
    before.setFocusPolicy(Qt::TabFocus);
    auto* control = new UpDown(&window);
    QWidget after(&window);
    after.setFocusPolicy(Qt::TabFocus);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before.setFocus();
    // Tab from before must land on the control, placed between two Tab-focus widgets.
    QTest::keyClick(&before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), control);

    // Up and Down give a click only, PageUp only a right-button mouseDown, and PageDown, Left and
    // Space nothing.
    const struct {
        Qt::Key key;
        std::vector<std::string> events;
    } cases[] = {
        {Qt::Key_Up, {"up"}},   {Qt::Key_Down, {"down"}}, {Qt::Key_PageUp, {"down right"}},
        {Qt::Key_PageDown, {}}, {Qt::Key_Left, {}},       {Qt::Key_Space, {}},
    };
    for (const auto& c : cases) {
        Recorded r;
        record(*control, r);
        QTest::keyClick(control, c.key);
        EXPECT_EQ(r.events, c.events) << QTest::toString(c.key);
        QObject::disconnect(control, nullptr, nullptr, nullptr);
    }

    // A held key repeats, as a held arrow does.
    Recorded r;
    record(*control, r);
    // A plain press and then an auto-repeat press of Up each count as one click, hence two "up".
    for (const bool autoRepeat : {false, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(control, &press);
    }
    EXPECT_EQ(r.events, (std::vector<std::string>{"up", "up"}));

    // Disabling takes the focus away, and Tab from before then skips to after.
    control->setEnabled(false);
    EXPECT_NE(QApplication::focusWidget(), control);
    before.setFocus();
    QTest::keyClick(&before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &after);
}

// The style's focus frame shows which control has the focus.
TEST(UpDown, ShowsTheFocusReachedByTheKeyboard)
{
    QWidget window;
    QWidget before(&window);
    before.setFocusPolicy(Qt::TabFocus);
    auto* control = new UpDown(&window);
    platform::place(control, 20, 0, 16, 20);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before.setFocus();
    // Lets the focus change repaint before the baseline grab.
    QApplication::processEvents();
    const QImage unfocused = control->grab().toImage();
    QTest::keyClick(&before, Qt::Key_Tab);
    ASSERT_TRUE(control->hasFocus());
    QApplication::processEvents();
    // The keyboard-focused image must differ from the baseline, and after Backtab it must match
    // again.
    EXPECT_FALSE(control->grab().toImage() == unfocused);
    QTest::keyClick(control, Qt::Key_Backtab);
    QApplication::processEvents();
    EXPECT_TRUE(control->grab().toImage() == unfocused);
}

// To accessibility tools, from start-up on, a spin button whose increase and
// decrease act as the arrows, described by its hint.
TEST(UpDown, IsASpinButtonToAccessibilityTools)
{
    int argc = 0;
    // The application is initialized before the control exists, with argc 0 and no argv.
    platform::app::initialize(argc, nullptr, "trelview");
    UpDown control;
    platform::setHint(&control, "右クリック１０秒、左クリックで１秒変更できます");
    // The description must equal the hint set just before, converted by qstr.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&control);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::SpinBox);
    EXPECT_EQ(a->text(QAccessible::Description), platform::qstr("右クリック１０秒、左クリックで１秒変更できます"));
    QAccessibleActionInterface* actions = a->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::decreaseAction()));
    Recorded r;
    record(control, r);
    actions->doAction(QAccessibleActionInterface::increaseAction());
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    // An action on the disabled control adds nothing, so only "up" and "down" are expected.
    control.setEnabled(false);
    actions->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(r.events, (std::vector<std::string>{"up", "down"}));
}

} // namespace
