// The price search and today's rows.
#include "checkrun/Utrelscan.h"

#include "checkrun/messages.h"
#include "checkrun/rows.h"
#include "checkrun/state.h"
#include "platform/application.h"
#include "platform/runtime.h"
#include "shared/fields.h"
#include "shared/pricefile.h"

#include <memory>
#include <string_view>
#include <utility>

using namespace Utrelscan;

std::string TchkForm::FindNewestPriceFile(const std::string& prefix, const std::string& ext)
{
    shared::TakeDateParts(DateParts);
    WorkDate = shared::TodayWorkDate(DateParts);
    for (int tried = 1;; ++tried) {
        const std::string name = shared::PriceFileName(prefix, WorkDate, ext);
        if (platform::fileExists(name)) {
            AddMessage("処理対象ファイル " + name);
            return name;
        }
        if (tried == shared::PriceSearchDays)
            return std::string();
        StepDateBack();
    }
}

bool TchkForm::CollectTodayRows()
{
    // The run's files are written here after the search: a failed return
    // raises the error rather than let them land in the price folder.
    StartDir = platform::currentFolder();
    const platform::ReturnToFolder back(StartDir);
    // When the price folder cannot be entered, the search looks where it is.
    platform::setCurrentDir(DataDir);

    PriceFile1 = FindNewestPriceFile(SourceParams.FilePrefix, SourceParams.FileExt);
    const std::string firstFileDate = WorkDate;
    if (PriceFile1.empty()) {
        AddMessage(checkrun::NoPriceFileLine);
        platform::app::processMessages();
    }
    if (SourceParams.FilePrefix2.empty()) {
        PriceFile2.clear();
    } else {
        PriceFile2 = FindNewestPriceFile(SourceParams.FilePrefix2, SourceParams.FileExt);
        if (PriceFile2.empty()) {
            AddMessage(checkrun::NoPriceFileLine);
            platform::app::processMessages();
            // The run's files are named after the file the rows come from,
            // not after the last date the failed search tried.
            if (!PriceFile1.empty())
                WorkDate = firstFileDate;
        }
    }
    if (PriceFile1.empty() && PriceFile2.empty()) {
        AddMessage(checkrun::AbortedLine);
        return false;
    }

    TodayRows = std::make_unique<StringList>();
    static const StringList noList;
    const StringList& watch = WatchList ? *WatchList : noList;
    for (int i = 0; i < SlotCount; ++i) {
        const std::string code = checkrun::SlotCode(checkrun::EntryAt(watch, i), SourceParams.FieldSep);
        TodayRows->push_back(
            checkrun::IsUnusedSlotCode(code)
                ? EmptySlotLine
                : FindPriceRow(PriceFile1, PriceFile2, code, SourceParams.FieldSep, SourceParams.CodeColumn));
    }
    return true;
}

std::string TchkForm::FindPriceRow(const std::string& file1, const std::string& file2, const std::string& code,
                                   const std::string& separator, std::uint8_t codeColumn)
{
    for (const std::string* file : {&file1, &file2}) {
        if (file->empty())
            continue;
        if (std::optional<std::string> row = checkrun::FirstMatchingRow(*file, code, separator, codeColumn)) {
            // A name may be as long as the row: the line is built once, in
            // place, and handed on.
            constexpr std::string_view gotPrice = "の株価を取得しました。";
            const std::string_view name = shared::FieldView(*row, separator, SourceParams.NameColumn);
            std::string line;
            line.reserve(name.size() + gotPrice.size());
            line.append(name).append(gotPrice);
            AddMessage(std::move(line));
            return std::move(*row);
        }
    }
    return std::string();
}
