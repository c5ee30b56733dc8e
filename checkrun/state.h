#pragma once
// Run state of the check run, shared by its steps as variables of the unit.
#include "platform/runtime.h"
#include "platform/textfile.h"
#include "shared/dateparts.h"
#include "shared/pricefile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Utrelscan {

using StringList = std::vector<std::string>;

// kankyof.dat lines 2-10 (TchkForm::LoadEnvSettings).
extern std::string DataDir;
extern std::string DayDisplayMode;
extern std::string CheckDisplayMode;
extern std::string MessageMode;
extern std::uint8_t MsgTime;
extern std::string DeleteMode;
extern std::string ConditionMode;
extern std::string EditorMode;
extern std::string EditorPath;

// Price-file parameters of the source chosen by line 1; all empty, the
// separator too, until it is read.
extern shared::PriceFileParams SourceParams;

// The watch list (TchkForm::LoadWatchEntries).
extern std::int16_t SlotCount;
extern std::string EmptySlotLine;
extern std::unique_ptr<StringList> WatchList;

// The price search and today's rows (TchkForm::CollectTodayRows).
extern platform::OsFolder StartDir;
extern std::string PriceFile1;
extern std::string PriceFile2;
extern std::unique_ptr<StringList> TodayRows;
extern std::string WorkDate;

// Dates.
extern double OneDay;
extern shared::DatePartsRecord DateParts;
extern std::int32_t NewestPriceDate;
extern std::int32_t NewestDayDate;

// Result files.
extern std::string DayFileName;
// The day record written whole beside its name, put in place only once the
// check result is there: a run that ends before leaves the day undone.
extern std::unique_ptr<platform::SafeTextWriter> DayFileDraft;
extern std::string CheckFileName;
extern std::uint8_t NoHit;
extern bool DayFileWritten;
extern bool CheckFileWritten;

// The end of the run.
extern std::string ExitState;
extern std::string ButtonState;
extern std::int32_t Countdown;
extern std::unique_ptr<StringList> RunLog;
extern std::string RunLogFileName;

// Back to the values at program start (for tests).
void ResetState();

} // namespace Utrelscan
