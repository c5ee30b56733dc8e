#include "platform/errors.h"
#include "platform/widgets.h"
#include "tests/support/support.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QWidget>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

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
    EXPECT_EQ(label.text(), q(u8"<b>\uF780"));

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

// Texts from files that come back as loaded while the edit shows them
// unchanged, in an editable and in a read-only edit.
const struct RoundTrip {
    const char* what;
    std::string bytes;
} RoundTrips[] = {
    {"invalid single bytes", "\x80 a\xA0z \xFD\xFE\xFF"},
    {"broken pair at the end", "株\x81"},
    {"lead byte before a line end", "x\x81\ny"},
    {"unassigned pair", "\xEF\x40"},
    {"duplicate codes (NEC row 13, NEC-selected IBM)", "\x87\x90\x87\x91\x87\x9A\xED\x40\xEE\xF9"},
    {"lossy punctuation", "\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA\x81\x5C"},
    {"ordinary Japanese", "株価 ｶﾌﾞ 表示"},
    {"empty", ""},
};

TEST(Widgets, UnchangedEditsGiveBackTheLoadedBytes)
{
    for (const bool readOnly : {false, true}) {
        for (const RoundTrip& c : RoundTrips) {
            SCOPED_TRACE(testing::Message() << c.what << (readOnly ? ", read-only" : ""));
            QLineEdit edit;
            edit.setReadOnly(readOnly);
            restrictToShiftJis(&edit, ",");
            setText(&edit, c.bytes);
            EXPECT_EQ(text(&edit), c.bytes);
            EXPECT_EQ(edit.text(), qstr(c.bytes)); // the validator left it
            // Set again by another way to the same text: still the same.
            edit.setText(QString());
            edit.setText(qstr(c.bytes));
            EXPECT_EQ(text(&edit), c.bytes);
        }
    }
}

TEST(Widgets, AnEditedTextKeepsItsUntouchedBytes)
{
    QLineEdit edit;
    restrictToShiftJis(&edit, ",");
    edit.show();
    // A raw byte and a loaded line break stay; a duplicate code, once the
    // text changed, takes the form the conversion gives it.
    setText(&edit, "a\x80\n\x87\x90");
    edit.end(false);
    QTest::keyClicks(&edit, QStringLiteral("z"));
    EXPECT_EQ(text(&edit), "a\x80\n\x81\xE0z");
    // Nothing refused may be added, not even a second raw byte or line end.
    for (const char8_t* pasted : {u8"\n", u8"\r", u8",", u8"\uF780", u8"\uF781", u8"한"}) {
        edit.end(false);
        edit.insert(q(pasted));
        EXPECT_EQ(text(&edit), "a\x80\n\x81\xE0z") << reinterpret_cast<const char*>(pasted);
    }
    // Taking a loaded one out is an edit like any other.
    edit.home(false);
    edit.del();
    edit.del();
    EXPECT_EQ(text(&edit), "\n\x81\xE0z");
    // A new text lets no old bytes through.
    setText(&edit, "b");
    edit.insert(q(u8"\uF780"));
    EXPECT_EQ(edit.text(), QStringLiteral("b"));
}

