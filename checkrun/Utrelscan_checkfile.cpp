// The check result ck<yymmdd>.txt.
#include "checkrun/Utrelscan.h"

#include "checkrun/checkrules.h"
#include "checkrun/messages.h"
#include "checkrun/state.h"
#include "platform/runtime.h"
#include "platform/textfile.h"

using namespace Utrelscan;

bool TchkForm::WriteCheckFile()
{
    NoHit = 1;
    CheckFileName = checkrun::CheckFileNameFor(WorkDate);
    if (platform::fileExists(CheckFileName))
        platform::deleteFile(CheckFileName);

    static const StringList noList;
    const StringList& rows = TodayRows ? *TodayRows : noList;
    if (!checkrun::CheckPreCheckPasses(rows, SlotCount)) {
        AddMessage(checkrun::NoDataForTodayLine);
        AddMessage(checkrun::AbortedLine);
        return false;
    }

    // Whole or not at all: a run that fails or is killed while writing
    // leaves no partial file that a later run would take as done.
    platform::SafeTextWriter file(CheckFileName);
    const bool anyHit = checkrun::CheckResultLines(checkrun::LinesTo(file), WorkDate, WatchList ? *WatchList : noList,
                                                   rows, SourceParams, SlotCount);
    file.commit();
    NoHit = anyHit ? 0 : 1;
    return true;
}
