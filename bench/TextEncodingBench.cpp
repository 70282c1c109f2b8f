/*
 * Times the conversion of one 4096-byte Windows-1252 line to UTF-8, with throughput counted in
 * input bytes.
 */
#include "platform/core/Windows1252.h"

#include <benchmark/benchmark.h>

static void BM_Windows1252ToUtf8(benchmark::State& state)
{
    std::string line;
    // Cycles through bytes 0x20 to 0xFE, mixing ASCII with characters that need several UTF-8
    // bytes.
    for (int i = 0; line.size() < 4096; ++i)
        line += static_cast<char>(0x20 + i % 0xDF);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::windows1252ToUtf8(line));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_Windows1252ToUtf8);
