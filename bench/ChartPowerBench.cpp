// The Power page of a logger log of a million active-power records (channels 0-3, one a
// second, 11.6 days) with power factor and energy counters each minute: W and PF on the four
// charts built and drawn offscreen, for the whole log and for one day, with the peak memory.
#include "ChartBenchFixture.h"
#include "PeakMemory.h"
#include "charts/Power.h"
#include "model/RecordOperations.h"
#include "model/Records.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr int kPowerRecords = 1'000'000;
constexpr double kPowerStart = 45000.0;
constexpr double kSecond = 1.0 / 86400.0;

Medida* record(std::uint8_t tag, double time, float value)
{
    auto* r = static_cast<Medida*>(MakeRecord(tag).release());
    r->time = time;
    r->channelMask = 0x0F;
    r->channelCount = 4;
    r->sizeArrays(4);
    for (std::size_t c = 0; c < 4; ++c) {
        r->maxValues[c] = value + 2;
        r->avgValues[c] = value;
        r->minValues[c] = value - 2;
    }
    return r;
}

struct PowerLog : bench::ChartBenchLog {
    PowerLog()
    {
        config.instrumentType = Instrument::Logger6280;
        config.interval = kSecond;
        for (int i = 0; i < kPowerRecords; ++i) {
            const double t = kPowerStart + i * kSecond;
            // A daily swing, so buckets differ.
            const float swing = float(i % 86400) / 100.0f;
            records.Add(RecordPtr(record(PActiva::KindTag, t, 5000.0f + swing)));
            if (i % 60 == 0) {
                records.Add(RecordPtr(record(FactorPotencia::KindTag, t, 0.9f)));
                records.Add(RecordPtr(record(EActiva::KindTag, t, float(i))));
            }
        }
        countKinds({ PActiva::KindTag, FactorPotencia::KindTag, EActiva::KindTag });
        showCharts();
        for (int c = 0; c < charts::kChartsPerPanel; ++c)
            panel.Exponentes[0][c] = 3;
    }
};

PowerLog& powerLog()
{
    static PowerLog log;
    return log;
}

// Argument: the window in days (0: the whole log).
void BM_PowerPageFourCharts(benchmark::State& state)
{
    PowerLog& log = powerLog();
    const double from = log.records.FirstTime();
    const double to = state.range(0) ? from + double(state.range(0)) : log.records.LastTime();
    log.window(from, to);
    std::array<platform::Chart, 4> charts;
    QImage image(1400, 220, QImage::Format_RGB32);
    const auto build = [&] {
        for (int c = 0; c < 4; ++c) {
            charts::PowerOptions options {};
            options[charts::CheckPActiva] = options[charts::CheckPF] = true;
            charts::GraficarPower(
                charts[std::size_t(c)], log.context, options, c, from, to, c == 0);
            bench::drawInto(charts[std::size_t(c)], image);
        }
    };
    // The window's cache is filled once, as the log window does when its window changes.
    build();
    for (auto _ : state)
        build();
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_PowerPageFourCharts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
