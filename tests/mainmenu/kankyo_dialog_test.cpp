// The environment settings dialog on the offscreen platform: loading,
// writing at every close, stepping the message time, the enabling rules and
// the two browse buttons.
#include "mainmenu/Ukankyo.h"
#include "mainmenu/Utest3.h"
#include "platform/runtime.h"
#include "platform/widgets.h"
#include "tests/support/support.h"
#include "tests/support/vantrel_windows.h"

#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/resource.h>

namespace fs = std::filesystem;
using testing_support::crlf;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

// The ten lines that a close writes when the dialog was created without kankyof.dat. The file
// order is: data source, data folder, two display choices, message on or off, message time, delete
// choice, condition choice, editor mode and editor path.
const std::vector<std::string> DefaultLines = {
    "kabboard", "A:\\株価データ", "hyoji1",   "hyoji1",     "msg",
    "5",        "sakujyo",        "nojyoken", "kanrenzuke", "A:\\Windows\\Notepad.exe"};

// Each test gets its own temporary folder as the start folder, and the windows are built only when
// the test calls create(), so a test can first write the kankyof.dat it needs.
class KankyoDialog : public ::testing::Test {
protected:
    // The menu records the start folder; the dialog loads kankyof.dat.
    void create() { windows.emplace(); }

    // Reads back what the dialog wrote into the temporary folder, for comparison with the crlf()
    // lines the tests build.
    std::string written() const { return readBytes(dir.path() / "kankyof.dat"); }

    // Searches the whole form, every page included, so one comparison covers all the radio groups.
    // findChildren gives no order the tests rely on, which is why the callers compare through
    // sorted().
    std::vector<QRadioButton*> checkedRadios() const
    {
        // Collects the radios that are checked right now, one per group when the dialog is
        // consistent.
        std::vector<QRadioButton*> checked;
        for (QRadioButton* r : ksForm->findChildren<QRadioButton*>())
            if (r->isChecked())
                checked.push_back(r);
        return checked;
    }

    // The default point (8, 8) lies inside even the smallest buttons the tests click. Callers pass
    // another point or button for the up-down and for radio indicators.
    static void click(QWidget* w, QPoint at = QPoint(8, 8), Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(w, button, Qt::NoModifier, at);
    }

    // The test's own folder, removed with the fixture, so no test sees another test's kankyof.dat.
    testing_support::TempDir dir;
    // Empty until create(). Each emplace destroys any earlier windows and builds new ones that
    // load the current file.
    std::optional<testing_support::VantrelWindows> windows;
};

// Orders the pointers by address so that two lists holding the same radios compare equal whatever
// order they came in.
std::vector<QRadioButton*> sorted(std::vector<QRadioButton*> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// Without kankyof.dat the dialog opens on the first page with the defaults chosen. Messages on
// enable the time, and the associated-program choice disables the editor path. Nothing is written
// until a close happens.
TEST_F(KankyoDialog, WithoutFileShowsDefaultsAndEveryCloseWritesThem)
{
    create();
    EXPECT_EQ(ksForm->PageControl1->currentIndex(), 0);
    EXPECT_EQ(ksForm->PageControl1->geometry(), QRect(8, 8, 425, 257));
    EXPECT_EQ(ksForm->tojiru_Btn->geometry(), QRect(304, 272, 121, 25));
    EXPECT_EQ(ksForm->tojiru_Btn->text(), platform::qstr("閉じる"));
    // The tab order is not the TabSheet numbering: the pages come as 1, 3, 5, 2, 4.
    const struct {
        QWidget* page;
        const char* caption;
    } tabs[] = {{ksForm->TabSheet1, "使用データ設定"},
                {ksForm->TabSheet3, "作業後ファイル表示"},
                {ksForm->TabSheet5, "表示エディタ"},
                {ksForm->TabSheet2, "メッセージ表示"},
                {ksForm->TabSheet4, "その他"}};
    // The count is checked first, so the loop below never reads past the five tabs.
    ASSERT_EQ(ksForm->PageControl1->count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ksForm->PageControl1->widget(i), tabs[i].page) << i;
        EXPECT_EQ(ksForm->PageControl1->tabText(i), platform::qstr(tabs[i].caption)) << i;
    }
    // Seven groups, each with its first-listed choice checked: data source, two display groups,
    // editor mode, message, delete and condition.
    EXPECT_EQ(sorted(checkedRadios()),
              sorted({ksForm->kabboard_RBtn, ksForm->dt_hyoji1_RBtn, ksForm->ck_hyoji1_RBtn, ksForm->kanrenzuke_RBtn,
                      ksForm->msg_RBtn, ksForm->sakujyo_RBtn, ksForm->nojyoken_RBtn}));
    EXPECT_TRUE(ksForm->msgtime_Edit->isEnabled());
    EXPECT_TRUE(ksForm->msgtime_UD->isEnabled());
    // The time is enabled but read-only, so it changes only through the up-down.
    EXPECT_TRUE(ksForm->msgtime_Edit->isReadOnly());
    EXPECT_FALSE(ksForm->editer_name_Edit->isEnabled());
    EXPECT_FALSE(ksForm->editer_sansyo_Btn->isEnabled());
    EXPECT_EQ(ksForm->msgtime_UD->toolTip(), platform::qstr("右クリック１０秒、左クリックで１秒変更できます"));
    // With the first data source chosen, a lookup splits on commas, reads files named "kb" plus
    // ".dat", and takes the name from column 8 and the code from column 7.
    EXPECT_EQ(ksForm->CurrentLookupSource().params.FieldSep, ",");
    EXPECT_EQ(ksForm->CurrentLookupSource().params.FilePrefix, "kb");
    EXPECT_EQ(ksForm->CurrentLookupSource().params.FileExt, ".dat");
    EXPECT_EQ(ksForm->CurrentLookupSource().params.FilePrefix2, "");
    EXPECT_EQ(ksForm->CurrentLookupSource().params.NameColumn, 8);
    EXPECT_EQ(ksForm->CurrentLookupSource().params.CodeColumn, 7);
    EXPECT_FALSE(testing_support::exists(dir.path() / "kankyof.dat")); // nothing written at creation

    // "閉じる" and the title bar write the same ten lines.
    const std::function<void()> closeWays[] = {
        [] { click(ksForm->tojiru_Btn); },
        [] { ksForm->close(); },
    };
    // The file is removed before each round, so the second round proves its own close wrote the
    // file rather than finding the first round's output.
    for (const auto& closeWindow : closeWays) {
        fs::remove(dir.path() / "kankyof.dat");
        // The menu button shows the dialog. Only a visible dialog is closed by either way.
        Form3->kankyo_BtnClick();
        ASSERT_TRUE(ksForm->isVisible());
        closeWindow();
        EXPECT_FALSE(ksForm->isVisible());
        EXPECT_EQ(written(), crlf(DefaultLines));
    }
}

