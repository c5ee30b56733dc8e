// The company-name lookup through "参照", with the settings dialog and the
// main menu it reads.
#include "mainmenu/Ukankyo.h"
#include "mainmenu/Utest1.h"
#include "mainmenu/Utest3.h"

#include "platform/runtime.h"
#include "platform/widgets.h"
#include "tests/support/support.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

using platform::ModalResult;
using platform::MsgDlgType;
using testing_support::writeBytes;

namespace fs = std::filesystem;

namespace {

// The two lookup messages, compared whole with their CRLF breaks.
const std::string NoFileText =
    "株価ファイルを発見できませんでした。\r\n"
    "会社名を参照する場合は、環境設定画面で設定したフォルダに\r\n"
    "最近の株価ファイルを置いてください。";
const std::string NoRowText =
    "株価ファイルには、入力された証券コードの会社は\r\n"
    "存在しません。\r\n"
    "株価ファイルに納められていない会社の株価は\r\n"
    "監視することができません。";

// A row of the kb file format: the code is the seventh column and the name the eighth, ended by
// CRLF.
std::string boardRow(const std::string& code, const std::string& name)
{
    return "1,2,3,4,5,6," + code + "," + name + ",100,110,90,105,5,1000\r\n";
}

// Cuts the final CRLF, for a row that ends the file without a line end.
std::string withoutLineEnd(const std::string& row)
{
    return row.substr(0, row.size() - 2);
}

// A row of the W and N files: the name comes first and the code is the tenth, last column.
std::string niftyRow(const std::string& code, const std::string& name)
{
    return name + ",100,110,90,105,5,1000,8,9," + code + "\r\n";
}

struct PriceFile {
    std::string name;
    std::string bytes;
};

// Builds the menu, then the settings dialog pointed at the prices folder, then the editor, each
// published through its global pointer. It leaves code 1234 in the editor.
class Lookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(dir.path() / "prices");
        menu = std::make_unique<TForm3>();
        Form3 = menu.get();
        menu->FormCreate();
        // Read after FormCreate, so start holds the folder the menu recorded.
        start = menu->StartDir;
        settings = std::make_unique<TksForm>();
        ksForm = settings.get();
        settings->FormCreate();
        platform::setText(settings->datadir_Edit, prices());
        form.reset(platform::app::createForm<TForm1>());
        Form1 = form.get();
        form->show();
        platform::setText(form->syoken_no_Edit, "1234");
    }

    void TearDown() override
    {
        platform::app::reset();
        Form1 = nullptr;
        Form3 = nullptr;
        ksForm = nullptr;
    }

    // The folder path as the Shift-JIS text the settings edit holds.
    std::string prices() const { return dir.sjisPath() + "/prices"; }

    void put(const std::vector<PriceFile>& files, const fs::path& folder)
    {
        for (const PriceFile& f : files)
            writeBytes(folder / f.name, f.bytes);
    }
    void put(const std::vector<PriceFile>& files) { put(files, dir.path() / "prices"); }

    // Checks one of the two source radios in the settings dialog: kabukatu_RBtn for the W and N
    // files, kabboard_RBtn for kb files.
    void source(bool nifty) { (nifty ? settings->kabukatu_RBtn : settings->kabboard_RBtn)->setChecked(true); }

    // Clicks "参照"; whatever happens, the start folder is current afterwards.
    void lookUp()
    {
        QTest::mouseClick(form->kaisya_Btn, Qt::LeftButton);
        EXPECT_EQ(platform::currentFolder(), start);
    }

    std::string name() { return platform::text(form->kaisyamei_Edit); }

    testing_support::TempDir dir;
    // The search for the newest price file is made against this fixed day.
    testing_support::FixedClock clock{2001, 3, 1};
    testing_support::MessageBoxScript boxes;
    testing_support::BeepRecorder beeps;
    std::unique_ptr<TForm3> menu;
    std::unique_ptr<TksForm> settings;
    std::unique_ptr<TForm1> form;
    // The current folder at setup, which every lookup must restore.
    platform::OsFolder start;
};

} // namespace

