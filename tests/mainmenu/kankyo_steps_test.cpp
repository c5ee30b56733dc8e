/*
 * Tests two groups of helpers. StepClamped and StepWrapped parse a decimal text, add a 16-bit step
 * and bring the sum back into the range from minimum to maximum, returning text. ApplyEnvLine
 * fills an EnvChoices one numbered line at a time, and EnvLines writes the choices back out as
 * lines. The stepping cases show that the sum is cut to 16 bits before it is clamped or wrapped,
 * and that text which is not a whole number raises platform::EConvertError. The line cases show
 * which lines keep their text byte for byte and which fall to another key when they do not match
 * exactly.
 */
#include "mainmenu/kankyo_steps.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

using kankyo::ApplyEnvLine;
using kankyo::EnvChoices;
using kankyo::EnvLines;

TEST(StepMessageTime, ClampsAndWrapsIn16Bits)
{
    // Worked example: "200" with step 10 in 1..60 gives 210, which clamps to 60. Wrapped, it loses
    // the range width of 60 once and gives 150. Likewise "59" plus 10 gives 69, which wraps to 9.
    struct Case {
        std::string text;
        std::int16_t step, minimum, maximum;
        std::string clamped, wrapped;
    } cases[] = {
        {"5", 1, 1, 60, "6", "6"},      {"60", 1, 1, 60, "60", "1"},
        {"59", 10, 1, 60, "60", "9"},   {"200", 10, 1, 60, "60", "150"}, // reduced once, no remainder
        {"-5", 1, -10, 10, "-4", "-4"}, {"-20", -1, -10, 10, "-10", "-10"},
        {"32767", 1, 1, 60, "1", "1"},                                 // the sum wraps to -32768
        {"32767", 10, 1, 60, "1", "1"}, {"65536", 1, 1, 60, "1", "1"}, // only the low 16 bits count
        {"007", 0, 1, 60, "7", "7"},                                   // no leading zeros
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kankyo::StepClamped(c.text, c.step, c.minimum, c.maximum), c.clamped) << c.text << " " << c.step;
        EXPECT_EQ(kankyo::StepWrapped(c.text, c.step, c.minimum, c.maximum), c.wrapped) << c.text << " " << c.step;
    }
}

TEST(StepMessageTime, TextThatIsNoWholeNumberRaisesTheConversionError)
{
    for (const std::string text : {"", "abc", "5.0", "1 0"}) {
        EXPECT_THROW(kankyo::StepClamped(text, 1, 1, 60), platform::EConvertError) << text;
        EXPECT_THROW(kankyo::StepWrapped(text, 10, 1, 60), platform::EConvertError) << text;
    }
}

namespace {
// Applies each line with its 1-based number, as a settings file is read from the top, so line n
// comes from index n - 1.
EnvChoices readLines(const std::vector<std::string>& lines)
{
    EnvChoices c;
    for (int n = 1; n <= static_cast<int>(lines.size()); ++n)
        ApplyEnvLine(c, n, lines[n - 1]);
    return c;
}
} // namespace

TEST(EnvLines, WrittenKeysReadBackAndNothingIsTrimmed)
{
    struct Case {
        std::vector<std::string> read;
        std::vector<std::string_view> written;
    } cases[] = {
        {{"kabukatu", " C:\\株価 ", "hyoji2", "nohyoji", "nomsg", "99", "nosakujyo", "jyoken", "editerset", "ed x"},
         {"kabukatu", " C:\\株価 ", "hyoji2", "nohyoji", "nomsg", "99", "nosakujyo", "jyoken", "editerset", "ed x"}},
        {{"kabboard", "", "nohyoji", "hyoji2", "msg", "abc", "sakujyo", "nojyoken", "kanrenzuke", ""},
         {"kabboard", "", "nohyoji", "hyoji2", "msg", "abc", "sakujyo", "nojyoken", "kanrenzuke", ""}},
        {{"kabboard ", "d", " hyoji1", "hyoji2 ", "msg ", "5", "sakujyo\n", "jyoken ", " kanrenzuke", "e"},
         {"kabukatu", "d", "nohyoji", "nohyoji", "nomsg", "5", "nosakujyo", "nojyoken", "editerset", "e"}},
    };
    // In the third case, keys with a stray blank or line break fall to the other choice, e.g.
    // "kabboard " is written back as "kabukatu". Free-text lines such as the second and tenth keep
    // their blanks untouched.
    for (const Case& c : cases) {
        const EnvChoices choices = readLines(c.read);
        EXPECT_EQ(EnvLines(choices), c.written) << c.read[0];
    }
}
