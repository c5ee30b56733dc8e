#pragma once
// The system beep, through one replaceable function.
#include <functional>

namespace platform {

void messageBeep(unsigned type = 0);

// Tests record beeps; an empty handler restores the desktop's bell.
void setBeepHandler(std::function<void(unsigned)> handler);

} // namespace platform
