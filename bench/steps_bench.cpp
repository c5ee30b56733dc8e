// The rows, the day record and the check result of one run, on a board-source
// price file of 4,000 rows with 30 watched codes spread through it, beside
// the least that reading it once per watched slot can cost: the file read 30
// times whole with read(2) into one buffer and memchr for the line ends.
#include "checkrun/Utrelscan.h"
#include "checkrun/state.h"

#include "platform/runtime.h"
#include "shared/dateparts.h"
#include "shared/pricefile.h"
#include "shared/settings.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace Utrelscan;

namespace {

constexpr int Rows = 4000;
constexpr int Slots = 30;

fs::path workFolder;
std::string priceFile;

std::string code(int row)
{
    return std::to_string(1000 + row);
}

// Watched rows lie evenly through the file, the last one near its end.
int watchedRow(int slot)
{
    return 60 + slot * (Rows - 100) / Slots;
}

void makeFolder()
{
    workFolder = fs::temp_directory_path() / ("vantrel-bench-" + std::to_string(::getpid()));
    fs::create_directories(workFolder / "prices");
    fs::current_path(workFolder);

    shared::DatePartsRecord today;
    shared::TakeDateParts(today);
    priceFile = shared::PriceFileName("kb", shared::TodayWorkDate(today), ".dat");
    std::ofstream out(workFolder / "prices" / priceFile, std::ios::binary);
    for (int r = 0; r < Rows; ++r) {
        const int close = 300 + r % 700;
        out << "20" << r % 100 << ",1,T," << r << ",0,0," << code(r) << ",\"銘柄" << code(r) << "\"," << close - 5
            << ',' << close + 10 << ',' << close - 10 << ',' << close << ",+" << r % 30 << ',' << 100 + r % 900
            << "\r\n";
    }
}

void loadRun()
{
    ResetState();
    SourceParams = shared::BoardSourceParams();
    DataDir = (workFolder / "prices").string();
    SlotCount = shared::SlotCount;
    EmptySlotLine = shared::EmptySlotLine;
    WatchList = std::make_unique<StringList>();
    for (int s = 0; s < Slots; ++s) {
        // Every third slot hits its upper price, every fifth its lower volume.
        const std::string upper = s % 3 == 0 ? "100" : "99999";
        const std::string lowerVolume = s % 5 == 0 ? "5000" : "1";
        WatchList->push_back(code(watchedRow(s)) + ",名," + upper + ",1,,,,50,-50,99999," + lowerVolume +
                             ",kingaku,last");
    }
    RunLog = std::make_unique<StringList>();
}

void BM_RunSteps(benchmark::State& state)
{
    TchkForm form;
    loadRun();
    for (auto _ : state) {
        const bool ok = form.CollectTodayRows() && form.WriteDayFile() && form.WriteCheckFile();
        form.PlaceDayFile();
        if (!ok)
            state.SkipWithError("a step failed");
        // The hidden memo keeps its lines aside without laying them out, as
        // in a quiet run; only the log is emptied between runs.
        state.PauseTiming();
        RunLog->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RunSteps)->Unit(benchmark::kMillisecond);

void BM_ReadFileThirtyTimes(benchmark::State& state)
{
    const std::string name = (workFolder / "prices" / priceFile).string();
    std::vector<char> buffer(fs::file_size(name));
    for (auto _ : state) {
        std::size_t lines = 0;
        for (int s = 0; s < Slots; ++s) {
            const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                state.SkipWithError("cannot open the price file");
                return;
            }
            ssize_t n;
            while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) {
                const char* p = buffer.data();
                const char* end = p + n;
                while (const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(end - p))) {
                    p = static_cast<const char*>(cr) + 1;
                    ++lines;
                }
            }
            ::close(fd);
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ReadFileThirtyTimes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    makeFolder();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ResetState();
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(workFolder);
    return 0;
}
