/*
 * Defines the run state that the check run's steps share as global variables, and sets it back to
 * its starting values. Texts start empty, numbers at zero and flags false; the lists and the draft
 * writer start null. SourceParams starts from NoSourceParams, default parameters with the
 * separator cleared. ResetState assigns every variable defined here back to its starting value, so
 * a test can run the steps again from a fresh start.
 */
#include "checkrun/state.h"

namespace Utrelscan {

namespace {
shared::PriceFileParams NoSourceParams()
{
    shared::PriceFileParams p;
    p.FieldSep.clear();
    return p;
}
} // namespace

std::string DataDir;
std::string DayDisplayMode;
std::string CheckDisplayMode;
std::string MessageMode;
std::uint8_t MsgTime = 0;
std::string DeleteMode;
std::string ConditionMode;
std::string EditorMode;
std::string EditorPath;

shared::PriceFileParams SourceParams = NoSourceParams();

std::int16_t SlotCount = 0;
std::string EmptySlotLine;
std::unique_ptr<StringList> WatchList;

platform::OsFolder StartDir;
std::string PriceFile1;
std::string PriceFile2;
std::unique_ptr<StringList> TodayRows;
std::string WorkDate;

double OneDay = 0.0;
shared::DatePartsRecord DateParts;
std::int32_t NewestPriceDate = 0;
std::int32_t NewestDayDate = 0;

std::string DayFileName;
std::unique_ptr<platform::SafeTextWriter> DayFileDraft;
std::string CheckFileName;
std::uint8_t NoHit = 0;
bool DayFileWritten = false;
bool CheckFileWritten = false;

std::string ExitState;
std::string ButtonState;
std::int32_t Countdown = 0;
std::unique_ptr<StringList> RunLog;
std::string RunLogFileName;

void ResetState()
{
    DataDir.clear();
    DayDisplayMode.clear();
    CheckDisplayMode.clear();
    MessageMode.clear();
    MsgTime = 0;
    DeleteMode.clear();
    ConditionMode.clear();
    EditorMode.clear();
    EditorPath.clear();

    SourceParams = NoSourceParams();

    SlotCount = 0;
    EmptySlotLine.clear();
    WatchList.reset();

    StartDir = platform::OsFolder();
    PriceFile1.clear();
    PriceFile2.clear();
    TodayRows.reset();
    WorkDate.clear();

    OneDay = 0.0;
    DateParts = shared::DatePartsRecord{};
    NewestPriceDate = 0;
    NewestDayDate = 0;

    DayFileName.clear();
    // Destroys any draft writer still held from an earlier run.
    DayFileDraft.reset();
    CheckFileName.clear();
    NoHit = 0;
    DayFileWritten = false;
    CheckFileWritten = false;

    ExitState.clear();
    ButtonState.clear();
    Countdown = 0;
    RunLog.reset();
    RunLogFileName.clear();
}

} // namespace Utrelscan