// Each case clears the folder, writes its files and expects the name from the first listed file,
// which PriceFile1 must also record. In the W and N files, code 1234 matches only a row whose code
// column reads 12340.
TEST_F(Lookup, FindsTheNameInTheNewestFileOfEachSource)
{
    struct Case {
        const char* what;
        bool nifty;
        std::vector<PriceFile> files;
        std::string name;
    } cases[] = {
        {"board, today", false, {{"kb010301.dat", boardRow("1234", "\"ソニー\"")}}, "ソニー"},
        {"board, day 31 of February, row on the last line",
         false,
         {{"kb010231.dat", boardRow("1111", "\"A\"") + withoutLineEnd(boardRow("1234", "\"最後\""))},
          {"kb010228.dat", boardRow("1234", "\"古い\"")}},
         "最後"},
        // Only CR ends a price-file line: a lone LF would split the slot's line.
        {"board, line breaks inside the name",
         false,
         {{"kb010301.dat", boardRow("1234", "\"ソ\nニ\n\nー\x80\"")}},
         "ソニー\x80"},
        {"board, name without quotes", false, {{"kb010301.dat", boardRow("1234", "ソニー")}}, ""},
        {"board, the code column is compared whole",
         false,
         {{"kb010301.dat", boardRow("12340", "\"長い\"") + boardRow("1234", "\"丁度\"")}},
         "丁度"},
        {"Nifty, the W file first",
         true,
         {{"W010301", niftyRow("1234", "\"無印\"") + niftyRow("12340", "\"ソニーW\"")},
          {"N010301", niftyRow("12340", "\"ソニーN\"")}},
         "ソニーW"},
        {"Nifty, then the N file",
         true,
         {{"W010301", niftyRow("56780", "\"日立\"")}, {"N010227", niftyRow("12340", "\"ソニーN\"")}},
         "ソニーN"},
    };
    for (const Case& c : cases) {
        for (const auto& entry : fs::directory_iterator(dir.path() / "prices"))
            fs::remove(entry.path());
        put(c.files);
        PriceFile1.clear();
        source(c.nifty);
        // A name set beforehand, so a case expecting an empty name shows the lookup overwrote it.
        platform::setText(form->kaisyamei_Edit, "前");
        lookUp();
        EXPECT_EQ(name(), c.name) << c.what;
        EXPECT_EQ(PriceFile1, c.files.front().name) << c.what;
        EXPECT_TRUE(boxes.shown.empty()) << c.what;
        EXPECT_EQ(beeps.count, 0) << c.what;
    }
}

TEST_F(Lookup, NoPriceFileShowsOneDialogAndKeepsTheName)
{
    // A file one name later, kb010213.dat, is found below, so the search stops between these two
    // names.
    put({{"kb010212.dat", boardRow("1234", "\"古すぎる\"")}}); // the 21st day number
    platform::setText(form->kaisyamei_Edit, "旧名");
    boxes.answer(ModalResult::Ok);
    lookUp();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, NoFileText);
    EXPECT_EQ(boxes.shown[0].caption, "ｴﾗｰ");
    EXPECT_EQ(boxes.shown[0].type, MsgDlgType::Error);
    EXPECT_EQ(boxes.shown[0].buttons, platform::MsgDlgButtons::Ok);
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(name(), "旧名");
    EXPECT_EQ(PriceFile1, "");

    // Nothing was kept: the next lookup searches again.
    put({{"kb010213.dat", boardRow("1234", "\"間に合う\"")}});
    lookUp();
    EXPECT_EQ(name(), "間に合う");
}