void setUpMemo(QPlainTextEdit* memo)
{
    place(memo, 0, 0, 353, 241);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

std::vector<QAccessible::Role> childRoles(QWidget* window)
{
    std::vector<QAccessible::Role> roles;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(window);
    for (int i = 0; a && i < a->childCount(); ++i)
        roles.push_back(a->child(i)->role());
    return roles;
}

// The widgets that Tab visits, in order.
std::vector<QWidget*> tabOrder(QWidget* window)
{
    std::vector<QWidget*> order;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            order.push_back(w);
    return order;
}

// A memo built only when its window shows must show as one built with the
// window and given the same lines at once: text, cursor and scroll positions,
// pixels (focused, as the window is activated), focus order and the
// accessible tree.
TEST(Widgets, DeferredMemoShowsAsOneBuiltWithItsWindow)
{
    struct Case {
        int hiddenLines;
        bool emptyFirst;
        int shownLines;
    };
    for (const Case c : {Case{0, false, 0}, Case{3, false, 0}, Case{3, true, 2}, Case{40, false, 0},
                         Case{40, false, 30}, Case{46, true, 5}}) {
        SCOPED_TRACE(testing::Message() << c.hiddenLines << " hidden, " << c.shownLines << " shown");
        QWidget windows[2];
        QPushButton* buttons[2];
        QPlainTextEdit* built = nullptr;
        Memo* deferred = nullptr;
        for (int w = 0; w < 2; ++w) {
            applyFormFont(&windows[w]);
            setFormBounds(&windows[w], 0, 0, 361, 298);
            if (w == 0) {
                built = new QPlainTextEdit(&windows[w]);
                setUpMemo(built);
            } else {
                deferred = new Memo(&windows[w], setUpMemo);
            }
            buttons[w] = new QPushButton(&windows[w]);
            place(buttons[w], 276, 245, 75, 25);
            setCaption(buttons[w], "終了");
        }
        auto add = [&](const std::string& line) {
            appendLine(built, line);
            appendLine(deferred, line);
        };
        for (int i = 0; i < c.hiddenLines; ++i)
            add(i == 0 && c.emptyFirst ? std::string()
                                       : std::to_string(i) + std::string(i % 7 == 3 ? 80 : 2, 'x') + "の株価");
        QApplication::processEvents(); // polishes the hidden windows
        EXPECT_FALSE(deferred->built());
        EXPECT_TRUE(windows[1].findChildren<QTextDocument*>().isEmpty());
        for (QWidget& w : windows)
            w.show();
        ASSERT_TRUE(deferred->built());
        for (int i = 0; i < c.shownLines; ++i)
            add("終了" + std::to_string(i) + "秒前");
        QApplication::processEvents();

        QPlainTextEdit* memos[2] = {built, deferred->widget()};
        EXPECT_EQ(memos[1]->toPlainText(), memos[0]->toPlainText());
        EXPECT_EQ(memos[1]->blockCount(), memos[0]->blockCount());
        EXPECT_EQ(memos[1]->textCursor().position(), memos[0]->textCursor().position());
        EXPECT_EQ(memos[1]->verticalScrollBar()->value(), memos[0]->verticalScrollBar()->value());
        EXPECT_EQ(memos[1]->horizontalScrollBar()->value(), memos[0]->horizontalScrollBar()->value());
        QImage shots[2];
        for (int w = 0; w < 2; ++w) {
            EXPECT_TRUE(memos[w]->isVisible());
            EXPECT_EQ(tabOrder(&windows[w]), (std::vector<QWidget*>{memos[w], buttons[w]}));
            EXPECT_EQ(windows[w].children().indexOf(memos[w]) < windows[w].children().indexOf(buttons[w]), true);
            windows[w].activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&windows[w]));
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), memos[w]);
            shots[w] = windows[w].grab().toImage();
        }
        EXPECT_TRUE(shots[1] == shots[0]) << "the shown windows differ";
        const std::vector<QAccessible::Role> roles = {QAccessible::EditableText, QAccessible::Button};
        EXPECT_EQ(childRoles(&windows[0]), roles);
        EXPECT_EQ(childRoles(&windows[1]), roles);
    }
}

// Reading the lines of a memo whose window never showed builds it, still
// hidden; later lines go straight in.
TEST(Widgets, DeferredMemoIsBuiltWhenItsLinesAreRead)
{
    QWidget window;
    Memo* memo = new Memo(&window, setUpMemo);
    appendLine(memo, "株価調査を行います。");
    appendLine(memo, "");
    EXPECT_FALSE(memo->built());
    EXPECT_EQ(lines(memo), "株価調査を行います。\n");
    ASSERT_TRUE(memo->built());
    EXPECT_FALSE(memo->widget()->isVisible());
    EXPECT_EQ(memo->widget()->geometry(), QRect(0, 0, 353, 241));
    appendLine(memo, "終了1秒前");
    EXPECT_EQ(lines(memo->widget()), "株価調査を行います。\n\n終了1秒前");
    window.show();
    EXPECT_TRUE(memo->widget()->isVisible());
}

