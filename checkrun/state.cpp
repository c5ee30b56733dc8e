#include "checkrun/state.h"

namespace Utrelscan {

std::string DataDir;
std::string DayDisplayMode;
std::string CheckDisplayMode;
std::string MessageMode;
std::uint8_t MsgTime = 0;
std::string DeleteMode;
std::string ConditionMode;
std::string EditorMode;
std::string EditorPath;

std::string FieldSep;
std::string FilePrefix;
std::string FilePrefix2;
std::string FileExt;
std::uint8_t CodeColumn = 0;
std::uint8_t NameColumn = 0;
int OpenColumn = 0;
int HighColumn = 0;
int LowColumn = 0;
int CloseColumn = 0;
int ChangeColumn = 0;
int VolumeColumn = 0;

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
std::string CheckFileName;
std::uint8_t NoHit = 0;
bool DayFileWritten = false;
bool CheckFileWritten = false;

std::string ExitState;
std::string ButtonState;
std::int32_t Countdown = 0;
std::unique_ptr<StringList> RunLog;
std::string RunLogFileName;

void SetSourceParams(const shared::PriceFileParams& params)
{
    FieldSep = params.FieldSep;
    FilePrefix = params.FilePrefix;
    FilePrefix2 = params.FilePrefix2;
    FileExt = params.FileExt;
    CodeColumn = params.CodeColumn;
    NameColumn = params.NameColumn;
    OpenColumn = params.OpenColumn;
    HighColumn = params.HighColumn;
    LowColumn = params.LowColumn;
    CloseColumn = params.CloseColumn;
    ChangeColumn = params.ChangeColumn;
    VolumeColumn = params.VolumeColumn;
}

shared::PriceFileParams SourceParams()
{
    shared::PriceFileParams p;
    p.FieldSep = FieldSep;
    p.FilePrefix = FilePrefix;
    p.FilePrefix2 = FilePrefix2;
    p.FileExt = FileExt;
    p.CodeColumn = CodeColumn;
    p.NameColumn = NameColumn;
    p.OpenColumn = OpenColumn;
    p.HighColumn = HighColumn;
    p.LowColumn = LowColumn;
    p.CloseColumn = CloseColumn;
    p.ChangeColumn = ChangeColumn;
    p.VolumeColumn = VolumeColumn;
    return p;
}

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

    SetSourceParams(shared::PriceFileParams{});
    FieldSep.clear();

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
