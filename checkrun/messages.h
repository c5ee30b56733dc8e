#pragma once
// Memo lines that more than one step of the check run writes.
#include <string>

namespace checkrun {

inline const std::string AbortedLine = "処理を中止します。";
inline const std::string NoPriceFileLine = "株価ファイルを発見出来ませんでした。";
inline const std::string NoDataForTodayLine = "株価ファイルから本日の持株データが得られませんでした。";

} // namespace checkrun