// The tab captions are long, so with the form font every tab must fit the bar whole, in order,
// without scroll arrows.
TEST_F(KankyoDialog, AllFiveTabsStandWholeSideBySideAtTheFormFont)
{
    int argc = 0;
    // argc is 0 and argv null. Only the start-up font setup is wanted here, not command-line
    // handling.
    platform::app::initialize(argc, nullptr, "vantrel"); // the form font's substitute, as at start-up
    create();
    Form3->kankyo_BtnClick();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ksForm));
    QTabWidget* pages = ksForm->PageControl1;
    QTabBar* bar = pages->tabBar();
    // Asserted so that every width below is measured with the substituted font and not a fallback.
    ASSERT_EQ(QFontInfo(bar->font()).family(), QStringLiteral("IPAPGothic"));
    ASSERT_EQ(bar->count(), 5);

    // Starting at -1 lets the first tab begin at x = 0. Each later tab must start past the
    // previous tab's right edge.
    int right = -1;
    for (int i = 0; i < bar->count(); ++i) {
        SCOPED_TRACE(i);
        const QRect tab = bar->tabRect(i);
        EXPECT_TRUE(bar->rect().contains(tab)) << tab.x() << "+" << tab.width() << " in " << bar->width();
        // The tab rectangle is mapped from bar to page control coordinates so it can be tested
        // against the whole control.
        EXPECT_TRUE(pages->rect().contains(QRect(bar->mapTo(pages, tab.topLeft()), tab.size())));
        EXPECT_GT(tab.left(), right); // in order, none over another
        right = tab.right();

        // The caption's whole width fits where the style draws it.
        QStyleOptionTab option;
        // The option is built as the tab bar builds it for painting, so the style reports the very
        // text area it will draw in. If that area were narrower than the caption's advance, the
        // caption would be elided.
        option.initFrom(bar);
        option.rect = tab;
        option.text = bar->tabText(i);
        option.shape = bar->shape();
        const QRect textRect = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
        EXPECT_GE(textRect.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i)));
    }
    // The bar shows its scroll arrows only when the tabs do not fit, so hidden arrows confirm the
    // whole row is on screen.
    for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
        EXPECT_FALSE(arrow->isVisible());

    // The last page is reached by one click on its tab.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(4).center());
    EXPECT_EQ(pages->currentWidget(), ksForm->TabSheet4);
}

// Tab must enter each radio group at its checked radio, not at the group's first radio, so the
// file chooses the later radio in every group.
TEST_F(KankyoDialog, TabEntersEachRadioGroupAtItsSelectedRadio)
{
    // The file turns messages off and the editor choice on. The walks below therefore skip the
    // time fields but include the editor path and its button.
    writeBytes(dir.path() / "kankyof.dat", crlf({"kabukatu", "/data", "hyoji2", "nohyoji", "nomsg", "5", "nosakujyo",
                                                 "jyoken", "editerset", "/usr/bin/editor"}));
    create();
    Form3->kankyo_BtnClick();
    ksForm->activateWindow();
    // Key events go to the focus widget, which needs an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(ksForm));

    // From each page's tab, Tab walks the page and ends at "閉じる". The
    // message time is disabled with messages off and takes no focus.
    const struct {
        QWidget* page;
        std::vector<QWidget*> walk;
    } pages[] = {
        {ksForm->TabSheet1, {ksForm->kabukatu_RBtn, ksForm->datadir_Edit, ksForm->sansyo_Btn1}},
        {ksForm->TabSheet3, {ksForm->dt_hyoji2_RBtn, ksForm->ck_nohyoji_RBtn}},
        {ksForm->TabSheet5, {ksForm->editer_settei_RBtn, ksForm->editer_name_Edit, ksForm->editer_sansyo_Btn}},
        {ksForm->TabSheet2, {ksForm->nomsg_RBtn}},
        {ksForm->TabSheet4, {ksForm->nosakujyo_RBtn, ksForm->jyoken_RBtn}},
    };
    QTabBar* bar = ksForm->PageControl1->tabBar();
    for (const auto& p : pages) {
        SCOPED_TRACE(ksForm->PageControl1->indexOf(p.page));
        ksForm->PageControl1->setCurrentWidget(p.page);
        // Focus starts on the tab bar, so the first Tab goes to the first control of the current
        // page.
        bar->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> walk = p.walk;
        walk.push_back(ksForm->tojiru_Btn);
        for (QWidget* expected : walk) {
            // Each key goes to whatever holds focus now, just as a real keyboard would send it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), expected);
        }
    }

    // An arrow key moves within the group, and Tab then enters it there.
    ksForm->PageControl1->setCurrentWidget(ksForm->TabSheet3);
    ksForm->dt_hyoji2_RBtn->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ksForm->dt_hyoji2_RBtn, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), ksForm->dt_hyoji1_RBtn);
    EXPECT_TRUE(ksForm->dt_hyoji1_RBtn->isChecked());
    EXPECT_TRUE(ksForm->ck_nohyoji_RBtn->isChecked());
    QTest::keyClick(ksForm->dt_hyoji1_RBtn, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ksForm->ck_nohyoji_RBtn);
    QTest::keyClick(ksForm->ck_nohyoji_RBtn, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), ksForm->dt_hyoji1_RBtn);
}

