// The check-run window: the run sequence, its four ends, the countdown timer,
// the button and the run log.
#include "checkrun/Utrelscan.h"
#include "checkrun/messages.h"
#include "checkrun/state.h"

#include "platform/application.h"
#include "platform/beep.h"
#include "platform/runtime.h"
#include "platform/textfile.h"
#include "platform/widgets.h"
#include "shared/dateparts.h"
#include "shared/settings.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <utility>

using namespace Utrelscan;

namespace {

const std::string NormalEnd = "normal end";
const std::string AbendAndExit = "abend and exit";
const std::string PgmEnd = "pgmend";
const std::string Stop = "stop";
const std::string End = "end";

const std::string Asterisks(63, '*');
const std::string StopHint = "（ＰＧＭ終了を中止するには右下の中止ボタンを押してください。）";

enum class RunEnd { Normal, Quiet, SettingsFailure, Failure };

// The memo is built when the window first shows, so a quiet run lays out no
// text.
void setUpMemo(QPlainTextEdit* memo)
{
    platform::place(memo, 0, 0, 353, 241);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

std::string stampLine(const shared::DatePartsRecord& d, const std::string& tail)
{
    return d.Year + "/" + d.Month + "/" + d.Day + "（" + d.Weekday + "）" + d.Hour + ":" + d.Minute + ":" + d.Second +
           tail;
}

void showWindow(TchkForm& form)
{
    form.show();
    form.raise();
    form.activateWindow();
}

// True when the price folder holds a file newer than the newest day record.
bool newFilesFound(TchkForm& form)
{
    NewestPriceDate = form.FindNewestFileDate(DataDir, SourceParams.FilePrefix, SourceParams.FileExt);
    NewestDayDate = form.FindNewestFileDate("", "td", ".txt");
    if (NewestPriceDate == 0) {
        form.AddMessage(checkrun::NoPriceFileLine);
        form.AddMessage(checkrun::AbortedLine);
        return false;
    }
    if (NewestDayDate == 0)
        return true;
    if (shared::WorkDateOrder(NewestDayDate) >= shared::WorkDateOrder(NewestPriceDate)) {
        form.AddMessage("新しい株価ファイルを発見出来ませんでした。");
        form.AddMessage(checkrun::AbortedLine);
        return false;
    }
    return true;
}

RunEnd runCheck(TchkForm& form)
{
    if (!form.LoadEnvSettings())
        return RunEnd::SettingsFailure;
    if (ConditionMode == shared::keys::jyoken && !newFilesFound(form))
        return RunEnd::Quiet;
    if (MessageMode == shared::keys::msg)
        showWindow(form);

    form.AddMessage("株価調査を行います。");
    form.LoadWatchEntries();
    form.AddMessage("株価ファイルを調査しています。");
    if (!form.CollectTodayRows())
        return RunEnd::Failure;

    DayFileWritten = form.WriteDayFile();
    if (!DayFileWritten)
        return RunEnd::Failure;
    form.AddMessage("本日の持株内容記録ファイル作成が正常に行われました。");

    // The day record is put in place only after the check result: without
    // it the day is not done, and the next run with the new-files-only
    // condition must not skip it (also when this run is killed meanwhile).
    // The line above said it was made; where it does not stay, the log says
    // so before the error is shown.
    try {
        CheckFileWritten = form.WriteCheckFile();
    } catch (...) {
        DayFileDraft.reset();
        form.AddMessage(
            "本日の持株チェック結果ファイルを作成出来なかったため、本日の持株内容記録ファイルは残しませんでした。");
        throw;
    }
    try {
        form.PlaceDayFile();
    } catch (...) {
        form.AddMessage("本日の持株内容記録ファイルを作成出来ませんでした。");
        throw;
    }
    if (!CheckFileWritten)
        return RunEnd::Failure;
    form.AddMessage("本日の持株チェック結果ファイル作成が正常に行われました。");

    if (DeleteMode == shared::keys::sakujyo)
        form.DeleteOldFiles();
    return RunEnd::Normal;
}

void takeEnd(TchkForm& form, RunEnd end)
{
    if (end == RunEnd::Normal) {
        form.Timer1->setInterval(1);
        Countdown = 1;
        ExitState = NormalEnd;
        return;
    }
    if (end == RunEnd::SettingsFailure || end == RunEnd::Failure) {
        showWindow(form);
        if (end == RunEnd::SettingsFailure) {
            form.AddMessage("環境設定ファイルが存在しません。");
            form.AddMessage("メインプログラムで環境設定を行ってから起動してください。");
            form.AddMessage("処理を中止し、ＰＧＭを終了します。");
        }
        form.AddMessage(StopHint);
        platform::messageBeep(0);
        form.Timer1->setInterval(1000);
        Countdown = 6;
    } else {
        form.Timer1->setInterval(1);
        Countdown = 1;
    }
    ExitState = AbendAndExit;
    ButtonState = Stop;
    platform::setCaption(form.util_Btn, "中止");
}

} // namespace

TchkForm::TchkForm(QWidget* parent)
    : platform::Form(parent), hyoji_Memo(new platform::Memo(this, setUpMemo)), util_Btn(new QPushButton(this)),
      Timer1(new QTimer(this))
{
    platform::setWindowCaption(this, "株価監視画面");
    platform::applyFormFont(this);
    platform::setFormBounds(this, 220, 114, 361, 298);

    platform::place(util_Btn, 276, 245, 75, 25);
    platform::setCaption(util_Btn, "終了");
    connect(util_Btn, &QPushButton::clicked, this, [this] { platform::guarded([this] { util_BtnClick(); }); });

    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] { platform::guarded([this] { Timer1Timer(); }); });
    Timer1->start();
}

