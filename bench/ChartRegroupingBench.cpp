// Thinning a million active-power records (channels 0-3, one a second, 11.6 days) for the
// Power page, beside the plain extract of the same channel, and the 15-minute increments of a
// counter recorded each minute.
#include "charts/MinAvgMax.h"
#include "charts/Regrouping.h"
#include "model/Records.h"

#include <benchmark/benchmark.h>

#include <span>
#include <vector>

namespace {

constexpr std::size_t kRecords = 1'000'000;
constexpr double kStart = 45000.0;
constexpr double kSecond = 1.0 / 86400.0;

// Contiguous, as the cache hands records to the builders.
struct PowerLog {
    std::vector<Medida> power; // one a second
    std::vector<Medida> counter; // one a minute
};

Medida record(std::uint8_t tag, double time, float value)
{
    Medida r;
    r.kindTag = tag;
    r.time = time;
    r.channelMask = 0x0F;
    r.sizeArrays(4);
    for (std::size_t c = 0; c < 4; ++c) {
        r.maxValues[c] = value + 2;
        r.avgValues[c] = value;
        r.minValues[c] = value - 2;
    }
    return r;
}

const PowerLog& powerLog()
{
    static const PowerLog log = [] {
        PowerLog l;
        l.power.reserve(kRecords);
        l.counter.reserve(kRecords / 60 + 1);
        for (std::size_t i = 0; i < kRecords; ++i) {
            const double t = kStart + double(i) * kSecond;
            l.power.push_back(record(87, t, 5000.0f + float(i % 86400) / 100.0f));
            if (i % 60 == 0)
                l.counter.push_back(record(119, t, float(i)));
        }
        return l;
    }();
    return log;
}

const std::int32_t kExponents[8] = { 3, 3, 3, 3 };

void BM_ExtraerCanal(benchmark::State& state)
{
    const PowerLog& log = powerLog();
    const double end = kStart + double(kRecords) * kSecond;
    for (auto _ : state)
        benchmark::DoNotOptimize(charts::ExtraerCanal(log.power, 87, 2, kExponents, kStart, end));
    state.SetItemsProcessed(state.iterations() * std::int64_t(kRecords));
}
BENCHMARK(BM_ExtraerCanal)->Unit(benchmark::kMillisecond);

// Argument: the window in seconds from the log's start (0: the whole log).
void BM_AgruparNivel(benchmark::State& state)
{
    const PowerLog& log = powerLog();
    const double span = state.range(0) ? double(state.range(0)) : double(kRecords);
    const double end = kStart + span * kSecond;
    const auto last = std::min<std::size_t>(kRecords, std::size_t(span) + 1);
    const std::span<const Medida> window(log.power.data(), last);
    for (auto _ : state)
        benchmark::DoNotOptimize(charts::AgruparNivel(
            charts::LevelRoutine::PActiva, window, kStart, end, 87, 2, kSecond, kExponents));
    state.SetItemsProcessed(state.iterations() * std::int64_t(window.size()));
}
BENCHMARK(BM_AgruparNivel)->Arg(0)->Arg(86400)->Arg(3600)->Unit(benchmark::kMillisecond);

void BM_AgruparIncrementos(benchmark::State& state)
{
    const PowerLog& log = powerLog();
    const double end = kStart + double(kRecords) * kSecond;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            charts::AgruparIncrementos(charts::IncrementRoutine::PActiva, log.counter, kStart, end,
                119, 2, 900 * kSecond, 60 * kSecond, kExponents, Instrument::Logger6280));
    state.SetItemsProcessed(state.iterations() * std::int64_t(log.counter.size()));
}
BENCHMARK(BM_AgruparIncrementos)->Unit(benchmark::kMillisecond);

} // namespace