// The keys instead of the mouse. Tab reaches the up-down after the message
// time; Up, Down and PageUp on it step as its arrows and its right button.
// The arrows move within every radio group, wrapping, and the enabling rules
// follow at once. Return presses the focused button.
TEST_F(KankyoDialog, KeysDoWhatTheMouseDoes)
{
    using testing_support::pressKey;
    create();
    Form3->kankyo_BtnClick();
    ksForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ksForm));
    // A short name for the global dialog, used by the tables below.
    TksForm* f = ksForm;

    f->PageControl1->setCurrentWidget(f->TabSheet2);
    f->PageControl1->tabBar()->setFocus(Qt::TabFocusReason);
    // With messages on, the walk from the message page passes the time edit and then the up-down
    // before reaching "閉じる".
    for (QWidget* expected : {static_cast<QWidget*>(f->msg_RBtn), static_cast<QWidget*>(f->msgtime_Edit),
                              static_cast<QWidget*>(f->msgtime_UD), static_cast<QWidget*>(f->tojiru_Btn)}) {
        pressKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected);
    }
    // Up adds 1 but never passes 60, and Down subtracts 1 but never goes below 1. PageUp acts as
    // the right button: 5 + 10 = 15, while 51 + 10 = 61 is over 60 and wraps to 61 - 60 = 1.
    // PageDown changes nothing.
    const struct {
        std::string before;
        Qt::Key key;
        std::string after;
    } steps[] = {
        {"5", Qt::Key_Up, "6"},       {"60", Qt::Key_Up, "60"},    {"5", Qt::Key_Down, "4"},
        {"1", Qt::Key_Down, "1"},     {"5", Qt::Key_PageUp, "15"}, {"51", Qt::Key_PageUp, "1"},
        {"5", Qt::Key_PageDown, "5"},
    };
    // Each case sets the text directly and puts focus back on the up-down before the key.
    for (const auto& c : steps) {
        platform::setText(f->msgtime_Edit, c.before);
        f->msgtime_UD->setFocus(Qt::TabFocusReason);
        pressKey(c.key);
        EXPECT_EQ(platform::text(f->msgtime_Edit), c.after) << c.before << " " << QTest::toString(c.key);
    }

    // Arrows wrap at the ends of a group. Down from the last data source returns to the first, and
    // Up from the first display radio reaches the last. Each move also checks the radio it
    // reaches.
    const struct {
        QWidget* page;
        QRadioButton* from;
        Qt::Key key;
        QRadioButton* to;
    } arrows[] = {
        {f->TabSheet1, f->kabboard_RBtn, Qt::Key_Down, f->kabukatu_RBtn},
        {f->TabSheet1, f->kabukatu_RBtn, Qt::Key_Down, f->kabboard_RBtn},
        {f->TabSheet3, f->dt_hyoji1_RBtn, Qt::Key_Up, f->dt_nohyoji_RBtn},
        {f->TabSheet3, f->ck_hyoji1_RBtn, Qt::Key_Right, f->ck_hyoji2_RBtn},
        {f->TabSheet5, f->kanrenzuke_RBtn, Qt::Key_Right, f->editer_settei_RBtn},
        {f->TabSheet2, f->msg_RBtn, Qt::Key_Left, f->nomsg_RBtn},
        {f->TabSheet4, f->sakujyo_RBtn, Qt::Key_Up, f->nosakujyo_RBtn},
        {f->TabSheet4, f->nojyoken_RBtn, Qt::Key_Down, f->jyoken_RBtn},
    };
    // The page is made current first, because a radio on a hidden page cannot take focus.
    for (const auto& a : arrows) {
        f->PageControl1->setCurrentWidget(a.page);
        a.from->setFocus(Qt::TabFocusReason);
        pressKey(a.key);
        EXPECT_EQ(QApplication::focusWidget(), a.to);
        EXPECT_TRUE(a.to->isChecked());
    }
    // The last arrow moves left the editor choice on and messages off, so the enabling has already
    // followed the keyboard.
    EXPECT_TRUE(f->editer_name_Edit->isEnabled());
    EXPECT_TRUE(f->editer_sansyo_Btn->isEnabled());
    EXPECT_FALSE(f->msgtime_Edit->isEnabled());
    EXPECT_FALSE(f->msgtime_UD->isEnabled());

    // Return on a browse button opens the dialog; on "閉じる" it closes.
    std::vector<std::string> asked;
    // The handler stands in for the open dialog. It records the title and cancels, so the editor
    // path keeps its text.
    platform::setOpenDialogHandler([&](const platform::OpenDialogRequest& r) {
        asked.push_back(r.title);
        return std::optional<std::string>();
    });
    f->PageControl1->setCurrentWidget(f->TabSheet5);
    f->editer_sansyo_Btn->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(asked, std::vector<std::string>{"参照するファイルを選択してください"});
    f->tojiru_Btn->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(f->isVisible());
    // The written file carries every arrow move. Display and check end on their wrapped or stepped
    // choices, and the data source is back on its first choice after two wraps.
    EXPECT_EQ(written(), crlf({"kabboard", "A:\\株価データ", "nohyoji", "hyoji2", "nomsg", "5", "nosakujyo", "jyoken",
                               "editerset", "A:\\Windows\\Notepad.exe"}));
}