void TchkForm::AddMessage(std::string text)
{
    platform::appendLine(hyoji_Memo, text);
    if (!RunLog)
        RunLog = std::make_unique<StringList>();
    RunLog->push_back(std::move(text));
}

void TchkForm::FormCreate()
{
    platform::app::setShowMainForm(false);
    InitOneDay();
    shared::TakeDateParts(DateParts);
    RunLog = std::make_unique<StringList>();
    RunLogFileName = "kansikrk.txt";
    RunLog->push_back(stampLine(DateParts, " 起動"));
    RunLog->push_back(Asterisks);

    // An exception that escapes a step is shown by the central handler; the
    // run then takes the failure end.
    RunEnd end = RunEnd::Failure;
    platform::guarded([&] { end = runCheck(*this); });
    takeEnd(*this, end);
}

void TchkForm::Timer1Timer()
{
    --Countdown;
    if (Countdown > 0 && (Countdown < 5 || Countdown % 5 == 0))
        AddMessage("終了" + std::to_string(Countdown) + "秒前");
    if (Countdown != 0)
        return;
    if (ExitState != NormalEnd) {
        platform::app::terminate();
        return;
    }

    using shared::keys::hyoji1;
    using shared::keys::hyoji2;
    if (DayFileWritten) {
        if (DayDisplayMode == hyoji1)
            OpenInEditor(DayFileName, EditorMode);
        if (CheckDisplayMode == hyoji1)
            OpenInEditor(CheckFileName, EditorMode);
        if (CheckFileWritten && NoHit == 0) {
            if (DayDisplayMode == hyoji2)
                OpenInEditor(DayFileName, EditorMode);
            if (CheckDisplayMode == hyoji2)
                OpenInEditor(CheckFileName, EditorMode);
        }
    }
    ExitState = PgmEnd;
    if (MessageMode == shared::keys::msg) {
        Timer1->setInterval(1000);
        // A message time of 0 ends on the next tick, as 1 does, instead of
        // running below zero and leaving the window up.
        Countdown = MsgTime == 0 ? 1 : MsgTime;
    } else {
        Timer1->setInterval(1);
        Countdown = 1;
    }
    platform::setCaption(util_Btn, "中止");
    ButtonState = Stop;
}

void TchkForm::util_BtnClick()
{
    if (ButtonState == Stop) {
        // Below zero the countdown never reaches 0 again.
        Countdown = -1;
        platform::setCaption(util_Btn, "終了");
        ButtonState = End;
        return;
    }
    platform::app::terminate();
}

void TchkForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    platform::app::terminate();
}

void TchkForm::FormDestroy()
{
    WatchList.reset();
    TodayRows.reset();
    DayFileDraft.reset();
    if (!RunLog)
        return;
    RunLog->push_back(Asterisks);
    shared::TakeDateParts(DateParts);
    RunLog->push_back(stampLine(DateParts, " 終了"));
    // A failed save shows its error; the program still ends.
    platform::guarded([] { platform::saveStringList(RunLogFileName, *RunLog); });
    RunLog.reset();
}
