#pragma once
// Stepping a time text of the display window by whole minutes.
#include <cstdint>
#include <string>

namespace displaysettings {

// Converts the text to a time of day (hour, optional minute and second), moves
// it by the minutes within the day and gives "hh:mm". A text that is no time
// raises EConvertError "'%s' は時刻ではありません". The sum is kept in 16 bits
// and corrected once each way, which covers the steps -1, +1 and +60.
std::string stepTime(const std::string& time, std::int16_t minutes);

} // namespace displaysettings