// Screen readers name the time edit by its label, and each path edit by the title of its group.
TEST_F(KankyoDialog, TheMessageTimeIsNamedByItsLabelAndTheFoldersByTheirGroups)
{
    create();
    const struct {
        QLineEdit* edit;
        const char* name;
    } pairs[] = {
        {ksForm->msgtime_Edit, "終了時メッセージ表示時間"},
        {ksForm->datadir_Edit, "データファイルの存在するフォルダ"},
        {ksForm->editer_name_Edit, "株価データファイル、持株チェック結果ファイルを表示するエディタ"},
    };
    // A null interface would leave nothing to name, so the test stops on that edit.
    for (const auto& p : pairs) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(p.edit);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), platform::qstr(p.name));
    }
}

// An empty file leaves every choice line blank. No key matches, so each group falls to its last
// radio and every text stays empty.
TEST_F(KankyoDialog, EmptyFileSelectsTheLastChoices)
{
    writeBytes(dir.path() / "kankyof.dat", "");
    create();
    EXPECT_EQ(platform::text(ksForm->datadir_Edit), "");
    EXPECT_EQ(platform::text(ksForm->msgtime_Edit), "");
    EXPECT_EQ(platform::text(ksForm->editer_name_Edit), "");
    EXPECT_EQ(sorted(checkedRadios()),
              sorted({ksForm->kabukatu_RBtn, ksForm->dt_nohyoji_RBtn, ksForm->ck_nohyoji_RBtn, ksForm->nomsg_RBtn,
                      ksForm->nosakujyo_RBtn, ksForm->nojyoken_RBtn, ksForm->editer_settei_RBtn}));
    // The last choices turn messages off and the editor on, so the enabling is the opposite of the
    // defaults.
    EXPECT_FALSE(ksForm->msgtime_Edit->isEnabled());
    EXPECT_FALSE(ksForm->msgtime_UD->isEnabled());
    EXPECT_TRUE(ksForm->editer_name_Edit->isEnabled());
    EXPECT_TRUE(ksForm->editer_sansyo_Btn->isEnabled());
    // The lookup follows the second data source: prefix "W", no extension, second prefix "N",
    // names from column 1 and codes from column 10.
    EXPECT_EQ(ksForm->CurrentLookupSource().params.FilePrefix, "W");
    EXPECT_EQ(ksForm->CurrentLookupSource().params.FileExt, "");
    EXPECT_EQ(ksForm->CurrentLookupSource().params.FilePrefix2, "N");
    EXPECT_EQ(ksForm->CurrentLookupSource().params.NameColumn, 1);
    EXPECT_EQ(ksForm->CurrentLookupSource().params.CodeColumn, 10);
    ksForm->close();
    // The blank texts are written back as blank lines, with the choices written as the last radios
    // show them.
    EXPECT_EQ(written(),
              crlf({"kabukatu", "", "nohyoji", "nohyoji", "nomsg", "", "nosakujyo", "nojyoken", "editerset", ""}));
}

