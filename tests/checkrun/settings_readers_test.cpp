// Reading kankyof.dat and kansidtf.dat into the run state.
#include "run_fixture.h"

#include "platform/errors.h"
#include "shared/pricefile.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>

using namespace spine_test;
using testing_support::crlf;
using testing_support::writeBytes;

namespace {

// Open descriptors of the process that point at the file.
int openHandles(const std::string& name)
{
    // Counts descriptors whose target equals the file's canonical path, so 0 shows the reader
    // closed the file after reading.
    const std::vector<std::filesystem::path> open = testing_support::openDescriptorTargets();
    return static_cast<int>(std::count(open.begin(), open.end(), std::filesystem::canonical(name)));
}

// The order is source key, data folder, day mode, check mode, message mode, message time, delete
// mode, condition mode, editor mode and editor path, matching the state compared in
// StoresLinesAndSourceParams.
const std::vector<std::string> TenLines = {"kabboard", "/data/株価", "hyoji1", "hyoji2",    "msg",
                                           "5",        "sakujyo",    "jyoken", "editerset", "/usr/bin/メモ帳"};

// board picks BoardSourceParams as the expected source, and false picks NiftySourceParams.
struct EnvCase {
    const char* name;
    std::string bytes;
    bool board; // else the Nifty source
    int msgTime;
    std::vector<std::string> lines2to10; // as stored, MsgTime's line left out
};

// line is 1-based. Nesting two calls changes two lines of the same copy.
std::vector<std::string> withLine(int line, const std::string& value, std::vector<std::string> lines = TenLines)
{
    lines[static_cast<std::size_t>(line - 1)] = value;
    return lines;
}

std::vector<std::string> stored(const std::vector<std::string>& ten)
{
    std::vector<std::string> out(ten.begin() + 1, ten.end());
    out.erase(out.begin() + 4);
    return out;
}

const EnvCase envCases[] = {
    {"AllTenLines", crlf(TenLines), true, 5, stored(TenLines)},
    {"CapitalisedSourceIsNifty", crlf(withLine(1, "Kabboard")), false, 5, stored(TenLines)},
    {"TrailingBlankIsNifty", crlf(withLine(1, "kabboard ")), false, 5, stored(TenLines)},
    {"KeysAreKeptAsWritten", crlf(withLine(5, "MSG", withLine(3, "HYOJI1"))), true, 5,
     stored(withLine(5, "MSG", withLine(3, "HYOJI1")))},
    {"LowEightBitsOf300", crlf(withLine(6, "300")), true, 44, stored(TenLines)},
    // The eighth bit counts: 200 stays 200, and 456 (0x1C8) keeps 0xC8.
    {"LowEightBitsOf200", crlf(withLine(6, "200")), true, 200, stored(TenLines)},
    {"LowEightBitsOf456", crlf(withLine(6, "456")), true, 200, stored(TenLines)},
    {"LowEightBitsOfMinusOne", crlf(withLine(6, "-1")), true, 255, stored(TenLines)},
    {"BlanksAroundTheNumber", crlf(withLine(6, " 60 ")), true, 60, stored(TenLines)},
    {"EleventhLineIgnored", crlf(TenLines) + "extra\r\n", true, 5, stored(TenLines)},
    {"ShortFileReadsEmpty",
     crlf({"kabukatu", "/data", "hyoji1", "hyoji1", "msg", "7"}),
     false,
     7,
     {"/data", "hyoji1", "hyoji1", "msg", "", "", "", ""}},
    {"NoLineEndAtTheEnd",
     "kabboard\r\n/d\r\nhyoji1\r\nhyoji1\r\nnomsg\r\n9",
     true,
     9,
     {"/d", "hyoji1", "hyoji1", "nomsg", "", "", "", ""}},
    {"CtrlZEndsTheText",
     "kabboard\r\n/d\r\nhyoji1\r\nhyoji1\r\nmsg\r\n3\r\nsakujyo\x1a\r\njyoken\r\n",
     true,
     3,
     {"/d", "hyoji1", "hyoji1", "msg", "sakujyo", "", "", ""}},
};

// Failures name the case, not its bytes.
void PrintTo(const EnvCase& c, std::ostream* os)
{
    *os << c.name;
}

class EnvReading : public RunTest, public ::testing::WithParamInterface<EnvCase> {};

TEST_P(EnvReading, StoresLinesAndSourceParameters)
{
    const EnvCase& c = GetParam();
    writeBytes("kankyof.dat", c.bytes);
    // LoadEnvSettings returns true whenever the file exists.
    ASSERT_TRUE(form->LoadEnvSettings());

    // The source parameters are compared field by field. Both sources are expected to use "," as
    // the field separator.
    const shared::PriceFileParams expected = c.board ? shared::BoardSourceParams() : shared::NiftySourceParams();
    const shared::PriceFileParams& got = Utrelscan::SourceParams;
    EXPECT_EQ(got.FilePrefix, expected.FilePrefix);
    EXPECT_EQ(got.FilePrefix2, expected.FilePrefix2);
    EXPECT_EQ(got.FileExt, expected.FileExt);
    EXPECT_EQ(got.CodeColumn, expected.CodeColumn);
    EXPECT_EQ(got.NameColumn, expected.NameColumn);
    EXPECT_EQ(got.VolumeColumn, expected.VolumeColumn);
    EXPECT_EQ(got.FieldSep, ",");
    EXPECT_EQ(Utrelscan::MsgTime, c.msgTime);
    using namespace Utrelscan;
    EXPECT_EQ((std::vector<std::string>{DataDir, DayDisplayMode, CheckDisplayMode, MessageMode, DeleteMode,
                                        ConditionMode, EditorMode, EditorPath}),
              c.lines2to10);
    EXPECT_EQ(openHandles("kankyof.dat"), 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, EnvReading, ::testing::ValuesIn(envCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A missing file returns false and leaves earlier values alone. The source parameters stay as
// ResetState left them, with an empty prefix and separator.
TEST_F(RunTest, MissingSettingsFileChangesNothing)
{
    Utrelscan::DataDir = "before";
    Utrelscan::MsgTime = 9;
    EXPECT_FALSE(form->LoadEnvSettings());
    EXPECT_EQ(Utrelscan::DataDir, "before");
    EXPECT_EQ(Utrelscan::MsgTime, 9);
    EXPECT_EQ(Utrelscan::SourceParams.FilePrefix, "");
    EXPECT_EQ(Utrelscan::SourceParams.FieldSep, ""); // no separator before a source is chosen
}

// A message time that is not an integer throws EConvertError naming the text. The file must be
// closed even on this path.
TEST_F(RunTest, MessageTimeThatIsNoNumberFailsAfterClosingTheFile)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"letters", crlf(withLine(6, "5s")), "'5s' は整数ではありません"},
        {"empty file", "", "'' は整数ではありません"},
        // A lone LF does not end a line: everything is line 1.
        {"lone LF", "kabboard\n/d\nhyoji1\nhyoji1\nmsg\n5\n", "'' は整数ではありません"},
    };
    for (const Case& c : cases) {
        // State is reset on each pass, so the final SourceParams check sees only the lone-LF
        // file's source choice.
        Utrelscan::ResetState();
        writeBytes("kankyof.dat", c.bytes);
        try {
            form->LoadEnvSettings();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const platform::EConvertError& e) {
            EXPECT_EQ(e.message(), c.message) << c.name;
        }
        EXPECT_EQ(openHandles("kankyof.dat"), 0) << c.name;
    }
    // The lone-LF file chose its source from the whole text as line 1.
    EXPECT_EQ(Utrelscan::SourceParams.FilePrefix, "W");
}

struct WatchCase {
    const char* name;
    std::optional<std::string> bytes; // none: no file
    std::vector<std::string> head;    // the lines read, before the filling
};

// Builds distinct entries 1001,名1 and so on, one per slot.
std::vector<std::string> numbered(int count)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back(std::to_string(1000 + i) + ",名" + std::to_string(i) + ",,,,,,,,,,kingaku,last");
    return lines;
}

