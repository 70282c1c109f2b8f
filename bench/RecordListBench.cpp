#include "bench/SyntheticRecords.h"
#include "model/CacheManager.h"
#include "model/RecordList.h"
#include "model/Records.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr std::uint32_t logSize = 1'000'000;
constexpr double interval = 1.0 / 86400; // one record a second

Medida* Measurement(std::uint32_t i)
{
    return bench::TrendRecord(45000 + i * interval, i);
}

// One list shared by the read-only cases.
const qz::vector& MillionRecords()
{
    static const auto list = [] {
        auto records = std::make_unique<qz::vector>();
        for (std::uint32_t i = 0; i < logSize; ++i)
            records->Add(RecordPtr(Measurement(i)));
        return records;
    }();
    return *list;
}

void BM_AddMillionRecords(benchmark::State& state)
{
    for (auto _ : state) {
        qz::vector list;
        for (std::uint32_t i = 0; i < logSize; ++i)
            list.Add(RecordPtr(Measurement(i)));
        benchmark::DoNotOptimize(list.Count());
        state.PauseTiming();
        state.counters["memory_bytes_per_record"] =
            static_cast<double>(list.MemorySize()) / logSize + sizeof(Base*) + sizeof(ItemInfo);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * logSize);
}
BENCHMARK(BM_AddMillionRecords)->Unit(benchmark::kMillisecond);

void BM_TimeSearches(benchmark::State& state)
{
    const qz::vector& list = MillionRecords();
    const double middle = 45000 + logSize / 2 * interval;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.FirstIndexFrom(middle));
        benchmark::DoNotOptimize(list.LastIndexUntil(middle));
    }
}
BENCHMARK(BM_TimeSearches)->Unit(benchmark::kMillisecond);

void BM_CacheWindowOf100kRecords(benchmark::State& state)
{
    const qz::vector& list = MillionRecords();
    const double from = 45000 + 400'000 * interval;
    const double to = from + 99'999.5 * interval;
    for (auto _ : state) {
        CacheManager cache(from, to, &list);
        benchmark::DoNotOptimize(cache.GetMedida('M').size());
    }
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_CacheWindowOf100kRecords)->Unit(benchmark::kMillisecond);

} // namespace