// Each case loads a file into new windows and closes at once. What comes out is the file as the
// controls show it.
TEST_F(KankyoDialog, FileReadBackIsWrittenAsTheControlsShowIt)
{
    struct Case {
        std::string file, written;
    } cases[] = {
        // The written keys come back unchanged; an eleventh line is ignored.
        {crlf({"kabukatu", "/home/株価", "hyoji2", "nohyoji", "nomsg", "30", "nosakujyo", "jyoken", "editerset",
               "/usr/bin/gedit", "extra"}),
         crlf({"kabukatu", "/home/株価", "hyoji2", "nohyoji", "nomsg", "30", "nosakujyo", "jyoken", "editerset",
               "/usr/bin/gedit"})},
        // Keys in other letter cases take the last choice of their line.
        {crlf({"Kabboard", "d", "HYOJI1", "Hyoji2", "MSG", "5", "Sakujyo", "JYOKEN", "Kanrenzuke", "e"}),
         crlf({"kabukatu", "d", "nohyoji", "nohyoji", "nomsg", "5", "nosakujyo", "nojyoken", "editerset", "e"})},
        // Long texts are kept whole.
        {crlf({"kabboard", std::string(40000, 'd'), "hyoji1", "hyoji1", "msg", std::string(40000, '7'), "sakujyo",
               "nojyoken", "kanrenzuke", std::string(40000, 'e')}),
         crlf({"kabboard", std::string(40000, 'd'), "hyoji1", "hyoji1", "msg", std::string(40000, '7'), "sakujyo",
               "nojyoken", "kanrenzuke", std::string(40000, 'e')})},
        // Bytes that are no Shift-JIS (in the read-only message time too),
        // codes held twice, punctuation that converts to other codes and a
        // lone LF inside a line go back as they came.
        {crlf({"kabboard", "/home/\x87\x90\x80\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA\x81\x5C", "hyoji1",
               "hyoji1", "msg", "5\xFF", "sakujyo", "nojyoken", "editerset", "/usr/\nbin/\xED\x40\x81"}),
         crlf({"kabboard", "/home/\x87\x90\x80\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA\x81\x5C", "hyoji1",
               "hyoji1", "msg", "5\xFF", "sakujyo", "nojyoken", "editerset", "/usr/\nbin/\xED\x40\x81"})},
        // A short file: the missing lines read as empty.
        {crlf({"kabboard", " x ", "hyoji1"}),
         crlf({"kabboard", " x ", "hyoji1", "nohyoji", "nomsg", "", "nosakujyo", "nojyoken", "editerset", ""})},
    };
    // A new file and a new create() per case, so every case starts from a fresh load.
    for (const Case& c : cases) {
        writeBytes(dir.path() / "kankyof.dat", c.file);
        create();
        ksForm->close();
        // The first 60 bytes of the file are enough to tell the cases apart in a failure message.
        EXPECT_EQ(written(), c.written) << c.file.substr(0, 60);
        TearDown();
    }
}

// The two paths are written at every close: what is typed must have a
// Shift-JIS form that names the same file, and what was loaded stays editable.
TEST_F(KankyoDialog, PathEditsRefuseTypedTextWithoutShiftJisForm)
{
    // Both paths start with bytes loaded from the file that are not whole characters.
    const std::string before =
        crlf({"kabboard", "/d\n\x80", "hyoji1", "hyoji1", "msg", "5", "sakujyo", "nojyoken", "editerset", "/e\x81"});
    writeBytes(dir.path() / "kankyof.dat", before);
    create();
    ksForm->show();
    // end(false) puts the cursor after the loaded text without selecting it, so each insert
    // appends.
    for (QLineEdit* e : {ksForm->datadir_Edit, ksForm->editer_name_Edit}) {
        e->end(false);
        // Only what has a Shift-JIS form is kept. Of these, only "表x" survives in either edit.
        for (const char8_t* typed : {u8"한", u8"é", u8"\n", u8"\r", u8"\uF780", u8"表x"}) {
            e->insert(QString::fromUtf8(reinterpret_cast<const char*>(typed)));
        }
    }
    // The loaded lead byte without its pair would take 表 as its pair: the
    // close names the path and the window stays open.
    {
        testing_support::MessageBoxScript boxes;
        boxes.answer(platform::ModalResult::Ok);
        ksForm->close();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "'/e\\uF781表x' はシフトJISに変換できません.");
    }
    EXPECT_TRUE(ksForm->isVisible());
    // The refused close wrote nothing, so the file is still the one loaded.
    EXPECT_EQ(written(), before);
    // Two backspaces remove the typed "表x" from the editor path, leaving its loaded bytes alone.
    // The next close can then write.
    ksForm->editer_name_Edit->backspace();
    ksForm->editer_name_Edit->backspace();
    ksForm->close();
    // The data folder keeps its loaded bytes followed by the typed "表x", written back together.
    EXPECT_EQ(written(), crlf({"kabboard", "/d\n\x80表x", "hyoji1", "hyoji1", "msg", "5", "sakujyo", "nojyoken",
                               "editerset", "/e\x81"}));
}

