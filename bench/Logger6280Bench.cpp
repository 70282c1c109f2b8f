// Decoding generated full-size 6280 logger images: a million mode-0 trend records with 50
// screens, and 200,000 mode-7 harmonics records. Counters: image records per second, the
// image's size and the memory the decoded log holds above the image.
#include "LoggerImageBuilder.h"

#include "decoders/Decode6280Memory.h"
#include "model/Configuration.h"
#include "model/MapaDeBits.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>

namespace {

using namespace loggertest;

// All records are copies of one and carry the same time stamp, as the screens do, so the image
// depends on nothing but the mode and the two counts.
Bytes FullImage(int mode, std::uint32_t records, std::size_t screens)
{
    LoggerImageBuilder builder;
    builder.settings.applicationMode = static_cast<std::int16_t>(mode);
    builder.screens.assign(screens, LoggerImageBuilder::Screen(Time(24, 3, 9, 10, 0, 0)));
    Bytes record = Record(mode, Time(24, 3, 9, 10, 0, 0));
    // The first ten bytes stay as Record made them. The bound keeps a two-byte write from running
    // past the end, so an odd last byte would be left alone.
    for (std::size_t offset = 10; offset + 2 <= record.size(); offset += 2)
        Put16(record, offset, 17600);
    builder.records.assign(records, record);
    return builder.Build();
}

// Counts what malloc has handed out, not resident pages, so memory freed but kept by the process
// does not show.
double LoggerHeapMegabytes()
{
    return static_cast<double>(mallinfo2().uordblks) / 1e6;
}

void DecodeImage(benchmark::State& state, int mode, std::uint32_t records, std::size_t screens)
{
    const Bytes image = FullImage(mode, records, screens);
    double logMegabytes = 0;
    for (auto _ : state) {
        // Read while the image already exists, so the difference taken after decoding leaves the
        // image out.
        const double before = LoggerHeapMegabytes();
        Configuration config;
        config.instrumentType = Instrument::Logger6280;
        auto list = std::make_unique<qz::vector>();
        ScreenList bitmaps;
        const auto result = decoders::Decode6280Memory(config, *list, image, bitmaps, {});
        logMegabytes = LoggerHeapMegabytes() - before;
        benchmark::DoNotOptimize(result.count);
        state.PauseTiming(); // freeing the log is not decoding
        // Released by hand while the clock stands: left to the end of the scope, both would be
        // destroyed after ResumeTiming and counted.
        list.reset();
        bitmaps.clear();
        state.ResumeTiming();
    }
    // Only trend or harmonics records count as items, not the screens decoded with them.
    state.SetItemsProcessed(state.iterations() * records);
    state.counters["imageMB"] = static_cast<double>(image.size()) / 1e6;
    state.counters["logMB"] = logMegabytes;
}

void BM_Logger6280TrendImage(benchmark::State& state)
{
    DecodeImage(state, 0, 1'000'000, 50);
}
void BM_Logger6280HarmonicsImage(benchmark::State& state)
{
    DecodeImage(state, 7, 200'000, 0);
}

} // namespace

BENCHMARK(BM_Logger6280TrendImage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Logger6280HarmonicsImage)->Unit(benchmark::kMillisecond)->Iterations(3);
