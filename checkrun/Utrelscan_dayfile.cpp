// The day record td<yymmdd>.txt.
#include "checkrun/Utrelscan.h"

#include "checkrun/dayrecord.h"
#include "checkrun/messages.h"
#include "checkrun/state.h"
#include "platform/runtime.h"
#include "platform/textfile.h"

using namespace Utrelscan;

bool TchkForm::WriteDayFile()
{
    DayFileName = checkrun::DayFileNameFor(WorkDate);
    // Gone before the pre-check, so a failed run leaves no record of the date.
    if (platform::fileExists(DayFileName))
        platform::deleteFile(DayFileName);

    static const StringList noList;
    const StringList& rows = TodayRows ? *TodayRows : noList;
    if (!checkrun::DayPreCheckPasses(rows, EmptySlotLine, SlotCount)) {
        AddMessage(checkrun::NoDataForTodayLine);
        AddMessage(checkrun::AbortedLine);
        return false;
    }

    // Whole or not at all: a run that fails or is killed while writing
    // leaves no partial file that a later run would take as done.
    auto file = std::make_unique<platform::SafeTextWriter>(DayFileName);
    checkrun::DayRecordLines(checkrun::LinesTo(*file), WorkDate, WatchList ? *WatchList : noList, rows, SourceParams,
                             SlotCount);
    file->finish();
    DayFileDraft = std::move(file);
    return true;
}

void TchkForm::PlaceDayFile()
{
    if (!DayFileDraft)
        return;
    const std::unique_ptr<platform::SafeTextWriter> file = std::move(DayFileDraft);
    file->commit();
}
