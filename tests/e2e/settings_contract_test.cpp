// What vantrel writes is what trelscan reads: the settings dialog and the
// conditions editor are set through their controls and save through their
// own code; then the built check run reads those two files and judges. Every
// setting and every watched field is chosen so that a line or field that
// lands in another place changes the result files.
#include "mainmenu/Ukankyo.h"
#include "mainmenu/Utest1.h"
#include "mainmenu/Utest3.h"

#include "platform/widgets.h"
#include "tests/e2e/process.h"
#include "tests/support/support.h"
#include "tests/support/vantrel_windows.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
using testing_support::crlf;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

void clickRadio(QRadioButton* r)
{
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
}

// Replaces the edit's text as the investor types it: Japanese through the
// input method, as it is typed on the desktop.
void type(QLineEdit* edit, const std::string& sjis)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    const QString text = platform::qstr(sjis);
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        QTest::keyClicks(edit, text);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
}

struct Slot {
    std::string code, name, upper, lower, reference, percentUp, percentDown, changeUp, changeDown, volumeUp, volumeDown;
    bool percentMode = false;
    bool highLow = false;
};

// The Nifty pair of 1 March 2001: 1301 in the W file, 7203 only in the N file.
const std::string NiftyW = crlf({"\"極洋\",250,230,175,210,5,1200,0,0,13010"});
const std::string NiftyN = crlf({"\"トヨタ自動車\",3800,3900,3750,3850,-50,8200,0,0,72030"});

} // namespace

