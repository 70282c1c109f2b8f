// The Frequency / Unbalance page over a million 10-s frequency records (116 days), built and
// drawn, then drawn again; a wave event of eight channels of 200,000 samples each (four filled
// voltage bands), its first draw and one scroll-bar step, with the peak memory.
#include "ChartBenchFixture.h"
#include "PeakMemory.h"
#include "charts/FreqUnbal.h"
#include "charts/WaveEvent.h"
#include "model/EventoVelka.h"
#include "model/RecordOperations.h"
#include "model/UnbalanceVn.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kFrequencyRecords = 1'000'000;
constexpr double kStart = 46000.0;
// Record times are in days, so ten seconds is 10 / 86,400.
constexpr double kTenSeconds = 10.0 / 86400.0;
constexpr std::size_t kSamples = 200'000;

using bench::drawInto;

struct FrequencyLog : bench::ChartBenchLog {
    FrequencyLog()
    {
        config.instrumentType = Instrument::Logger6280;
        for (int i = 0; i < kFrequencyRecords; ++i) {
            // Ownership is released here to fill the record through its own type and is handed
            // back by the RecordPtr below. The cast is not checked, so the tag must be one for
            // which MakeRecord makes an UnbalanceVn.
            auto* r = static_cast<UnbalanceVn*>(MakeRecord(6).release());
            r->time = kStart + i * kTenSeconds;
            // Swings between 49.95 and 50.05, one turn in about 6,283 records or 17.5 hours;
            // maximum and minimum lie 0.01 either side.
            r->avgValue = float(50.0 + 0.05 * std::sin(i * 1e-3));
            r->maxValue = r->avgValue + 0.01f;
            r->minValue = r->avgValue - 0.01f;
            records.Add(RecordPtr(r));
        }
        // Counting and windowing come after the loop, as both read the finished list: the count of
        // the kind, and the first and last times.
        countKinds({ 6 });
        showCharts();
        wholeLog();
    }
};

// Kept to the end of the process: the cache's block pool is a static that goes first.
FrequencyLog& frequencyLog()
{
    static FrequencyLog* log = new FrequencyLog;
    return *log;
}

// The screen's path: the chart replots at the next turns of the event loop (its layout, then
// the plot's own replot) and the widget is painted. The printer's path goes through a picture
// with non-cosmetic pens and is measured apart.
void drawOnScreen(platform::Chart& chart, QSize size)
{
    // Resizes only when the size differs, so repeated drawings are not charged for a new layout.
    if (chart.size() != size)
        chart.resize(size);
    for (int turn = 0; turn < 2; ++turn)
        QCoreApplication::processEvents();
    benchmark::DoNotOptimize(chart.grab());
}

void BM_FrequencyBuildAndDraw(benchmark::State& state)
{
    FrequencyLog& log = frequencyLog();
    platform::Chart chart;
    QImage image(1400, 300, QImage::Format_RGB32);
    for (auto _ : state) {
        // The braces set every option to false, so the page builds the 10-second frequency alone.
        charts::FreqUnbalOptions options {};
        options[charts::CheckFrequency10s] = true;
        charts::GraficarFreqUnbal(
            chart, log.context, options, 0, log.records.FirstTime(), log.records.LastTime());
        drawOnScreen(chart, image.size());
    }
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_FrequencyBuildAndDraw)->Unit(benchmark::kMillisecond);

void BM_FrequencyRedraw(benchmark::State& state)
{
    FrequencyLog& log = frequencyLog();
    platform::Chart chart;
    QImage image(1400, 300, QImage::Format_RGB32);
    charts::FreqUnbalOptions options {};
    options[charts::CheckFrequency10s] = true;
    charts::GraficarFreqUnbal(
        chart, log.context, options, 0, log.records.FirstTime(), log.records.LastTime());
    // Gets the first layout and drawing done before the clock starts.
    drawOnScreen(chart, image.size());
    for (auto _ : state) {
        // Asks for a new plot each time; without it the turns of the event loop in drawOnScreen
        // would have no replot to carry out.
        chart.replot();
        drawOnScreen(chart, image.size());
    }
}
BENCHMARK(BM_FrequencyRedraw)->Unit(benchmark::kMillisecond);