// A folder named with 〜 U+301C, which Shift-JIS holds only as ～ U+FF5E,
// picked with "参照" or typed into either path: the pick is refused with the
// box naming the character, the typed character is not taken, and neither
// the fields nor kankyof.dat change, so no other folder is ever kept.
TEST_F(KankyoDialog, ANameThatWouldComeBackAsAnotherFolderIsRefused)
{
    // Only the fields set here differ from what file() builds. The result is the starting
    // kankyof.dat, and the file must still hold exactly it at the end.
    testing_support::KankyoLines lines;
    lines.dataDir = "/d";
    lines.editorMode = "editerset";
    lines.editorPath = "/e";
    const std::string before = lines.file();
    writeBytes(dir.path() / "kankyof.dat", before);
    create();
    Form3->kankyo_BtnClick();
    // The folder really exists, so the file dialog can select a file inside it.
    const fs::path folder = dir.path() / testing_support::fromU8(u8"株価\u301Cデータ");
    fs::create_directory(folder);

    // With the handler cleared, the browse opens a real QFileDialog, which whenShown answers.
    platform::setOpenDialogHandler({});
    testing_support::MessageBoxScript boxes;
    boxes.answer(platform::ModalResult::Ok);
    testing_support::whenShown<QFileDialog>([&](QFileDialog* dialog) {
        dialog->selectFile(QString::fromStdString((folder / "dummy.dat").string()));
        // Accepting through the queue lets the dialog enter its own loop before it is accepted.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    click(ksForm->sansyo_Btn1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].type, platform::MsgDlgType::Error);
    EXPECT_EQ(boxes.shown[0].text, "'" + dir.sjisPath() + "/株価\\u301Cデータ/dummy.dat' はシフトJISに変換できません.");
    EXPECT_EQ(written(), before);

    for (QLineEdit* e : {ksForm->datadir_Edit, ksForm->editer_name_Edit}) {
        e->end(false);
        // An input method commit is the other way text arrives, so it must be refused just as
        // insert() is.
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromStdString(testing_support::fromU8(u8"\u301C")));
        QApplication::sendEvent(e, &commit);
    }
    EXPECT_EQ(platform::text(ksForm->datadir_Edit), "/d");
    EXPECT_EQ(platform::text(ksForm->editer_name_Edit), "/e");
    ksForm->close();
    EXPECT_EQ(written(), before);
}

// The left button steps by 1 and the right button adds 10 with a wrap past 60.
TEST_F(KankyoDialog, UpDownStepsTheMessageTime)
{
    create();
    ksForm->show();
    ksForm->PageControl1->setCurrentWidget(ksForm->TabSheet2);
    platform::UpDown* ud = ksForm->msgtime_UD;
    // The points lie 2 pixels below the top and 3 above the bottom, inside the upper and lower
    // arrows.
    const QPoint up(ud->width() / 2, 2);
    const QPoint down(ud->width() / 2, ud->height() - 3);
    // Left clicks keep the result within 1 to 60: 99 goes up or down to 60, and 0 goes up or down
    // to 1. The right button adds 10 and takes off 60 once when over 60, so 55 becomes 5, 99
    // becomes 49 and 200 becomes 150. Both halves act the same for the right button.
    struct Case {
        std::string before, up, down, right;
    } cases[] = {
        {"1", "2", "1", "11"},    {"5", "6", "4", "15"},   {"50", "51", "49", "60"},
        {"51", "52", "50", "1"},  {"55", "56", "54", "5"}, {"60", "60", "59", "10"},
        {"99", "60", "60", "49"}, {"0", "1", "1", "10"},   {"200", "60", "60", "150"},
    };
    auto after = [&](const std::string& before, QPoint at, Qt::MouseButton button) {
        platform::setText(ksForm->msgtime_Edit, before);
        click(ud, at, button);
        return platform::text(ksForm->msgtime_Edit);
    };
    for (const Case& c : cases) {
        EXPECT_EQ(after(c.before, up, Qt::LeftButton), c.up) << c.before;
        EXPECT_EQ(after(c.before, down, Qt::LeftButton), c.down) << c.before;
        EXPECT_EQ(after(c.before, up, Qt::RightButton), c.right) << c.before;
        EXPECT_EQ(after(c.before, down, Qt::RightButton), c.right) << c.before;
        // The middle button changes nothing.
        EXPECT_EQ(after(c.before, up, Qt::MiddleButton), c.before) << c.before;
    }
}

// A short file turns messages on with an empty time, so the up-down stays enabled over a text it
// cannot step.
TEST_F(KankyoDialog, StepOnATextThatIsNoNumberShowsTheErrorAndKeepsTheText)
{
    writeBytes(dir.path() / "kankyof.dat", crlf({"kabboard", "d", "hyoji1", "hyoji1", "msg", "", "sakujyo"}));
    create();
    ASSERT_TRUE(ksForm->msgtime_UD->isEnabled());
    testing_support::MessageBoxScript boxes;
    boxes.answer(platform::ModalResult::Ok);
    boxes.answer(platform::ModalResult::Ok);
    // One left click and one right click, each answered by its own scripted OK.
    click(ksForm->msgtime_UD, QPoint(4, 2));
    click(ksForm->msgtime_UD, QPoint(4, 2), Qt::RightButton);
    ASSERT_EQ(boxes.shown.size(), 2u);
    for (const auto& box : boxes.shown) {
        // The box quotes the empty text between the quotes.
        EXPECT_EQ(box.text, "'' は整数ではありません.");
        EXPECT_EQ(box.type, platform::MsgDlgType::Error);
    }
    EXPECT_EQ(platform::text(ksForm->msgtime_Edit), "");
    ksForm->close();
    // The three lines missing from the file are written as the last choices and an empty path.
    EXPECT_EQ(written(),
              crlf({"kabboard", "d", "hyoji1", "hyoji1", "msg", "", "sakujyo", "nojyoken", "editerset", ""}));
}

// Each step acts on a radio by mouse, space or arrow, then checks which radio is selected and
// whether the dependent fields follow.
TEST_F(KankyoDialog, EnablingFollowsTheRadiosByMouseAndByKeyboard)
{
    create();
    ksForm->show();
    ksForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ksForm));
    TksForm* f = ksForm;
    auto msgTimeEnabled = [f] { return f->msgtime_Edit->isEnabled() && f->msgtime_UD->isEnabled(); };
    auto editorEnabled = [f] { return f->editer_name_Edit->isEnabled() && f->editer_sansyo_Btn->isEnabled(); };
    auto msgTimeDisabled = [f] { return !f->msgtime_Edit->isEnabled() && !f->msgtime_UD->isEnabled(); };
    auto editorDisabled = [f] { return !f->editer_name_Edit->isEnabled() && !f->editer_sansyo_Btn->isEnabled(); };
    // Clicked 6 pixels in at half height, on the indicator, so the click lands on the radio
    // itself.
    auto mouse = [](QRadioButton* r) { click(r, QPoint(6, r->height() / 2)); };
    auto space = [](QRadioButton* r) { QTest::keyClick(r, Qt::Key_Space); };
    // Arrow keys move from the focused radio, so the action focuses the radio before the key.
    auto arrow = [](Qt::Key key) {
        return [key](QRadioButton* r) {
            r->setFocus();
            QTest::keyClick(r, key);
        };
    };
    struct Step {
        QWidget* page;
        QRadioButton* radio;
        std::function<void(QRadioButton*)> act;
        QRadioButton* selected;
        std::function<bool()> holds;
    } steps[] = {
        {f->TabSheet2, f->nomsg_RBtn, mouse, f->nomsg_RBtn, msgTimeDisabled},
        {f->TabSheet2, f->msg_RBtn, mouse, f->msg_RBtn, msgTimeEnabled},
        {f->TabSheet2, f->nomsg_RBtn, space, f->nomsg_RBtn, msgTimeDisabled},
        {f->TabSheet2, f->nomsg_RBtn, arrow(Qt::Key_Up), f->msg_RBtn, msgTimeEnabled},
        {f->TabSheet2, f->msg_RBtn, arrow(Qt::Key_Down), f->nomsg_RBtn, msgTimeDisabled},
        {f->TabSheet5, f->editer_settei_RBtn, mouse, f->editer_settei_RBtn, editorEnabled},
        {f->TabSheet5, f->kanrenzuke_RBtn, mouse, f->kanrenzuke_RBtn, editorDisabled},
        {f->TabSheet5, f->editer_settei_RBtn, space, f->editer_settei_RBtn, editorEnabled},
        {f->TabSheet5, f->editer_settei_RBtn, arrow(Qt::Key_Up), f->kanrenzuke_RBtn, editorDisabled},
        {f->TabSheet5, f->kanrenzuke_RBtn, arrow(Qt::Key_Down), f->editer_settei_RBtn, editorEnabled},
    };
    // i only labels a failing step.
    int i = 0;
    for (const Step& s : steps) {
        f->PageControl1->setCurrentWidget(s.page);
        s.act(s.radio);
        EXPECT_TRUE(s.selected->isChecked()) << "step " << i;
        EXPECT_TRUE(s.holds()) << "step " << i;
        ++i;
    }
    // Disabled controls keep their texts, and the close writes them.
    ksForm->close();
    // Messages end off and the editor choice ends on. The disabled time still holds "5" and is
    // written.
    EXPECT_EQ(written(), crlf({"kabboard", "A:\\株価データ", "hyoji1", "hyoji1", "nomsg", "5", "sakujyo", "nojyoken",
                               "editerset", "A:\\Windows\\Notepad.exe"}));
}

