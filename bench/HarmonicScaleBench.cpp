// Converting the harmonics of a million-record analyser log between scales: one pass whatever
// the log holds, also when it has no fundamental records to refer to.
#include "PeakMemory.h"
#include "logfile/WzdxFile.h"
#include "logview/HarmonicScale.h"
#include "model/LogDocument.h"
#include "model/MedidaRecords.h"
#include "model/RecordOperations.h"
#include "model/VHarm.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr std::uint32_t kHarmonicRecords = 1'000'000;

// Every tenth record voltage or current harmonics (100,000 in all), the others RMS and, when
// asked, fundamental records.
void FillHarmonicLog(qz::vector& list, bool withFundamental)
{
    for (std::uint32_t i = 0; i < kHarmonicRecords; ++i) {
        const std::uint32_t k = i % 10;
        std::uint8_t tag = k == 9 ? (i % 20 == 9 ? VHarm::KindTag : AHarm::KindTag)
            : k % 2 == 0          ? Medida::KindTag
            : withFundamental     ? MedidaFund::KindTag
                                  : RMSCurrent::KindTag;
        auto record = MakeRecord(tag);
        record->time = 45000 + i / 86400.0;
        if (tag == VHarm::KindTag || tag == AHarm::KindTag) {
            auto& h = static_cast<VHarm&>(*record);
            h.channelMask = 0x07;
            for (int c = 0; c < 3; ++c) {
                h.orders[std::size_t(c)].resize(VHarm::OrderCount);
                for (int o = 0; o < VHarm::OrderCount; ++o)
                    h.orders[std::size_t(c)][std::size_t(o)].average.magnitude = 1.0f + float(o);
            }
        } else {
            auto& m = static_cast<Medida&>(*record);
            m.channelMask = 0x77;
            m.sizeArrays(6);
            for (int c = 0; c < 6; ++c)
                m.maxValues[c] = m.avgValues[c] = m.minValues[c] = 100.0f + float(c);
        }
        list.Add(std::move(record));
    }
}

std::unique_ptr<qz::vector> HarmonicLog(bool withFundamental)
{
    auto list = std::make_unique<qz::vector>();
    FillHarmonicLog(*list, withFundamental);
    return list;
}

void BM_HarmonicScaleConversion(benchmark::State& state)
{
    const bool withFundamental = state.range(0) != 0;
    auto list = HarmonicLog(withFundamental);
    int from = harmonics::PercentOfFundamental;
    for (auto _ : state) {
        const int to = from == harmonics::PercentOfFundamental ? harmonics::Rms
                                                               : harmonics::PercentOfFundamental;
        benchmark::DoNotOptimize(harmonics::ConvertHarmonicScale(*list, from, to, 0));
        from = to;
    }
    state.SetItemsProcessed(state.iterations() * kHarmonicRecords);
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_HarmonicScaleConversion)
    ->ArgName("fundamental")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The same log of a Q56 analyser written as wzdx by a child process, so that the peak memory
// of this one counts the reopened log and its conversions only.
bool WriteAnalyserLog(const std::filesystem::path& path, bool withFundamental)
{
    const pid_t child = fork();
    if (child == 0) {
        LogDocument log;
        log.Config.instrumentType = Instrument::AnalyserQ56;
        FillHarmonicLog(log.Records, withFundamental);
        _exit(SaveWzdx(log, path) ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
        WEXITSTATUS(status) == 0;
}

// Reopened from wzdx, the records live in the store: the first conversion reads them from the
// file, the second finds them fetched. Run each argument in a process of its own
// (--benchmark_filter) for a clean peak.
void BM_HarmonicScaleReopenedFromWzdx(benchmark::State& state)
{
    const bool withFundamental = state.range(0) != 0;
    const auto path = std::filesystem::temp_directory_path() /
        ("harmonic-bench-" + std::to_string(getpid()) + ".wzdx");
    if (!WriteAnalyserLog(path, withFundamental)) {
        state.SkipWithError("writing the log failed");
        return;
    }
    // Wall and processor time: the store's reads wait on the file as well.
    struct Stamp {
        std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
        std::clock_t cpu = std::clock();
    };
    const auto wallMs = [](const Stamp& a, const Stamp& b) {
        return std::chrono::duration<double, std::milli>(b.wall - a.wall).count();
    };
    const auto cpuMs = [](const Stamp& a, const Stamp& b) {
        return 1000.0 * double(b.cpu - a.cpu) / CLOCKS_PER_SEC;
    };
    for (auto _ : state) {
        LogDocument log;
        const Stamp opened;
        if (!LoadWzdx(log, path) || !log.Records.IsDelegating()) {
            state.SkipWithError("reopening the log failed");
            break;
        }
        const Stamp first;
        const int converted = harmonics::ConvertHarmonicScale(
            log.Records, harmonics::PercentOfFundamental, harmonics::Rms, 0);
        const Stamp second;
        harmonics::ConvertHarmonicScale(
            log.Records, harmonics::Rms, harmonics::PercentOfFundamental, 0);
        const Stamp done;
        state.counters["open_ms"] = wallMs(opened, first);
        state.counters["first_ms"] = wallMs(first, second);
        state.counters["first_cpu_ms"] = cpuMs(first, second);
        state.counters["second_ms"] = wallMs(second, done);
        state.counters["second_cpu_ms"] = cpuMs(second, done);
        state.counters["converted"] = converted;
    }
    state.counters["peak_MiB"] = peakMiB();
    std::filesystem::remove(path);
}
BENCHMARK(BM_HarmonicScaleReopenedFromWzdx)
    ->ArgName("fundamental")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
