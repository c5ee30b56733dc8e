#include "platform/updown.h"

#include "platform/dialogs.h"
#include "tests/support/support.h"

#include <QTest>
#include <gtest/gtest.h>

using platform::UpDown;

namespace {

struct Recorded {
    std::vector<std::string> events;
};

void record(UpDown& control, Recorded& r)
{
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
        EXPECT_EQ(r.events, c.events) << c.at.y();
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
    for (int i = 0; i < 1000 && r.events.size() < 4; ++i)
        QTest::qWait(20);
    QTest::mouseRelease(&control, Qt::LeftButton, Qt::NoModifier, QPoint(8, 17));
    ASSERT_GE(r.events.size(), 4u);
    const std::vector<std::string> released = r.events;
    QTest::qWait(600);
    EXPECT_EQ(r.events, released);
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
    int clicks = 0;
    QObject::connect(&control, &UpDown::clicked, [&clicks](UpDown::Button) {
        ++clicks;
        platform::messageDlg("'' は整数ではありません", platform::MsgDlgType::Error, platform::MsgDlgButtons::Ok);
    });
    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, QPoint(8, 3));
    QTest::qWait(700);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(boxes.shown.size(), 1u);
    QTest::mouseRelease(&control, Qt::LeftButton, Qt::NoModifier, QPoint(8, 3));
}

} // namespace
