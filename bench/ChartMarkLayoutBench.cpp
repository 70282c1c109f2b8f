// The marks of a log dense with events: two series of symbols, each in time order, laid over
// one another as a drawing adds them, then the labels placed among them.
#include "platform/chart/ChartLabelPlacement.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr double kPlotWidth = 1400;

void BM_MarkLayoutTwoDenseSeries(benchmark::State& state)
{
    const auto perSeries = static_cast<std::int64_t>(state.range(0));
    const QRectF area(0, 0, kPlotWidth, 300);
    for (auto _ : state) {
        platform::MarkLayout layout;
        for (int series = 0; series < 2; ++series)
            for (std::int64_t i = 0; i < perSeries; ++i) {
                const QPointF at(kPlotWidth * double(i) / double(perSeries), 100.0 + 60 * series);
                layout.addSymbol(at, QRectF(at - QPointF(4, 4), QSizeF(9, 9)));
            }
        int placed = 0;
        for (int label = 0; label < 200; ++label) {
            const QPointF at(kPlotWidth * label / 200.0, 100.0);
            placed += platform::placeLabel(at, QSizeF(40, 12), 8, area, layout).has_value();
        }
        benchmark::DoNotOptimize(placed);
    }
}
BENCHMARK(BM_MarkLayoutTwoDenseSeries)->Arg(1400)->Arg(200'000)->Unit(benchmark::kMillisecond);

} // namespace
