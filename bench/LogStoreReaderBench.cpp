// Reading an analyser log store of a million items: trend frames of eight quantities, events
// and waveform samples, from a file on disk as after a download. Counters: items per second,
// the file's size and the memory the loaded log occupies.
#include "ProcessTempFile.h"
#include "decoders/LogStoreReader.h"
#include "model/LogDocument.h"
#include "q5xlib/LogStoreFrameBuilder.h"
#include "q5xlib/LogStoreItems.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <malloc.h>

namespace {

// Writes a synthetic log store to a temporary file once per process, then times reading it into a
// new LogDocument on each pass. Frames are begun, filled, closed and written one after another
// through a single builder, the one with the start time and scales first. Heap use is sampled
// around each read to show what the loaded log occupies.
constexpr std::uint32_t kTrendFrames = 105'000; // 9 items each
constexpr std::uint32_t kEventFrames = 26'150; // 2 items each
constexpr std::uint32_t kSampleFrames = 300; // 9 items each
// 945,000 + 52,300 + 2,700 = 1,000,000; the items of the opening frame are left out.
constexpr std::int64_t kItems = kTrendFrames * 9 + kEventFrames * 2 + kSampleFrames * 9;

struct Quantity {
    std::uint16_t id;
    unsigned index;
};
// These eight and the record time make the 9 items of a trend frame, so a change in length must be
// carried into both CloseFrame counts that depend on it and into kItems.
constexpr Quantity kTrendQuantities[] { { 266, 0 }, { 266, 1 }, { 266, 2 }, { 273, 4 }, { 273, 5 },
    { 273, 6 }, { 272, 0 }, { 280, 3 } };

void WriteStore(const std::filesystem::path& path)
{
    using q5x::ItemWord;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    q5x::LogStoreFrameBuilder b;
    b.Restart();
    b.BeginFrame();
    b.PutWiring(4);
    b.PutStartDate(2024, 3, 9);
    b.PutStartTime(12, 0, 0, 0);
    for (const Quantity& q : kTrendQuantities)
        b.PutQuantityScale(ItemWord(q.id, q.index), 0.01f, 0);
    // Channels 0-3 become id 769 and 4-7 id 770, each with index 0-3: c = 6 gives 770 with index
    // 2.
    for (unsigned c = 0; c < 8; ++c)
        b.PutQuantityScale(ItemWord(c < 4 ? 769 : 770, c % 4), 0.1f, 0);
    // 19 items: wiring, date and time, then eight trend scales and eight sample scales.
    b.CloseFrame(0, 19);
    b.WriteFrame(file);
    for (std::uint32_t r = 1; r <= kTrendFrames; ++r) {
        b.BeginFrame();
        b.PutRecordTime(std::uint64_t { r } * 1000);
        for (const Quantity& q : kTrendQuantities)
            b.PutQuantityValues(ItemWord(q.id, q.index), 0,
                static_cast<std::uint16_t>(22900 + r % 50), 23100, 23000);
        b.CloseFrame(0, 9);
        b.WriteFrame(file);
    }
    for (std::uint32_t e = 0; e < kEventFrames; ++e) {
        const unsigned phase = e % 3;
        b.BeginFrame();
        b.PutEventTime(phase, std::uint64_t { e } * 4000);
        // Ids cycle by four and phases by three, so all 12 pairs come up in every 12 events.
        b.PutEvent(static_cast<std::uint16_t>(261 + e % 4), phase, 180.0f, 40);
        b.CloseFrame(phase, 3);
        b.WriteFrame(file);
    }
    for (std::uint32_t v = 0; v < kSampleFrames; ++v) {
        b.BeginFrame();
        b.PutSampleTime(std::uint64_t { v } * 200);
        for (unsigned c = 0; c < 8; ++c)
            b.PutQuantityValues(
                ItemWord(c < 4 ? 769 : 770, c % 4), 1, 0, 0, static_cast<std::uint16_t>(v));
        b.CloseFrame(0, 9);
        b.WriteFrame(file);
    }
    std::fclose(file);
}

double HeapMegabytes()
{
    // Counts the bytes in allocated blocks, not the memory that the process holds from the system.
    return static_cast<double>(mallinfo2().uordblks) / 1e6;
}

void BM_ReadLogStore(benchmark::State& state)
{
    static const ProcessTempFile store("logstore-bench", "dat");
    // The benchmark function can be entered several times while the iteration count is settled; a
    // static is initialised on the first entry only. The comma expression gives the void call a
    // value to store.
    static const bool written = (WriteStore(store.path()), true);
    const std::filesystem::path& path = store.path();
    benchmark::DoNotOptimize(written);
    double logMegabytes = 0;
    for (auto _ : state) {
        const double before = HeapMegabytes();
        LogDocument log;
        auto result = decoders::ReadLogStoreFile(path, log, { "Q57", "3.04" });
        // Taken while log is still alive, or its memory would already be gone; the last pass's
        // figure is the one reported.
        logMegabytes = HeapMegabytes() - before;
        if (!result)
            state.SkipWithError("log store not read");
        benchmark::DoNotOptimize(log.Records.Count());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
    state.counters["fileMB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["logMB"] = logMegabytes;
}
BENCHMARK(BM_ReadLogStore)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