// Closing only hides the dialog. Showing it again keeps the changed values and the page it was
// left on.
TEST_F(KankyoDialog, ShownAgainKeepsValuesAndPage)
{
    create();
    Form3->kankyo_BtnClick();
    ksForm->PageControl1->setCurrentWidget(ksForm->TabSheet4);
    ksForm->jyoken_RBtn->setChecked(true);
    platform::setText(ksForm->datadir_Edit, "/data/株価");
    ksForm->close();
    Form3->kankyo_BtnClick();
    EXPECT_TRUE(ksForm->isVisible());
    EXPECT_EQ(ksForm->PageControl1->currentWidget(), ksForm->TabSheet4);
    EXPECT_TRUE(ksForm->jyoken_RBtn->isChecked());
    EXPECT_EQ(platform::text(ksForm->datadir_Edit), "/data/株価");

    // Only creation makes page 1 active.
    TksForm fresh;
    fresh.PageControl1->setCurrentWidget(fresh.TabSheet4);
    fresh.FormCreate();
    EXPECT_EQ(fresh.PageControl1->currentIndex(), 0);
}

TEST_F(KankyoDialog, EndingTheProgramWithTheDialogOpenWritesNothing)
{
    // The file holds the defaults, so any write from the changed controls would show up as a
    // difference.
    const std::string before = crlf(DefaultLines);
    writeBytes(dir.path() / "kankyof.dat", before);
    create();
    Form3->kankyo_BtnClick();
    platform::setText(ksForm->datadir_Edit, "changed");
    ksForm->nomsg_RBtn->setChecked(true);
    // Ending the program from the menu while the dialog is open must not count as closing the
    // dialog.
    Form3->syuryo_BtnClick();
    EXPECT_TRUE(platform::app::terminated());
    platform::app::run(); // ends at once and destroys the windows
    // Both globals pointed to windows that run() destroyed, so they are cleared.
    Form3 = nullptr;
    ksForm = nullptr;
    EXPECT_EQ(written(), before);
}

// Makes every file write beyond the limit fail, as on a full disk.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored, so a write past the limit fails with an error instead of killing the
    // test process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        // The old limit is kept so the destructor can put it back.
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restored at the end of its scope, so writes after the block succeed again.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

