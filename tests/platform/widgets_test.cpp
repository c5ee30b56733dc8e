#include "platform/errors.h"
#include "platform/widgets.h"

#include <QApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace platform;

namespace {

QString q(const char8_t* s)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(s));
}

TEST(Widgets, TextsGoThroughShiftJis)
{
    QLineEdit edit;
    setText(&edit, "株価 abc");
    EXPECT_EQ(edit.text(), q(u8"株価 abc"));
    EXPECT_EQ(text(&edit), "株価 abc");
    edit.setText(q(u8"한"));
    EXPECT_THROW(text(&edit), EConvertError);

    QLabel label;
    setCaption(&label, "<b>\x80");
    EXPECT_EQ(label.text(), q(u8"<b>\uFFFD"));

    QPlainTextEdit memo;
    appendLine(&memo, "終了5秒前");
    appendLine(&memo, "");
    appendLine(&memo, "end");
    EXPECT_EQ(lines(&memo), "終了5秒前\n\nend");

    QWidget window;
    applyFormFont(&window);
    EXPECT_EQ(window.font().family(), q(u8"ＭＳ Ｐゴシック"));
    EXPECT_EQ(window.font().pixelSize(), 12);
}

// Lines given to a hidden memo must leave it, once shown, as the same
// appends made directly would: text, cursor and scroll positions.
TEST(Widgets, HiddenMemoShowsAsIfEveryLineWereAppended)
{
    struct Case {
        int hiddenLines;
        bool emptyFirst;
        int shownLines;
    };
    for (const Case c : {Case{3, false, 0}, Case{3, true, 2}, Case{40, false, 0}, Case{40, false, 30}, Case{46, true, 5}}) {
        SCOPED_TRACE(testing::Message() << c.hiddenLines << " hidden, " << c.shownLines << " shown");
        QWidget windows[2];
        QPlainTextEdit* memos[2];
        for (int w = 0; w < 2; ++w) {
            setFormBounds(&windows[w], 0, 0, 361, 298);
            memos[w] = new QPlainTextEdit(&windows[w]);
            place(memos[w], 0, 0, 353, 241);
            memos[w]->setReadOnly(true);
            memos[w]->setLineWrapMode(QPlainTextEdit::NoWrap);
        }
        auto add = [&](const std::string& line) {
            memos[0]->appendPlainText(qstr(line));
            appendLine(memos[1], line);
        };
        for (int i = 0; i < c.hiddenLines; ++i)
            add(i == 0 && c.emptyFirst ? std::string() : std::to_string(i) + std::string(i % 7 == 3 ? 80 : 2, 'x') + "の株価");
        QApplication::processEvents();  // polishes the hidden windows
        for (QWidget& w : windows)
            w.show();
        for (int i = 0; i < c.shownLines; ++i)
            add("終了" + std::to_string(i) + "秒前");
        QApplication::processEvents();

        EXPECT_EQ(memos[1]->toPlainText(), memos[0]->toPlainText());
        EXPECT_EQ(memos[1]->blockCount(), memos[0]->blockCount());
        EXPECT_EQ(memos[1]->textCursor().position(), memos[0]->textCursor().position());
        EXPECT_EQ(memos[1]->verticalScrollBar()->value(), memos[0]->verticalScrollBar()->value());
        EXPECT_EQ(memos[1]->horizontalScrollBar()->value(), memos[0]->horizontalScrollBar()->value());
    }
}

TEST(Widgets, OuterBoundsGiveTheClientArea)
{
    QWidget window;
    setFormBounds(&window, 10, 20, 408, 327);
    EXPECT_EQ(window.size(), QSize(400, 300));
    EXPECT_EQ(window.pos(), QPoint(10, 20));

    setFormSize(&window, 208, 127);
    EXPECT_EQ(window.size(), QSize(200, 100));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window.pos(), QPoint(screen.x() + (screen.width() - 208) / 2, screen.y() + (screen.height() - 127) / 2));

    QWidget control(&window);
    place(&control, 8, 16, 75, 25);
    EXPECT_EQ(control.geometry(), QRect(8, 16, 75, 25));
}

TEST(Widgets, RestrictedEditRefusesCharactersWithoutShiftJisAndTheGivenOnes)
{
    QLineEdit edit;
    restrictToShiftJis(&edit, ",");
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("a,b"));
    EXPECT_EQ(edit.text(), QStringLiteral("ab"));
    // Input-method commits, as a Japanese input method sends them.
    for (const char8_t* typed : {u8"株", u8"한"}) {
        QInputMethodEvent commit;
        commit.setCommitString(q(typed));
        QApplication::sendEvent(&edit, &commit);
    }
    EXPECT_EQ(edit.text(), q(u8"ab株"));

    // Pasted texts are refused whole.
    const struct {
        const char8_t* pasted;
        const char8_t* result;
    } cases[] = {
        {u8"ｶﾌﾞ 1", u8"ab株ｶﾌﾞ 1"}, {u8"x,y", u8"ab株"}, {u8"x한", u8"ab株"},
        {u8"x\ny", u8"ab株"}, {u8"x\r", u8"ab株"},
    };
    for (const auto& c : cases) {
        edit.setText(q(u8"ab株"));
        edit.end(false);
        edit.insert(q(c.pasted));
        EXPECT_EQ(edit.text(), q(c.result)) << reinterpret_cast<const char*>(c.pasted);
    }
}

enum class Mode { Always, OnHit, Never };

TEST(Widgets, DisplayModeGroupShowsAndReadsEachModeAndTabStopsAtTheSelectedRadio)
{
    QWidget window;
    const DisplayModeGroup g =
        displayModeGroup(&window, "株価データファイルの表示", {16, 111, 305, 98}, 32, 20, {105, 213, 77});
    EXPECT_EQ(g.box->parentWidget(), &window);
    EXPECT_EQ(g.box->geometry(), QRect(16, 111, 305, 98));
    EXPECT_EQ(g.box->title(), q(u8"株価データファイルの表示"));
    const struct {
        QRadioButton* radio;
        QRect place;
        const char8_t* caption;
        Mode mode;
    } radios[] = {
        {g.always, {32, 20, 105, 17}, u8"いつも表示する", Mode::Always},
        {g.onHit, {32, 44, 213, 17}, u8"チェックにかかった場合のみ表示する", Mode::OnHit},
        {g.never, {32, 68, 77, 17}, u8"表示しない", Mode::Never},
    };
    EXPECT_TRUE(g.always->isChecked());
    EXPECT_EQ(displayModeOf<Mode>(g), Mode::Always);
    for (const auto& r : radios) {
        EXPECT_EQ(r.radio->parentWidget(), g.box);
        EXPECT_EQ(r.radio->geometry(), r.place);
        EXPECT_EQ(r.radio->text(), q(r.caption));
        selectDisplayMode(g, r.mode);
        EXPECT_TRUE(r.radio->isChecked());
        EXPECT_EQ(displayModeOf<Mode>(g), r.mode);
        for (const auto& other : radios)
            EXPECT_EQ(other.radio->focusPolicy(), other.radio == r.radio ? Qt::StrongFocus : Qt::ClickFocus)
                << "Tab stops at the selected radio only";
    }
}

} // namespace
