#pragma once
// The settings dialog's computations: stepping the message time, and the ten
// lines of kankyof.dat as the dialog's controls show and write them.
#include "platform/sharedtext.h"
#include "shared/settings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kankyo {

// The whole number in text plus step, held within minimum and maximum. Number
// and step are summed as 16-bit signed numbers. Throws EConvertError when the
// text is no whole number.
std::string StepClamped(const std::string& text, std::int16_t step, std::int16_t minimum, std::int16_t maximum);

// The whole number in text plus step, less maximum once when it exceeds
// maximum (no remainder), raised to minimum when below it. 16-bit signed.
std::string StepWrapped(const std::string& text, std::int16_t step, std::int16_t minimum, std::int16_t maximum);

// Which radio of a display-mode group is selected.
using Display = shared::DisplayMode;

// What the dialog's controls hold, one member per line of kankyof.dat. The
// initial values are the dialog's defaults. The texts are shared with the
// edits that show them.
struct EnvChoices {
    bool boardSource = true;                                      // line 1
    platform::SharedText dataDir = "A:\\株価データ";              // line 2
    Display dayDisplay = Display::Always;                         // line 3
    Display checkDisplay = Display::Always;                       // line 4
    bool showMessages = true;                                     // line 5
    platform::SharedText msgTime = "5";                           // line 6
    bool deleteOld = true;                                        // line 7
    bool newFilesOnly = false;                                    // line 8
    bool byAssociation = true;                                    // line 9
    platform::SharedText editorPath = "A:\\Windows\\Notepad.exe"; // line 10

    bool operator==(const EnvChoices&) const = default;
};

// Applies line number (1 to 10) of the file as read; a text line is taken
// over, not copied. Keys are compared exactly; any other text selects the
// last choice of its line.
void ApplyEnvLine(EnvChoices& choices, int number, std::string line);

// The ten lines that a close writes, in file order: views into choices and
// the keys, valid while choices is.
std::vector<std::string_view> EnvLines(const EnvChoices& choices);

} // namespace kankyo
