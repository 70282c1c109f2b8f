/*
 * Times saving, loading, opening and re-saving logs in the wzdx format, on a million synthetic
 * trend records or a log of short transients. The instrument type given to FillLog picks the path:
 * with AnalyserQ56 the cases require the reopened log to delegate to its file, while the default
 * type is used for plain saving and loading. The cases write to the single path BenchFile gives
 * the process and remove it when their loop is done, so they rely on running one after another,
 * each preparing its own file.
 */
#include "logfile/WzdWriter.h"
#include "logfile/WzdxFile.h"
#include "model/Records.h"

#include "bench/SyntheticRecords.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

namespace {

constexpr std::uint32_t wzdxLogSize = 1'000'000;

// The type goes into the configuration before the records are added, and SaveWzdx later finds it
// there.
void FillLog(LogDocument& log, Instrument instrumentType = Instrument::Recorder6250)
{
    log.Config.instrumentType = instrumentType;
    for (std::uint32_t i = 0; i < wzdxLogSize; ++i) {
        // Times are in days, so record i lies i seconds after day 45000 and the last one about
        // 11.57 days after it. The divisor is floating point: in whole numbers the first 86400
        // records would share one time.
        auto* record = bench::TrendRecord(45000 + i / 86400.0, i);
        log.Records.Add(RecordPtr(record));
    }
}

// The process number keeps two runs at the same time from writing over each other. Within a
// process every call gives the same path.
std::filesystem::path BenchFile()
{
    return std::filesystem::temp_directory_path() /
        ("wzdx-bench-" + std::to_string(::getpid()) + ".wzdx");
}

// The log ends with this function, so a caller holds only the file and its records have to come
// from there.
std::filesystem::path SavedAnalyserLog()
{
    const auto path = BenchFile();
    LogDocument log;
    FillLog(log, Instrument::AnalyserQ56);
    SaveWzdx(log, path);
    return path;
}

void BM_SaveMillionRecordsAsWzdx(benchmark::State& state)
{
    LogDocument log;
    FillLog(log);
    const auto path = BenchFile();
    for (auto _ : state) {
        if (!SaveWzdx(log, path))
            state.SkipWithError("save failed");
    }
    // Each save goes to the same path, so this is the size of one log spread over its records,
    // with whatever the file holds besides them included.
    state.counters["disk_bytes_per_record"] =
        static_cast<double>(std::filesystem::file_size(path)) / wzdxLogSize;
    state.SetItemsProcessed(state.iterations() * wzdxLogSize);
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveMillionRecordsAsWzdx)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadMillionRecordsFromWzdx(benchmark::State& state)
{
    const auto path = BenchFile();
    {
        // The block frees the source log before the timed loop, so its million records do not
        // occupy memory during the loads.
        LogDocument log;
        FillLog(log);
        SaveWzdx(log, path);
    }
    for (auto _ : state) {
        auto log = std::make_unique<LogDocument>();
        // The count is checked too: a load that succeeded with fewer records would otherwise pass
        // for a fast one.
        if (!LoadWzdx(*log, path) || log->Records.Count() != wzdxLogSize)
            state.SkipWithError("load failed");
        state.PauseTiming(); // freeing the records is not loading
        log.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * wzdxLogSize);
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadMillionRecordsFromWzdx)->Unit(benchmark::kMillisecond)->UseRealTime();

// An analyser log stays in its file: opening it reads each record once to index it.
void BM_OpenMillionRecordAnalyserLog(benchmark::State& state)
{
    const auto path = SavedAnalyserLog();
    for (auto _ : state) {
        LogDocument log;
        // Without the delegation check a load that took the records into memory would be timed
        // under this case's name.
        if (!LoadWzdx(log, path) || !log.Records.IsDelegating())
            state.SkipWithError("load failed");
        // Fetching record 500,000 adds one access in the middle of the file to the timed work, and
        // DoNotOptimize keeps the compiler from dropping it. The log is also destroyed inside the
        // timed part, unlike in the load case.
        benchmark::DoNotOptimize(log.Records.Get(wzdxLogSize / 2)->time);
    }
    state.SetItemsProcessed(state.iterations() * wzdxLogSize);
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenMillionRecordAnalyserLog)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Save as" over the file a reopened analyser log reads from: every record is fetched from the
// old file while the new one is written beside it.
void BM_SaveReopenedAnalyserLogOverItsFile(benchmark::State& state)
{
    const auto path = SavedAnalyserLog();
    for (auto _ : state) {
        // Only the save is timed. Each round opens the file the previous round wrote, so the log
        // reads from the very path it is then saved to.
        state.PauseTiming();
        auto log = std::make_unique<LogDocument>();
        if (!LoadWzdx(*log, path) || !log->Records.IsDelegating())
            state.SkipWithError("load failed");
        state.ResumeTiming();
        if (!SaveWzdx(*log, path))
            state.SkipWithError("save failed");
        state.PauseTiming();
        log.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * wzdxLogSize);
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveReopenedAnalyserLogOverItsFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The logger log of short transients saved as wzdx, with the size of the same log as wzd beside
// it: a transient is to take about the room it takes in a wzd.
void BM_SaveTransientLogAsWzdx(benchmark::State& state)
{
    LogDocument log;
    bench::FillTransientLog(log, bench::TransientCount());
    const auto path = BenchFile();
    auto wzd = path;
    wzd.replace_extension(".wzd");
    // Saved once, ahead of the loop: the wzd serves for its size alone and its time is not
    // measured.
    if (!logfile::SaveWzdFile(wzd, log)) {
        state.SkipWithError("wzd save failed");
        return;
    }
    for (auto _ : state) {
        if (!SaveWzdx(log, path))
            state.SkipWithError("save failed");
    }
    const auto wzdBytes = static_cast<double>(std::filesystem::file_size(wzd));
    const auto wzdxBytes = static_cast<double>(std::filesystem::file_size(path));
    state.counters["wzd_MB"] = wzdBytes / 1e6;
    state.counters["wzdx_MB"] = wzdxBytes / 1e6;
    // At 1 both files take the same room; 1.1 means the wzdx is a tenth larger.
    state.counters["wzdx_per_wzd"] = wzdxBytes / wzdBytes;
    std::filesystem::remove(path);
    std::filesystem::remove(wzd);
}
BENCHMARK(BM_SaveTransientLogAsWzdx)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