struct WaveEventLog : bench::ChartBenchLog {
    std::vector<EventoVelka*> events;

    WaveEventLog()
    {
        config.FNom = 50;
        auto* e = static_cast<EventoVelka*>(MakeRecord(EventoVelka::KindTag).release());
        e->time = kStart;
        e->timeAxis.resize(std::uint32_t(kSamples));
        // 200,000 samples a second, converted to days, so the whole event lasts just under one
        // second.
        for (std::size_t k = 0; k < kSamples; ++k)
            e->timeAxis[k] = kStart + double(k) / 200000.0 / 86400.0;
        e->waves.resize(8);
        for (std::size_t ch = 0; ch < 8; ++ch) {
            auto& s = e->waves[ch].samples;
            s.resize(std::uint32_t(kSamples));
            // Channels 0 to 3 have an amplitude of 325 and the others 60, each shifted by one
            // radian from the one before, at about 200 samples a turn. The alternating 5 and -5
            // make neighbouring samples differ, so the lines are never smooth.
            for (std::size_t k = 0; k < kSamples; ++k)
                s[k] = (ch < 4 ? 325.0 : 60.0) * std::sin(double(k) * 0.0314 - double(ch)) +
                    (k % 2 ? 5.0 : -5.0);
        }
        records.Add(RecordPtr(e));
        // The record list owns the event; this is a plain pointer to it, valid only while the list
        // keeps the record.
        events.push_back(e);
        showCharts(1);
    }
};

WaveEventLog& waveEventLog()
{
    static WaveEventLog* log = new WaveEventLog;
    return *log;
}

constexpr std::array<bool, 8> kAllChannels { true, true, true, true, true, true, true, true };

void BM_WaveEventFirstDraw(benchmark::State& state)
{
    WaveEventLog& log = waveEventLog();
    platform::Chart chart;
    QImage image(1400, 700, QImage::Format_RGB32);
    for (auto _ : state) {
        charts::GraficarWaveEvent(chart, log.context, log.events, 0, kAllChannels);
        drawOnScreen(chart, image.size());
    }
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_WaveEventFirstDraw)->Unit(benchmark::kMillisecond);

// Paints the already built chart through drawInto rather than the screen, so this is the printer's
// cost without the building.
void BM_WaveEventPrinterDraw(benchmark::State& state)
{
    WaveEventLog& log = waveEventLog();
    platform::Chart chart;
    QImage image(1400, 700, QImage::Format_RGB32);
    charts::GraficarWaveEvent(chart, log.context, log.events, 0, kAllChannels);
    for (auto _ : state)
        drawInto(chart, image);
}
// Runs a single timed pass instead of letting the library repeat it until enough time has
// gathered.
BENCHMARK(BM_WaveEventPrinterDraw)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WaveEventScrollStep(benchmark::State& state)
{
    WaveEventLog& log = waveEventLog();
    platform::Chart chart;
    QImage image(1400, 700, QImage::Format_RGB32);
    const charts::WaveEventView view =
        charts::GraficarWaveEvent(chart, log.context, log.events, 0, kAllChannels);
    drawOnScreen(chart, image.size());
    int position = view.scroll.position;
    const int step = view.scroll.pageSize / 10;
    for (auto _ : state) {
        // Moves a tenth of a page and wraps before four pages: with a page of 1000 the step is
        // 100, and 3900 is followed by 0.
        position = (position + step) % (4 * view.scroll.pageSize);
        // When the position gives no range the axis keeps its limits, and the drawing is still
        // timed.
        if (const auto range =
                charts::waveEventScrollRange(*log.events[0], position, view.scroll.pageSize))
            chart.bottomAxis().setMinMax(range->first, range->second);
        drawOnScreen(chart, image.size());
    }
}
BENCHMARK(BM_WaveEventScrollStep)->Unit(benchmark::kMillisecond);

} // namespace