// A code without a matching row shows NoRowText with one beep and leaves the name empty. texts
// records the interim messages the edit shows on the way.
TEST_F(Lookup, NoRowEmptiesTheNameAfterTheDialog)
{
    struct Case {
        const char* what;
        bool nifty;
        std::string code;
        std::vector<PriceFile> files;
        std::vector<std::string> texts; // the name edit's texts, in order
    } cases[] = {
        {"trailing blank in the code",
         false,
         "1234 ",
         {{"kb010301.dat", boardRow("1234", "\"ソニー\"")}},
         {"now searching", ""}},
        {"Nifty, in neither file",
         true,
         "1234",
         {{"W010301", niftyRow("56780", "\"日立\"")}, {"N010301", niftyRow("1234", "\"四桁\"")}},
         {"now searching", "searching nextfile", ""}},
    };
    for (const Case& c : cases) {
        put(c.files);
        PriceFile1.clear();
        source(c.nifty);
        // The trailing blank makes the code miss the 1234 row, so codes are compared without
        // trimming.
        platform::setText(form->syoken_no_Edit, c.code);
        platform::setText(form->kaisyamei_Edit, "前");
        boxes.shown.clear();
        beeps.count = 0;
        std::vector<std::string> texts;
        const auto watch =
            QObject::connect(form->kaisyamei_Edit, &QLineEdit::textChanged, [&] { texts.push_back(name()); });
        boxes.answer(ModalResult::Ok);
        lookUp();
        QObject::disconnect(watch);
        ASSERT_EQ(boxes.shown.size(), 1u) << c.what;
        EXPECT_EQ(boxes.shown[0].text, NoRowText) << c.what;
        EXPECT_EQ(boxes.shown[0].caption, "ｴﾗｰ") << c.what;
        EXPECT_EQ(boxes.shown[0].buttons, platform::MsgDlgButtons::Ok) << c.what;
        EXPECT_EQ(beeps.count, 1) << c.what;
        EXPECT_EQ(texts, c.texts) << c.what;
    }
}

// The probe posts itself again each time it runs, so every time the lookup lets events through it
// records the name edit. Each interim text must be seen once, in order, before the final name is
// set.
TEST_F(Lookup, EachInterimTextIsOnScreenWhenMessagesAreLetThrough)
{
    source(true);
    put({{"W010301", niftyRow("56780", "\"日立\"")}, {"N010301", niftyRow("12340", "\"ソニー\"")}});
    // A message that records the name edit each time it is let through, and
    // posts itself again for the next time.
    auto seen = std::make_shared<std::vector<std::string>>();
    auto stop = std::make_shared<bool>(false);
    std::function<void()> probe;
    probe = [this, seen, stop, &probe] {
        if (*stop)
            return;
        seen->push_back(name());
        QMetaObject::invokeMethod(qApp, probe, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(qApp, probe, Qt::QueuedConnection);
    lookUp();
    *stop = true;
    // Runs the last queued probe, which finds stop set and records nothing.
    QCoreApplication::processEvents();
    const std::vector<std::string> expected{"now searching", "searching nextfile"};
    EXPECT_EQ(*seen, expected);
    EXPECT_EQ(name(), "ソニー");
}

// Without an N file, a W match still fills the name, but the missing-file box and its beep come
// first. With no W row either, the missing-file box is followed by the no-row box.
TEST_F(Lookup, NiftyWithoutAnNFileReportsItAndTakesTheWName)
{
    source(true);
    put({{"W010228", niftyRow("12340", "\"ソニー\"")}});
    boxes.answer(ModalResult::Ok);
    lookUp();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, NoFileText);
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(name(), "ソニー");

    // Without a row, the N file is not opened: the second dialog follows.
    platform::setText(form->syoken_no_Edit, "9999");
    boxes.answer(ModalResult::Ok);
    boxes.answer(ModalResult::Ok);
    lookUp();
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[1].text, NoFileText);
    EXPECT_EQ(boxes.shown[2].text, NoRowText);
    EXPECT_EQ(name(), "");
}