TEST(SettingsContract, TrelscanJudgesWhatTheWindowsSaved)
{
    if (!fs::exists(e2e::FakeTimeLibrary))
        GTEST_SKIP() << "libfaketime is not installed";
    testing_support::TempDir temp;
    const fs::path run = fs::canonical(temp.path());
    const fs::path prices = run / "prices";
    const fs::path editorDir = run / "editor bin";
    fs::create_directory(prices);
    fs::create_directory(editorDir);
    const fs::path editorLog = e2e::writeRecordingEditor(editorDir / "editor");
    writeBytes(prices / "W010301", NiftyW);
    writeBytes(prices / "N010301", NiftyN);
    // Files of the day before, which the deletion setting removes.
    writeBytes(run / "td010228.txt", "old\r\n");
    writeBytes(run / "ck010228.txt", "old\r\n");

    const testing_support::VantrelWindows windows;

    // Every line away from its default where the run can tell: the day
    // record opens and the check result does not, messages off (the message
    // time must still convert), delete old files, only with a new price file
    // (there is one), the named editor.
    ksForm->show();
    clickRadio(ksForm->kabukatu_RBtn);
    type(ksForm->datadir_Edit, prices.string());
    clickRadio(ksForm->ck_nohyoji_RBtn);
    QTest::mouseClick(ksForm->msgtime_UD, Qt::LeftButton, {}, QPoint(8, 4));
    clickRadio(ksForm->nomsg_RBtn);
    clickRadio(ksForm->jyoken_RBtn);
    clickRadio(ksForm->editer_settei_RBtn);
    type(ksForm->editer_name_Edit, (editorDir / "editor").string());
    QTest::mouseClick(ksForm->tojiru_Btn, Qt::LeftButton);
    ASSERT_FALSE(ksForm->isVisible()) << "the settings dialog did not save";

    // 1301 by percents of a reference on the high and low; 7203 by amounts on
    // the close; 9999 is in neither price file.
    const Slot watched[] = {
        {"1301", "極洋", "", "", "200", "10", "10", "4", "-10", "1000", "100", true, true},
        {"7203", "トヨタ自動車", "3800", "3900", "", "", "", "", "-40", "", "9000", false, false},
        {"9999", "なし", "", "", "", "", "", "", "", "", ""},
    };
    Form1->show();
    for (const Slot& s : watched) {
        clickRadio(s.percentMode ? Form1->wariai_RBtn : Form1->kingaku_RBtn);
        clickRadio(s.highLow ? Form1->highlow_RBtn : Form1->last_RBtn);
        const std::pair<QLineEdit*, const std::string*> fields[] = {
            {Form1->syoken_no_Edit, &s.code},       {Form1->kaisyamei_Edit, &s.name},
            {Form1->jyogen_Edit, &s.upper},         {Form1->kagen_Edit, &s.lower},
            {Form1->kijyun_Edit, &s.reference},     {Form1->percent1_Edit, &s.percentUp},
            {Form1->percent2_Edit, &s.percentDown}, {Form1->jyosyo_Edit, &s.changeUp},
            {Form1->geraku_Edit, &s.changeDown},    {Form1->zouka_Edit, &s.volumeUp},
            {Form1->gensyo_Edit, &s.volumeDown},
        };
        for (const auto& [edit, text] : fields)
            if (edit->isEnabled())
                type(edit, *text);
        QTest::mouseClick(Form1->tugi_Btn, Qt::LeftButton);
    }
    QTest::mouseClick(Form1->syuryo_Btn, Qt::LeftButton);
    ASSERT_FALSE(Form1->isVisible()) << "the editor did not save";

    const e2e::Outcome outcome = e2e::runTrelscan(run, "2001-03-01 09:00:00", run / "trelscan.out");
    ASSERT_TRUE(outcome.ended);
    EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0) << readBytes(run / "trelscan.out");

    EXPECT_EQ(readBytes(run / "td010301.txt"), crlf({
                                                   "＜＜Vantrel＞＞",
                                                   "持株データ（010301）",
                                                   " 会社名　　　　  始値 　高値 　安値 　終値　前比 出来高",
                                                   "極洋              250    230    175    210     5   1200",
                                                   "トヨタ自動車     3800   3900   3750   3850   -50   8200",
                                                   "証券コード 9999  ***本日のデータに記録が存在しません***",
                                               }));
    const std::string stars(50, '*');
    EXPECT_EQ(readBytes(run / "ck010301.txt"), crlf({
                                                   "＜＜Vantrel＞＞",
                                                   "持株チェック結果（010301）",
                                                   stars,
                                                   "\"極洋\"がチェックにかかりました！！！",
                                                   "本日の高値が設定上限値を上回りました。",
                                                   "＞本日の高値　　　230",
                                                   "＞設定上限値　　　220 ( = 200 x 1.1 )",
                                                   "本日の安値が設定下限値を下回りました。",
                                                   "＞本日の安値　　　175",
                                                   "＞設定下限値　　　180 ( = 200 x 0.9 )",
                                                   "本日の株価が設定上限値を上回りました。",
                                                   "＞本日の株価変動　5",
                                                   "＞設定上限値　　　4",
                                                   "本日の出来高が設定上限値を上回りました。",
                                                   "＞本日の出来高　　1200",
                                                   "＞設定上限値　　　1000",
                                                   stars,
                                                   "\"トヨタ自動車\"がチェックにかかりました！！！",
                                                   "本日の株価が設定上限値を上回りました。",
                                                   "＞本日の株価　　　3850",
                                                   "＞設定上限値　　　3800",
                                                   "本日の株価が設定下限値を下回りました。",
                                                   "＞本日の株価　　　3850",
                                                   "＞設定下限値　　　3900",
                                                   "本日の株価変動が設定下限値を下回りました。",
                                                   "＞本日の株価変動　-50",
                                                   "＞設定下限値　　　-40",
                                                   "本日の出来高が設定下限値を下回りました。",
                                                   "＞本日の出来高　　8200",
                                                   "＞設定下限値　　　9000",
                                                   "9999 ***本日のデータに記録が存在しません*** ",
                                               }));
    EXPECT_FALSE(fs::exists(run / "td010228.txt"));
    EXPECT_FALSE(fs::exists(run / "ck010228.txt"));
    EXPECT_EQ(e2e::editorCalls(editorLog, 1),
              std::vector<std::string>{editorDir.string() + "|1|" + (run / "td010301.txt").string()});
}
