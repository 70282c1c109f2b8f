#include "bench/SyntheticRecords.h"
#include "model/CacheManager.h"
#include "model/RecordList.h"
#include "model/Records.h"
#include "platform/core/LargeBlockAllocator.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <functional>
#include <memory>

namespace {

constexpr std::uint32_t logSize = 1'000'000;
constexpr double interval = 1.0 / 86400; // one record a second

Medida* Measurement(std::uint32_t i)
{
    return bench::TrendRecord(45000 + i * interval, i);
}

void AddMillion(qz::vector& list)
{
    for (std::uint32_t i = 0; i < logSize; ++i)
        list.Add(RecordPtr(Measurement(i)));
    benchmark::DoNotOptimize(list.Count());
}

// One list shared by the read-only cases.
const qz::vector& MillionRecords()
{
    static const auto list = [] {
        auto records = std::make_unique<qz::vector>();
        AddMillion(*records);
        return records;
    }();
    return *list;
}

// Times adding a million records to a new list; `prepare` runs untimed before each list.
void TimeAddingMillion(benchmark::State& state, const std::function<void()>& prepare)
{
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        auto list = std::make_unique<qz::vector>();
        state.ResumeTiming();
        AddMillion(*list);
        state.PauseTiming();
        state.counters["memory_bytes_per_record"] =
            static_cast<double>(list->MemorySize()) / logSize + sizeof(Base*) + sizeof(ItemInfo);
        list.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * logSize);
}

// Adding a million records to a new list, as the first log of a run does: every page it
// fills is new to the process. Between lists the memory goes back to the system, which a
// list freed in one run keeps for the next.
void BM_AddMillionRecords_First(benchmark::State& state)
{
    TimeAddingMillion(state, [] {
        platform::releaseKeptLargeBlocks();
        ::malloc_trim(0);
    });
}
BENCHMARK(BM_AddMillionRecords_First)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same once a list of that size has come and gone: the pages it freed are filled again.
void BM_AddMillionRecords_Steady(benchmark::State& state)
{
    AddMillion(*std::make_unique<qz::vector>());
    TimeAddingMillion(state, [] {});
}
BENCHMARK(BM_AddMillionRecords_Steady)->Unit(benchmark::kMillisecond);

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
