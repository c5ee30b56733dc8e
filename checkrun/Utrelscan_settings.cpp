// Reading the two settings files and the date steps of the check run.
#include "checkrun/Utrelscan.h"
#include "checkrun/state.h"

#include "platform/runtime.h"
#include "platform/textfile.h"
#include "shared/dateparts.h"
#include "shared/pricefile.h"
#include "shared/settings.h"

#include <cstdlib>

using namespace Utrelscan;

namespace {
// Today and the 29 days before, for the new-files-only condition.
constexpr int NewestFileSearchDays = 30;
} // namespace

void TchkForm::InitOneDay()
{
    OneDay = 1.0;
}

void TchkForm::StepDateBack()
{
    WorkDate = shared::PreviousCalendarDay(WorkDate);
}

bool TchkForm::LoadEnvSettings()
{
    if (!platform::fileExists(shared::EnvFileName))
        return false;

    // The reader closes the file on every way out, a failed conversion included.
    platform::TextReader file(shared::EnvFileName);
    SourceParams = shared::ParamsForSource(file.readLine());
    DataDir = file.readLine();
    DayDisplayMode = file.readLine();
    CheckDisplayMode = file.readLine();
    MessageMode = file.readLine();
    MsgTime = static_cast<std::uint8_t>(platform::strToInt(file.readLine()) & 0xFF);
    DeleteMode = file.readLine();
    ConditionMode = file.readLine();
    EditorMode = file.readLine();
    EditorPath = file.readLine();
    file.close();
    return true;
}

void TchkForm::LoadWatchEntries()
{
    SlotCount = static_cast<std::int16_t>(shared::SlotCount);
    EmptySlotLine = shared::EmptySlotLine;
    WatchList = std::make_unique<StringList>();
    *WatchList = shared::LoadWatchList(shared::WatchFileName, EmptySlotLine);
}

std::int32_t TchkForm::FindNewestFileDate(const std::string& folder, const std::string& prefix, const std::string& ext)
{
    shared::TakeDateParts(DateParts);
    WorkDate = shared::TodayWorkDate(DateParts);
    // A folder named by a settings line of any length: one too long to be a
    // path holds no file, and its name is not copied for each date.
    const bool noFolder = platform::beyondPathLimit(folder);
    for (int i = 0; i < NewestFileSearchDays; ++i) {
        if (i > 0)
            StepDateBack();
        if (noFolder)
            continue;
        std::string name = shared::PriceFileName(prefix, WorkDate, ext);
        if (!folder.empty())
            name = folder + "/" + name;
        if (platform::fileExists(name))
            return static_cast<std::int32_t>(std::strtol(WorkDate.c_str(), nullptr, 10));
    }
    return 0;
}