TEST_F(KankyoDialog, FailedWriteKeepsTheEarlierFileAndTheWindowOpen)
{
    const std::string before = crlf(DefaultLines);
    writeBytes(dir.path() / "kankyof.dat", before);
    create();
    Form3->kankyo_BtnClick();
    platform::setText(ksForm->datadir_Edit, "/new/folder");
    {
        testing_support::MessageBoxScript boxes;
        boxes.answer(platform::ModalResult::Ok);
        // A limit of 0 bytes makes any write of the file fail.
        FileSizeLimit full(0);
        click(ksForm->tojiru_Btn);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].type, platform::MsgDlgType::Error);
    }
    // After the error the window stays open with the typed folder, and the earlier file is
    // unchanged.
    EXPECT_TRUE(ksForm->isVisible());
    EXPECT_EQ(platform::text(ksForm->datadir_Edit), "/new/folder");
    EXPECT_EQ(written(), before);

    // Closed again once the disk has room.
    click(ksForm->tojiru_Btn);
    EXPECT_FALSE(ksForm->isVisible());
    std::vector<std::string> lines = DefaultLines;
    lines[1] = "/new/folder";
    EXPECT_EQ(written(), crlf(lines));
}

// A read error on loading shows one error box. The dialog is then left in its creation state.
TEST_F(KankyoDialog, UnreadableFileStillLeavesAConsistentDialog)
{
    // Exists, opens, and fails on the first read.
    fs::create_symlink("/proc/self/mem", dir.path() / "kankyof.dat");
    testing_support::MessageBoxScript boxes;
    boxes.answer(platform::ModalResult::Ok);
    create();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].type, platform::MsgDlgType::Error);
    // After the failed read, the page, choices, enabling and lookup are those of a dialog created
    // without any file.
    EXPECT_EQ(ksForm->PageControl1->currentIndex(), 0);
    EXPECT_TRUE(ksForm->kabboard_RBtn->isChecked());
    EXPECT_TRUE(ksForm->msgtime_Edit->isEnabled());
    EXPECT_FALSE(ksForm->editer_name_Edit->isEnabled());
    EXPECT_FALSE(ksForm->editer_sansyo_Btn->isEnabled());
    EXPECT_EQ(ksForm->CurrentLookupSource().params.FieldSep, ",");
    EXPECT_EQ(ksForm->CurrentLookupSource().params.FilePrefix, "kb");
    EXPECT_EQ(ksForm->CurrentLookupSource().params.CodeColumn, 7);
    EXPECT_EQ(ksForm->CurrentLookupSource().params.NameColumn, 8);
    fs::remove(dir.path() / "kankyof.dat");
}

// Each browse fills its field from the answer, keeps the field on cancel, and puts the working
// folder back to the start folder.
TEST_F(KankyoDialog, BrowseSetsTheTextAndReturnsToTheStartFolder)
{
    create();
    const std::string start = dir.sjisPath();
    // The menu recorded the temporary folder as its start folder.
    ASSERT_EQ(Form3->StartDir, dir.osFolder());
    fs::create_directory(dir.path() / "elsewhere");
    const std::string folderTitle = "参照するフォルダ内の任意のファイルを選択してください";
    const std::string fileTitle = "参照するファイルを選択してください";
    // The folder browse asks for any file and keeps only its folder. "/dummy.dat" leaves "/", and
    // a cancel leaves the earlier text. The editor browse keeps the whole path.
    struct Case {
        bool folderBrowse;
        std::optional<std::string> answer;
        std::string datadir, editor;
    } cases[] = {
        {true, start + "/株価データ/dummy.dat", start + "/株価データ", "A:\\Windows\\Notepad.exe"},
        {true, std::string("/dummy.dat"), "/", "A:\\Windows\\Notepad.exe"},
        {true, std::nullopt, "/", "A:\\Windows\\Notepad.exe"},
        {false, std::string("/usr/bin/gedit"), "/", "/usr/bin/gedit"},
        {false, std::nullopt, "/", "/usr/bin/gedit"},
    };
    // The cases run in order on the same dialog, so each one starts from the texts the previous
    // case left.
    for (const Case& c : cases) {
        std::vector<platform::OpenDialogRequest> asked;
        // The handler changes the working folder before answering, so each case checks it is
        // restored.
        platform::setOpenDialogHandler([&](const platform::OpenDialogRequest& r) {
            asked.push_back(r);
            fs::current_path(dir.path() / "elsewhere"); // the investor wanders off
            return c.answer;
        });
        if (c.folderBrowse)
            ksForm->sansyo_Btn1Click();
        else
            ksForm->editer_sansyo_BtnClick();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, c.folderBrowse ? folderTitle : fileTitle);
        // The folder browse proposes "dummy.dat" as the file name. The editor browse proposes
        // none.
        EXPECT_EQ(asked[0].fileName, c.folderBrowse ? "dummy.dat" : "");
        EXPECT_EQ(platform::text(ksForm->datadir_Edit), c.datadir);
        EXPECT_EQ(platform::text(ksForm->editer_name_Edit), c.editor);
        // Checked after every case, answered or cancelled.
        EXPECT_EQ(platform::currentFolder(), dir.osFolder());
    }
    EXPECT_TRUE(ksForm->kanrenzuke_RBtn->isChecked()); // the editor browse selects nothing
    // Browsing writes nothing; only a close does.
    EXPECT_FALSE(testing_support::exists(dir.path() / "kankyof.dat"));
}

} // namespace
