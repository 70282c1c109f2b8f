// Moving the time window of a prepared million-record log on the Voltage and Current page,
// offscreen: each change split into the new cache and the redraw, and the bar, pickers and
// grid sync alone. The cost should follow the window, not the log.
#include "QtBenchEnvironment.h"
#include "app/LogOpeningHost.h"
#include "logwindow/TVen.h"
#include "model/CacheManager.h"
#include "model/Records.h"

#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr std::uint32_t kRecords = 1'000'000;
constexpr double kInterval = 1.0 / 86400;

// Update Time reads an hour from the pickers.
class OneHourHost : public LogOpeningHost {
public:
    std::pair<double, double> timePickers() const override { return { from, from + 1.0 / 24 }; }
    double from = 45000.5;
};

TVen& PreparedLog()
{
    static OneHourHost host;
    static std::unique_ptr<TVen> window = [] {
        bench::DropAtApplicationEnd([] { window.reset(); });
        auto w = std::make_unique<TVen>(host);
        w->Config.instrumentType = Instrument::Logger6280;
        w->Config.interval = kInterval;
        for (std::uint32_t i = 0; i < kRecords; ++i) {
            auto* m = new Medida();
            m->channelMask = 0x77;
            m->sizeArrays(6);
            for (int c = 0; c < 6; ++c)
                m->maxValues[c] = m->avgValues[c] = m->minValues[c] =
                    230.0f + float(c) + float(i % 100) / 10;
            m->time = 45000 + i * kInterval;
            w->Records.Add(RecordPtr(m));
        }
        w->PrepararVistas();
        w->HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
        return w;
    }();
    return *window;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A change of the window at `zoom`, timed in its two parts: the cache of the new window
// (made and loaded with the page's records) and the page's redraw.
void TimedChange(TVen& w, double& cache, double& redraw)
{
    auto t = std::chrono::steady_clock::now();
    w.Cache = std::make_unique<CacheManager>(w.WindowStart, w.WindowEnd, &w.Records);
    w.Cache->Load(Medida::KindTag);
    cache += Seconds(t);
    t = std::chrono::steady_clock::now();
    w.RefrescarPagina();
    redraw += Seconds(t);
}

void Report(benchmark::State& state, double cache, double redraw)
{
    const double n = double(state.iterations());
    state.counters["cache_ms"] = 1000 * cache / n;
    state.counters["redraw_ms"] = 1000 * redraw / n;
}

void BM_ZoomToFactor(benchmark::State& state)
{
    TVen& w = PreparedLog();
    double cache = 0;
    double redraw = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.ZoomFactor = int(state.range(0));
        w.WindowStart = w.Records.FirstTime();
        w.UpdateTimeWindow();
        state.ResumeTiming();
        const auto t = std::chrono::steady_clock::now();
        TimedChange(w, cache, redraw);
        state.SetIterationTime(Seconds(t));
    }
    Report(state, cache, redraw);
}
BENCHMARK(BM_ZoomToFactor)
    ->RangeMultiplier(2)
    ->Range(1, 64)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_ScrollStepAtFactorSixteen(benchmark::State& state)
{
    TVen& w = PreparedLog();
    w.ZoomFactor = 16;
    w.WindowStart = w.Records.FirstTime();
    w.UpdateTimeWindow();
    int position = 0;
    double cache = 0;
    double redraw = 0;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        position += 1000;
        w.WindowStart = w.Records.FirstTime() + kInterval * position / 16;
        w.UpdateTimeWindow();
        TimedChange(w, cache, redraw);
        state.SetIterationTime(Seconds(t));
    }
    Report(state, cache, redraw);
}
BENCHMARK(BM_ScrollStepAtFactorSixteen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_RestoreZoom(benchmark::State& state)
{
    TVen& w = PreparedLog();
    for (auto _ : state) {
        state.PauseTiming();
        w.ZoomFactor = 16;
        state.ResumeTiming();
        w.RestaurarZoom();
    }
}
BENCHMARK(BM_RestoreZoom)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UpdateTimeOneHour(benchmark::State& state)
{
    TVen& w = PreparedLog();
    for (auto _ : state)
        w.AplicarTiempo();
}
BENCHMARK(BM_UpdateTimeOneHour)->Unit(benchmark::kMillisecond)->Iterations(3);

// The bar, the pickers and the grid after a change, without cache or redraw.
void BM_BarPickersAndGridSync(benchmark::State& state)
{
    TVen& w = PreparedLog();
    w.ZoomFactor = 16;
    w.UpdateTimeWindow();
    for (auto _ : state) {
        w.SincronizarRejilla();
        w.MostrarVentanaTiempo();
        w.AjustarBarraTiempo();
    }
}
BENCHMARK(BM_BarPickersAndGridSync)->Unit(benchmark::kMicrosecond);

} // namespace
