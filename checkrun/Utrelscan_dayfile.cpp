// The day record td<yymmdd>.txt.
#include "checkrun/Utrelscan.h"

#include "checkrun/dayrecord.h"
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
        AddMessage("株価ファイルから本日の持株データが得られませんでした。");
        AddMessage("処理を中止します。");
        return false;
    }

    const std::vector<std::string> lines =
        checkrun::DayRecordLines(WorkDate, WatchList ? *WatchList : noList, rows, SourceParams, SlotCount);
    // Whole or not at all: a run that fails or is killed while writing
    // leaves no partial file that a later run would take as done.
    auto file = std::make_unique<platform::SafeTextWriter>(DayFileName);
    for (const std::string& line : lines)
        file->writeLine(line);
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

std::string TchkForm::PadField(const std::string& text, const std::string& mode, std::uint8_t width)
{
    return checkrun::PadField(text, mode, width);
}