// PriceFile1 keeps the first W file found, so newer W files are not read on later lookups, while
// the N file is chosen anew each time: 5678 finds its row only in the newer N file.
TEST_F(Lookup, TheFirstFileIsKeptWhileTheSecondIsSearchedEveryTime)
{
    source(true);
    put({{"W010227", niftyRow("12340", "\"古W\"")}, {"N010227", niftyRow("56780", "\"古N\"")}});
    lookUp();
    EXPECT_EQ(name(), "古W");

    put({{"W010301", niftyRow("12340", "\"新W\"") + niftyRow("56780", "\"新W日立\"")},
         {"N010301", niftyRow("56780", "\"新N\"")}});
    lookUp();
    EXPECT_EQ(name(), "古W");
    EXPECT_EQ(PriceFile1, "W010227");
    platform::setText(form->syoken_no_Edit, "5678");
    lookUp();
    EXPECT_EQ(name(), "新N");
    EXPECT_TRUE(boxes.shown.empty());
}

// Source and folder are read from the settings dialog at each click. The same editor finds
// different names as they change, and switching back to kb files in another folder also changes
// PriceFile1.
TEST_F(Lookup, FollowsTheSourceAndFolderSelectedAtTheClick)
{
    const fs::path other = dir.path() / "other";
    fs::create_directory(other);
    put({{"kb010301.dat", boardRow("1234", "\"板\"")}});
    put({{"W010301", niftyRow("12340", "\"株勝W\"")}, {"N010301", niftyRow("1", "\"x\"")}});
    put({{"kb010228.dat", boardRow("1234", "\"別の板\"")}}, other);
    source(false);
    lookUp();
    EXPECT_EQ(name(), "板");

    source(true);
    lookUp();
    EXPECT_EQ(name(), "株勝W");
    EXPECT_EQ(PriceFile1, "W010301");

    source(false);
    platform::setText(settings->datadir_Edit, dir.sjisPath() + "/other");
    lookUp();
    EXPECT_EQ(name(), "別の板");
    EXPECT_EQ(PriceFile1, "kb010228.dat");
    EXPECT_TRUE(boxes.shown.empty());
}

// The kb file is deleted after a successful lookup, so the next lookup fails to read it. The error
// box names the file, and the name typed before the click is put back.
TEST_F(Lookup, AReadErrorGivesTheNameBackAndReachesTheCentralHandler)
{
    put({{"kb010301.dat", boardRow("1234", "\"ソニー\"")}});
    lookUp();
    ASSERT_EQ(name(), "ソニー");

    fs::remove(dir.path() / "prices" / "kb010301.dat");
    platform::setText(form->kaisyamei_Edit, "手入力");
    boxes.answer(ModalResult::Ok);
    lookUp();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].type, MsgDlgType::Error);
    EXPECT_NE(boxes.shown[0].text.find("kb010301.dat"), std::string::npos);
    EXPECT_EQ(name(), "手入力");
}

// Later writes would land in the price folder: a start folder that cannot be
// entered again is reported.
TEST_F(Lookup, AStartFolderThatCannotBeEnteredAgainIsReported)
{
    put({{"kb010301.dat", boardRow("1234", "\"ソニー\"")}});
    const fs::path gone = dir.path() / "gone";
    fs::create_directory(gone);
    // StartDir points at a folder that is removed before the click.
    menu->StartDir = platform::OsFolder(gone.string());
    fs::remove(gone);
    boxes.answer(ModalResult::Ok);
    QTest::mouseClick(form->kaisya_Btn, Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].type, MsgDlgType::Error);
    EXPECT_EQ(boxes.shown[0].text, "フォルダ " + dir.sjisPath() + "/gone に戻れません.");
    EXPECT_EQ(name(), "ソニー");
    // The process is left in the prices folder, so the test moves back to dir itself.
    EXPECT_EQ(fs::current_path(), dir.path() / "prices");
    fs::current_path(dir.path());
}
