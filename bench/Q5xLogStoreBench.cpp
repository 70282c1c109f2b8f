/*
 * Times two pieces of the log-store code on made-up data: the checksum over one block, reported as
 * bytes per second, and the building of a record frame, reported as frames per second for three
 * frame sizes.
 */
#include "q5xlib/Crc16.h"
#include "q5xlib/LogStoreFrameBuilder.h"
#include "q5xlib/LogStoreItems.h"

#include <benchmark/benchmark.h>

#include <vector>

// A received block at its largest.
static void BM_Q5xCrc16Block(benchmark::State& state)
{
    std::vector<std::uint8_t> block(2012);
    // The cast keeps the low byte: index 9 gives 279, stored as 23.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i * 31);
    for (auto _ : state)
        benchmark::DoNotOptimize(q5x::Crc16(block));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(block.size()));
}
BENCHMARK(BM_Q5xCrc16Block);

// One trend record frame of a recording of `range(0)` quantities, as the log-store download
// builds one per recorded interval.
static void BM_Q5xTrendFrame(benchmark::State& state)
{
    const auto quantities = static_cast<unsigned>(state.range(0));
    q5x::LogStoreFrameBuilder builder;
    std::uint64_t record = 0;
    for (auto _ : state) {
        builder.BeginFrame();
        builder.PutRecordTime(++record * 1000);
        // Four quantities share an item number and differ in the second argument: q = 5 gives 267
        // and 1, q = 399 gives 365 and 3.
        for (unsigned q = 0; q < quantities; ++q)
            builder.PutQuantityValues(
                q5x::ItemWord(static_cast<std::uint16_t>(266 + q / 4), q % 4), 1, 100, 200, 300);
        // The count is one above the quantities put in the loop, so 9 for 8.
        builder.CloseFrame(0, static_cast<std::uint16_t>(quantities + 1));
        benchmark::DoNotOptimize(builder.Frame().data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Q5xTrendFrame)->Arg(8)->Arg(64)->Arg(400);