// Thirty-one lines keep the first 30. An empty line inside the file stays as its own slot. A lone
// CR or LF ends a line, and a last line with no line end is still read.
const WatchCase watchCases[] = {
    {"Missing", std::nullopt, {}},
    {"Empty", "", {}},
    {"ThirtyOneLinesLoseTheLast", crlf(numbered(31)), numbered(30)},
    {"ThreeLines", crlf(numbered(3)), numbered(3)},
    {"EmptyLineInside",
     "1301,a,,,,,,,,,,kingaku,last\r\n\r\n7203,b,,,,,,,,,,wariai,highlow\n",
     {"1301,a,,,,,,,,,,kingaku,last", "", "7203,b,,,,,,,,,,wariai,highlow"}},
    {"LoneCrAndLastLineWithoutEnd", "1301,a\r7203,b", {"1301,a", "7203,b"}},
};

void PrintTo(const WatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class WatchReading : public RunTest, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(WatchReading, AlwaysGivesThirtySlots)
{
    const WatchCase& c = GetParam();
    if (c.bytes)
        writeBytes("kansidtf.dat", *c.bytes);

    // The list is cut or filled to 30 slots with EmptySlotLine, and a missing kansidtf.dat is not
    // created.
    form->LoadWatchEntries();

    std::vector<std::string> expected = c.head;
    expected.resize(30, "0000,,,,,,,,last");
    ASSERT_TRUE(Utrelscan::WatchList);
    EXPECT_EQ(*Utrelscan::WatchList, expected);
    EXPECT_EQ(Utrelscan::SlotCount, 30);
    EXPECT_EQ(Utrelscan::EmptySlotLine, "0000,,,,,,,,last");
    EXPECT_EQ(testing_support::exists("kansidtf.dat"), c.bytes.has_value()) << "a missing list is not created";
}

INSTANTIATE_TEST_SUITE_P(Settings, WatchReading, ::testing::ValuesIn(watchCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The ten lines are read and nothing after them, however long the file.
TEST_F(RunTest, SettingsFileReadsNoFurtherThanItsTenLines)
{
    // Sixteen MiB of bare LFs follow the ten CRLF lines. A lone LF does not end a line, so they
    // would all join an eleventh line that is never read.
    writeBytes("kankyof.dat", crlf(TenLines) + std::string(16 << 20, '\n'));
    const long long before = testing_support::bytesReadSoFar();
    if (before < 0)
        GTEST_SKIP() << "no /proc/self/io";
    ASSERT_TRUE(form->LoadEnvSettings());
    EXPECT_LT(testing_support::bytesReadSoFar() - before, 1 << 20);
    EXPECT_EQ(Utrelscan::EditorPath, TenLines[9]);
}

} // namespace
