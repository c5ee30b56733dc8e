// The check result ck<yymmdd>.txt.
#include "checkrun/Utrelscan.h"

#include "checkrun/checkrules.h"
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
        AddMessage("株価ファイルから本日の持株データが得られませんでした。");
        AddMessage("処理を中止します。");
        return false;
    }

    const checkrun::CheckResult result =
        checkrun::CheckResultLines(WorkDate, WatchList ? *WatchList : noList, rows, SourceParams, SlotCount);
    // Whole or not at all: a run that fails or is killed while writing
    // leaves no partial file that a later run would take as done.
    platform::SafeTextWriter file(CheckFileName);
    for (const std::string& line : result.lines)
        file.writeLine(line);
    file.commit();
    NoHit = result.anyHit ? 0 : 1;
    return true;
}
