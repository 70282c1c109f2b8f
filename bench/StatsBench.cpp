// The statistics page's figures over 1,000,000 values, case by case, and one refresh of the
// page's figures over a 1,000,000-record log. bench/stats_vs_numpy.py runs the value cases
// on the values it hands over (LUMARIX_STATS_VALUES, little-endian doubles) beside numpy.
#include "bench/SyntheticRecords.h"
#include "model/RecordList.h"
#include "stats/core/PageFigures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

namespace {

const std::vector<double>& Values()
{
    static const std::vector<double> values = [] {
        std::vector<double> v;
        if (const char* path = std::getenv("LUMARIX_STATS_VALUES")) {
            std::ifstream in(path, std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
            v.resize(bytes.size() / sizeof(double));
            std::copy(bytes.begin(), bytes.begin() + std::ptrdiff_t(v.size() * sizeof(double)),
                reinterpret_cast<char*>(v.data()));
        }
        if (v.empty()) {
            std::mt19937_64 random(28);
            std::normal_distribution<float> volts(230.0f, 9.0f);
            v.resize(1'000'000);
            for (double& x : v)
                x = volts(random);
        }
        return v;
    }();
    return values;
}

void BM_StatsMean(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(stats::mean(Values()));
}
BENCHMARK(BM_StatsMean)->Unit(benchmark::kMillisecond);

void BM_StatsDeviation(benchmark::State& state)
{
    for (auto _ : state) {
        // As np.std: the mean is part of the work.
        benchmark::DoNotOptimize(stats::standardDeviation(Values(), stats::mean(Values())));
    }
}
BENCHMARK(BM_StatsDeviation)->Unit(benchmark::kMillisecond);

void BM_StatsPercentiles(benchmark::State& state)
{
    std::vector<double> work;
    for (auto _ : state) {
        work = Values(); // np.percentile works on a copy too
        benchmark::DoNotOptimize(stats::percentiles5And95(work));
    }
}
BENCHMARK(BM_StatsPercentiles)->Unit(benchmark::kMillisecond);

void BM_StatsBandShares(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(stats::bandShares(Values(), 230.0));
}
BENCHMARK(BM_StatsBandShares)->Unit(benchmark::kMillisecond);

void BM_StatsHistogram(benchmark::State& state)
{
    for (auto _ : state) {
        // np.histogram finds the range itself.
        const auto [lo, hi] = std::minmax_element(Values().begin(), Values().end());
        benchmark::DoNotOptimize(stats::histogram(Values(), *lo, *hi));
    }
}
BENCHMARK(BM_StatsHistogram)->Unit(benchmark::kMillisecond);

const qz::vector& MillionRecordStatsLog()
{
    static const auto list = [] {
        auto records = std::make_unique<qz::vector>();
        for (std::uint32_t i = 0; i < 1'000'000; ++i)
            records->Add(RecordPtr(bench::TrendRecord(45000 + i / 86400.0, 200 + i % 61)));
        return records;
    }();
    return *list;
}

// What the page computes when it refreshes: the window's figures and the whole log's
// extreme tables.
void BM_StatsRefreshMillionRecords(benchmark::State& state)
{
    const qz::vector& log = MillionRecordStatsLog();
    const stats::ValueQuery query { Medida::KindTag, 0, 1, -1, Instrument::Logger6280, 0 };
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            stats::pageFigures(log, query, log.FirstTime(), log.LastTime(), 230.0));
    }
}
BENCHMARK(BM_StatsRefreshMillionRecords)->Unit(benchmark::kMillisecond);

} // namespace
