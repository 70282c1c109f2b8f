/*
 * Times making, copying and deleting a million records of mixed kinds, and looking up the cache
 * family of their tags. The cases share one tag list, generated on first use and kept for the run,
 * so they work on the same mix in the same order. The record cases keep the building or clearing
 * they do not measure out of the timing.
 */
#include "model/RecordKinds.h"
#include "model/RecordOperations.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr std::size_t MixedCount = 1'000'000;

// A log of an analyser: mostly per-channel values, some system values, flicker, harmonics
// and events, a few transients.
std::vector<std::uint8_t> mixedTags()
{
    // A tag and how many entries it gets in the weighted list. The shares add up to 995 and the
    // pick runs over the list's real size, so 'M' comes out at 250/995, about 25.1 percent.
    struct Share {
        std::uint8_t tag;
        int perMille;
    };
    const Share shares[] = {
        { 'M', 250 },
        { 0, 150 },
        { 2, 150 },
        { 'W', 100 },
        { 'V', 60 },
        { 'C', 60 },
        { '1', 40 },
        { 'H', 40 },
        { 'U', 30 },
        { 'F', 30 },
        { 'K', 20 },
        { 'L', 10 },
        { '\\', 25 },
        { ']', 15 },
        { 'D', 8 },
        { 'P', 4 },
        { 'I', 2 },
        { 'S', 1 },
    };
    std::vector<std::uint8_t> weighted;
    for (const auto& share : shares)
        weighted.insert(weighted.end(), static_cast<std::size_t>(share.perMille), share.tag);
    // The fixed seed gives the same tags on every run, which keeps results comparable.
    std::mt19937 random(42);
    std::uniform_int_distribution<std::size_t> pick(0, weighted.size() - 1);
    std::vector<std::uint8_t> tags(MixedCount);
    for (auto& tag : tags)
        tag = weighted[pick(random)];
    // Overwrites positions 0, 10,000, 20,000 and so on, which makes 100 transients in the million
    // whatever was drawn there.
    for (std::size_t i = 0; i < tags.size(); i += 10'000)
        tags[i] = 'T'; // one transient in ten thousand
    return tags;
}

// First touches of fresh memory cost a page fault each, which on virtual machines dwarfs the
// records' own work. Keeping freed memory in the process lets every iteration after the first
// measure construction, copying and deletion themselves.
const bool keepFreedMemory = mallopt(M_TRIM_THRESHOLD, 1 << 30) == 1;

const std::vector<std::uint8_t>& tags()
{
    static const std::vector<std::uint8_t> mixed = mixedTags();
    return mixed;
}

std::vector<RecordPtr> makeAll()
{
    // The room is reserved first, so the timing holds no regrowth of the pointer array.
    std::vector<RecordPtr> records;
    records.reserve(tags().size());
    for (std::uint8_t tag : tags())
        records.push_back(MakeRecord(tag));
    return records;
}

void BM_MakeMixedRecords(benchmark::State& state)
{
    // Only marks the constant as used; mallopt is called where it is initialised, not here.
    benchmark::DoNotOptimize(keepFreedMemory);
    makeAll(); // warms the heap
    for (auto _ : state) {
        auto records = makeAll();
        benchmark::DoNotOptimize(records.data());
        // Deleting has its own case below, so the records go while the clock stands.
        state.PauseTiming();
        records.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(MixedCount));
    std::size_t bytes = 0;
    // Averages RecordSize over the real mix, to set beside the size of a plain Medida.
    for (std::uint8_t tag : tags())
        bytes += RecordSize(tag);
    state.counters["bytesPerRecord"] = static_cast<double>(bytes) / MixedCount;
    state.counters["bytesPerMedida"] = sizeof(Medida);
}
BENCHMARK(BM_MakeMixedRecords)->Unit(benchmark::kMillisecond);

void BM_CopyMixedRecords(benchmark::State& state)
{
    // The originals live through the whole case, so each pass copies from the same records.
    const auto records = makeAll();
    makeAll(); // warms the heap for the copies
    for (auto _ : state) {
        std::vector<RecordPtr> copies;
        copies.reserve(records.size());
        for (const auto& record : records)
            copies.push_back(CopyRecord(*record));
        benchmark::DoNotOptimize(copies.data());
        state.PauseTiming();
        copies.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(MixedCount));
}
BENCHMARK(BM_CopyMixedRecords)->Unit(benchmark::kMillisecond);

void BM_DeleteMixedRecords(benchmark::State& state)
{
    for (auto _ : state) {
        // The reverse of the making case: construction is untimed and only the clearing counts.
        state.PauseTiming();
        auto records = makeAll();
        state.ResumeTiming();
        records.clear();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(MixedCount));
}
BENCHMARK(BM_DeleteMixedRecords)->Unit(benchmark::kMillisecond);

void BM_CacheFamilyByTag(benchmark::State& state)
{
    for (auto _ : state) {
        int cached = 0;
        // Works on the bare tags without any record. Summing the comparisons gives each lookup a
        // result that DoNotOptimize then keeps alive.
        for (std::uint8_t tag : tags())
            cached += CacheFamilyOf(tag) != CacheFamily::None;
        benchmark::DoNotOptimize(cached);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(MixedCount));
}
BENCHMARK(BM_CacheFamilyByTag)->Unit(benchmark::kMillisecond);

} // namespace