// A memo is a view: a line over ShownBytes shows by its start, cut at a whole
// character, in a plain memo and in a deferred one, whether the line waited
// for it or went straight in.
TEST(Widgets, MemoShowsALongLineByItsStart)
{
    const std::size_t n = ShownBytes;
    std::string pairs = "\""; // then 2-byte characters: the cut falls inside one
    for (int i = 0; i < 20000; ++i)
        pairs += "株";
    const struct {
        const char* what;
        std::string line;
        std::size_t shownBytes;
    } cases[] = {
        {"exactly the limit", std::string(n, 'x'), n},
        {"one byte over", std::string(n + 1, 'x'), n},
        {"a pair across the cut", pairs, n - 1},
        {"20 MB", std::string(20 << 20, '1'), n},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shown = c.line.substr(0, c.shownBytes);
        QPlainTextEdit plain;
        appendLine(&plain, c.line);
        appendLine(&plain, "終了1秒前");
        EXPECT_EQ(lines(&plain), shown + "\n終了1秒前");

        QWidget window;
        Memo* memo = new Memo(&window, setUpMemo);
        appendLine(memo, c.line);
        EXPECT_EQ(lines(memo), shown);
        appendLine(memo, c.line);
        EXPECT_EQ(lines(memo), shown + "\n" + shown);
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

    // A pasted text with a refused character is refused whole; of one with
    // a character without a Shift-JIS form, the rest is kept.
    const struct {
        const char8_t* pasted;
        const char8_t* result;
    } cases[] = {
        {u8"ｶﾌﾞ 1", u8"ab株ｶﾌﾞ 1"},
        {u8"x,y", u8"ab株"},
        {u8"x한", u8"ab株x"},
        {u8"x\ny", u8"ab株"},
        {u8"x\r", u8"ab株"},
        // Control characters: the readers stop at 0x1A.
        {u8"x\x1Ay", u8"ab株"},
        {u8"\t", u8"ab株"},
        {u8"\x01", u8"ab株"},
        {u8"\x1F", u8"ab株"},
        {u8"x\x7F", u8"ab株"},
        {u8"x한,", u8"ab株"},
    };
    for (const auto& c : cases) {
        edit.setText(q(u8"ab株"));
        edit.end(false);
        edit.insert(q(c.pasted));
        EXPECT_EQ(edit.text(), q(c.result)) << reinterpret_cast<const char*>(c.pasted);
    }
    edit.insert(QString(QChar(u'\0')));
    EXPECT_EQ(edit.text(), q(u8"ab株"));

    // A loaded control byte stays, and the edit stays editable around it.
    setText(&edit, "a\x1A\tb");
    edit.end(false);
    edit.insert(QStringLiteral("c"));
    edit.insert(QStringLiteral("\x1A"));
    EXPECT_EQ(text(&edit), "a\x1A\tbc");
}

// A paste drops the characters without a Shift-JIS form, surrogate pairs as
// pairs, and leaves the cursor after what it kept; a paste of which nothing
// is kept changes nothing, as a refused key, and the edit's selection and
// undo stay.
TEST(Widgets, APasteKeepsTheCharactersThatHaveAShiftJisForm)
{
    QLineEdit edit;
    restrictToShiftJis(&edit, ",");
    edit.show();
    const struct {
        const char8_t* pasted;
        const char8_t* result;
        int cursor;
    } cases[] = {
        {u8"\U00020BB7野家", u8"ab野家cd", 4},
        {u8"野\U00020BB7家\uF780한", u8"ab野家cd", 4},
        {u8"\U00020BB7한", u8"abcd", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(reinterpret_cast<const char*>(c.pasted));
        setText(&edit, "ab");
        QTest::keyClicks(&edit, QStringLiteral("cd"));
        edit.setCursorPosition(2);
        QGuiApplication::clipboard()->setText(q(c.pasted));
        edit.paste();
        EXPECT_EQ(edit.text(), q(c.result));
        EXPECT_EQ(edit.cursorPosition(), c.cursor);
    }
    edit.setSelection(2, 2);
    edit.paste();
    EXPECT_EQ(edit.selectedText(), QStringLiteral("cd"));
    edit.undo();
    EXPECT_EQ(edit.text(), QStringLiteral("ab"));
}

// In a name, a character that Shift-JIS holds only as another one (〜 U+301C
// is 0x8160, which comes back as ～ U+FF5E) would name another file: the
// edit refuses it as one without any form, and keeps the look-alike that
// comes back, loaded or typed. Other edits keep such characters as their
// Shift-JIS form.
TEST(Widgets, ANameEditRefusesACharacterThatWouldComeBackAsAnother)
{
    QLineEdit name;
    restrictToShiftJisName(&name);
    QLineEdit other;
    restrictToShiftJis(&other, "");
    for (QLineEdit* edit : {&name, &other}) {
        setText(edit, "/d\x81\x60");
        EXPECT_EQ(edit->text(), q(u8"/d\uFF5E"));
        edit->end(false);
        for (const char8_t* typed : {u8"\u301C", u8"\u2212", u8"\u00A5", u8"\uFF5E"}) {
            QInputMethodEvent commit;
            commit.setCommitString(q(typed));
            QApplication::sendEvent(edit, &commit);
        }
    }
    EXPECT_EQ(text(&name), "/d\x81\x60\x81\x60");
    EXPECT_EQ(text(&other), "/d\x81\x60\x81\x60\x81\x7C\\\x81\x60");
    name.setText(q(u8"/d\u301C"));
    try {
        text(&name);
        ADD_FAILURE() << "no EConvertError";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "'/d\\u301C' はシフトJISに変換できません");
    }
}

// Each suspect character keeps its own count from the loaded text, whenever
// the edit was restricted, and at any size.
TEST(Widgets, ALoadedSuspectCharacterMayStayAsOftenAsTheLoadedTextHoldsIt)
{
    const std::string tabs(ShownBytes, '\t');
    const struct {
        const char* what;
        std::string loaded;
        bool restrictFirst;
        int deletedAtStart;
        QString inserted;
        std::string result;
    } cases[] = {
        {"one more tab", "\t\ta", true, 0, QStringLiteral("\t"), "\t\ta"},
        {"a tab again after one was taken out", "\t\ta", true, 1, QStringLiteral("\t"), "\ta\t"},
        {"another suspect in place of a taken one", "\x1A\ta", true, 1, QStringLiteral("\t"), "\ta"},
        {"two where one was taken out", "\t\ta", true, 1, QStringLiteral("\t\t"), "\ta"},
        {"restricted after the text was set", "\t\ta", false, 1, QStringLiteral("\t"), "\ta\t"},
        {"restricted after, one more", "\t\ta", false, 0, QStringLiteral("\t"), "\t\ta"},
        {"a full edit of tabs takes a letter", tabs, true, 0, QStringLiteral("x"), tabs + "x"},
        {"a full edit of tabs takes no tab", tabs, true, 0, QStringLiteral("\t"), tabs},
        {"a full edit of tabs takes one back", tabs, true, 1, QStringLiteral("\t"), tabs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit edit;
        edit.setMaxLength(std::numeric_limits<int>::max());
        if (c.restrictFirst)
            restrictToShiftJis(&edit, ",");
        setText(&edit, c.loaded);
        if (!c.restrictFirst)
            restrictToShiftJis(&edit, ",");
        edit.home(false);
        for (int i = 0; i < c.deletedAtStart; ++i)
            edit.del();
        edit.end(false);
        edit.insert(c.inserted);
        EXPECT_EQ(text(&edit), c.result);
    }
}

// Only the start of a long text is shown and laid out; the rest goes back
// out as it came while the edit is unchanged, and is dropped once it changed.
TEST(Widgets, ALongTextShowsItsStartAndGivesBackEveryByte)
{
    const std::size_t n = ShownBytes;
    const struct {
        const char* what;
        std::string bytes;
        std::size_t shownBytes;
    } cases[] = {
        {"ASCII", std::string(n + 100, '9'), n},
        {"a pair across the cut",
         "a" +
             [] {
                 std::string pairs;
                 for (int i = 0; i < 20000; ++i)
                     pairs += "株";
                 return pairs;
             }(),
         n - 1},
        {"exactly the limit", std::string(n, 'x'), n},
        {"20 MB", std::string(20 << 20, '1'), n},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit edit;
        restrictToShiftJis(&edit, ",");
        edit.setMaxLength(std::numeric_limits<int>::max());
        setText(&edit, c.bytes);
        EXPECT_EQ(edit.text(), qstr(c.bytes.substr(0, c.shownBytes)));
        EXPECT_EQ(text(&edit), c.bytes);
        edit.end(false);
        edit.insert(QStringLiteral("z"));
        EXPECT_EQ(text(&edit), c.bytes.substr(0, c.shownBytes) + "z");
        edit.clear();
        EXPECT_EQ(text(&edit), "");
    }
}

// An edit keeps the text it is given: a part of a window's line is shared,
// not copied, while the edit shows it; once typed into, what it shows.
TEST(Widgets, AnEditSharesTheTextItIsGiven)
{
    const SharedText line = "1301," + std::string(ShownBytes + 10, 'A') + ",x";
    const SharedText name = line.part(line.view().substr(5, ShownBytes + 10));
    QLineEdit edit;
    edit.setMaxLength(std::numeric_limits<int>::max());
    setText(&edit, name);
    EXPECT_EQ(sharedText(&edit).view().data(), name.view().data());
    EXPECT_EQ(sharedText(&edit).view(), name.view());
    edit.end(false);
    edit.insert(QStringLiteral("z"));
    EXPECT_EQ(sharedText(&edit), std::string(ShownBytes, 'A') + "z");
}

// Arrow keys select within a group in its order, wrapping at its ends and
// skipping disabled radios, whether the radios stand one above another or
// side by side; the release hooks then see the new selection.
TEST(Widgets, ArrowKeysMoveWithinARadioGroupAndTheReleaseSeesTheNewSelection)
{
    const struct {
        const char* what;
        bool sideBySide;
        int disabled; // -1: none
        int from;
        Qt::Key key;
        int to;
    } cases[] = {
        {"down", false, -1, 0, Qt::Key_Down, 1},
        {"right", false, -1, 0, Qt::Key_Right, 1},
        {"up wraps", false, -1, 0, Qt::Key_Up, 2},
        {"left wraps", false, -1, 0, Qt::Key_Left, 2},
        {"down wraps", false, -1, 2, Qt::Key_Down, 0},
        {"side by side, down", true, -1, 0, Qt::Key_Down, 1},
        {"side by side, up", true, -1, 1, Qt::Key_Up, 0},
        {"side by side, right wraps", true, -1, 2, Qt::Key_Right, 0},
        {"skips a disabled", false, 1, 0, Qt::Key_Down, 2},
        {"skips back", true, 1, 2, Qt::Key_Left, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        QRadioButton* radios[3];
        // What each release saw: "<how> on <radio>: <selected radio>".
        std::vector<std::string> released;
        const auto seen = [&](const char* how, int on) {
            for (int k = 0; k < 3; ++k)
                if (radios[k]->isChecked())
                    released.push_back(std::string(how) + " on " + std::to_string(on) + ": " + std::to_string(k));
        };
        for (int i = 0; i < 3; ++i) {
            radios[i] = c.sideBySide ? captioned<QRadioButton>(&window, "x", 10 + 100 * i, 10, 90, 17)
                                     : captioned<QRadioButton>(&window, "x", 10, 10 + 24 * i, 90, 17);
            onRelease(
                radios[i], [&seen, i] { seen("mouse", i); }, [&seen, i] { seen("key", i); });
        }
        radioGroup({radios[0], radios[1], radios[2]});
        if (c.disabled >= 0)
            radios[c.disabled]->setEnabled(false);
        radios[c.from]->setChecked(true);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        radios[c.from]->setFocus(Qt::TabFocusReason);

        testing_support::pressKey(c.key);
        EXPECT_EQ(QApplication::focusWidget(), radios[c.to]);
        EXPECT_TRUE(radios[c.to]->isChecked());
        const std::string to = std::to_string(c.to);
        EXPECT_EQ(released, std::vector<std::string>{"key on " + to + ": " + to});
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(radios[i]->focusPolicy(), i == c.to ? Qt::StrongFocus : Qt::ClickFocus) << i;

        released.clear();
        QTest::mouseClick(radios[c.from], Qt::LeftButton, {}, QPoint(6, 8));
        const std::string from = std::to_string(c.from);
        EXPECT_EQ(released, std::vector<std::string>{"mouse on " + from + ": " + from});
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
