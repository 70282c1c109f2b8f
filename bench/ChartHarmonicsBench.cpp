// The Harmonics page over three months of 10-minute records (about 13,000 voltage and 13,000
// current harmonic records of 51 orders): the spectrum and the "Rest" time evolution of four
// charts built and drawn offscreen, with the peak memory.
#include "ChartBenchFixture.h"
#include "PeakMemory.h"
#include "charts/Harmonics.h"
#include "model/RecordOperations.h"
#include "model/Records.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr int kRecords = 13'000;
// Ten minutes in days; 13,000 of them make about 90 days.
constexpr double kInterval = 10.0 / 1440.0;

struct HarmonicLog : bench::ChartBenchLog {
    charts::HarmonicsData data;

    HarmonicLog()
    {
        config.instrumentType = Instrument::AnalyserQ56;
        for (int i = 0; i < kRecords; ++i)
            for (std::uint8_t tag : { VHarm::KindTag, AHarm::KindTag }) {
                // Both tags are filled through VHarm, which holds only while a record made for the
                // AHarm tag is also a VHarm. Each time step adds one record of each kind with the
                // same time.
                auto* r = static_cast<VHarm*>(MakeRecord(tag).release());
                r->time = 46000.0 + i * kInterval;
                // The three low bits stand for the three channels filled below; the mask and the
                // loop must agree.
                r->channelMask = 0x07;
                for (int c = 0; c < 3; ++c) {
                    r->orders[std::size_t(c)].resize(51);
                    for (int n = 0; n < 51; ++n)
                        r->orders[std::size_t(c)][std::size_t(n)].average = {
                            // Order 1 is always 100. The others fall with the order and vary with
                            // the record: order 4 of record 8 is 10 / 5 + 8 % 7 = 3. The second
                            // value is the order number itself.
                            n == 1 ? 100.0f : 10.0f / float(n + 1) + float(i % 7), float(n)
                        };
                }
                records.Add(RecordPtr(r));
            }
        showCharts();
        wholeLog();
        data.vharm = data.aharm = true;
    }
};

HarmonicLog& harmonicLog()
{
    static HarmonicLog log;
    return log;
}

// Both benchmarks share this body and differ only in the view. The charts live outside the loop,
// so later iterations rebuild charts that already hold a page.
void buildAndDraw(benchmark::State& state, bool timeEvolution)
{
    HarmonicLog& log = harmonicLog();
    std::array<platform::Chart, 4> charts;
    QImage image(1400, 220, QImage::Format_RGB32);
    charts::HarmonicsOptions options = charts::initialHarmonicsOptions();
    options[charts::ArmRest].checked = true;
    // Exactly one of the two views is checked, whatever the initial options hold.
    options[charts::ArmHistogram].checked = !timeEvolution;
    options[charts::ArmTimeEvol].checked = timeEvolution;
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) {
            const int chart = i < 2 ? i : i + 2; // V1, V2, I1, I2
            charts::GraficarNuevosArmonicos(charts[std::size_t(i)], log.context, options, log.data,
                chart, log.records.FirstTime(), log.records.LastTime(), i == 0);
            // Painted inside the loop, so each iteration measures building and drawing all four
            // charts together.
            bench::drawInto(charts[std::size_t(i)], image);
        }
    }
    state.counters["peak_MiB"] = peakMiB();
}

void BM_HarmonicsSpectrumFourCharts(benchmark::State& state)
{
    buildAndDraw(state, false);
}
BENCHMARK(BM_HarmonicsSpectrumFourCharts)->Unit(benchmark::kMillisecond);

void BM_HarmonicsRestTimeEvolutionFourCharts(benchmark::State& state)
{
    buildAndDraw(state, true);
}
BENCHMARK(BM_HarmonicsRestTimeEvolutionFourCharts)->Unit(benchmark::kMillisecond);

} // namespace
