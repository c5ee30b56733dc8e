/*
 * Steps the message time as a 16-bit signed number and then clamps or wraps it, and maps the ten
 * lines of kankyof.dat to and from EnvChoices through the shared keys: ApplyEnvLine takes one line
 * at a time, and EnvLines gives all ten back in file order.
 */
#include "mainmenu/kankyo_steps.h"

#include "platform/runtime.h"
#include "shared/settings.h"

#include <utility>

namespace kankyo {

namespace {

// The message time is a 16-bit signed number while it is stepped.
std::int16_t to16(long long value)
{
    // Keeps the low 16 bits and reads them as signed, so 32767 + 1 becomes -32768 instead of
    // overflowing.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

std::int16_t sum16(const std::string& text, std::int16_t step)
{
    // The sum is made in long long and only then cut to 16 bits; strToInt throws when the text is
    // no whole number.
    return to16(static_cast<long long>(platform::strToInt(text)) + step);
}

} // namespace

std::string StepClamped(const std::string& text, std::int16_t step, std::int16_t minimum, std::int16_t maximum)
{
    // Example: StepClamped("10", 1, 1, 10) sums to 11, which is held at the maximum, giving "10".
    std::int16_t value = sum16(text, step);
    if (value > maximum)
        value = maximum;
    if (value < minimum)
        value = minimum;
    return std::to_string(value);
}

std::string StepWrapped(const std::string& text, std::int16_t step, std::int16_t minimum, std::int16_t maximum)
{
    std::int16_t value = sum16(text, step);
    // Example: StepWrapped("10", 1, 1, 10) sums to 11, and 11 - 10 gives "1". StepWrapped("1", -1,
    // 1, 10) sums to 0, which is raised to "1" and not wrapped to 10.
    if (value > maximum)
        value = to16(static_cast<long long>(value) - maximum);
    if (value < minimum)
        value = minimum;
    return std::to_string(value);
}

void ApplyEnvLine(EnvChoices& choices, int number, std::string line)
{
    namespace k = shared::keys;
    // Numbers outside 1 to 10 change nothing.
    switch (number) {
    case 1: choices.boardSource = line == k::kabboard; break;
    case 2: choices.dataDir = std::move(line); break;
    case 3: choices.dayDisplay = shared::DisplayModeFromKey(line); break;
    case 4: choices.checkDisplay = shared::DisplayModeFromKey(line); break;
    case 5: choices.showMessages = line == k::msg; break;
    case 6: choices.msgTime = std::move(line); break;
    case 7: choices.deleteOld = line == k::sakujyo; break;
    case 8: choices.newFilesOnly = line == k::jyoken; break;
    case 9: choices.byAssociation = line == k::kanrenzuke; break;
    case 10: choices.editorPath = std::move(line); break;
    default: break;
    }
}

// Entry i is the line that ApplyEnvLine numbers i + 1.
std::vector<std::string_view> EnvLines(const EnvChoices& c)
{
    namespace k = shared::keys;
    return {
        c.boardSource ? k::kabboard : k::kabukatu,
        c.dataDir,
        shared::DisplayModeKey(c.dayDisplay),
        shared::DisplayModeKey(c.checkDisplay),
        c.showMessages ? k::msg : k::nomsg,
        c.msgTime,
        c.deleteOld ? k::sakujyo : k::nosakujyo,
        c.newFilesOnly ? k::jyoken : k::nojyoken,
        c.byAssociation ? k::kanrenzuke : k::editerset,
        c.editorPath,
    };
}

} // namespace kankyo
