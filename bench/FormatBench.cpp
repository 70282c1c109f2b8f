/*
 * Times number and date-time formatting by pattern, with a value that changes on every call so
 * that no two calls in a row do the same work.
 */
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"

#include <benchmark/benchmark.h>

#include <string>

static void BM_FormatFloatPattern(benchmark::State& state)
{
    const platform::FloatFormat format("#.##0");
    std::string out;
    double value = 0.0;
    for (auto _ : state) {
        // Clearing normally keeps the buffer, so later passes seldom pay for growing it.
        out.clear();
        for (int i = 0; i < 1000; ++i)
            format.append(out, value += 0.37);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FormatFloatPattern);

static void BM_FormatDateTimePattern(benchmark::State& state)
{
    double value = 45351.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            platform::formatDateTime(value += 0.001, "dd/mm/yyyy hh:nn:ss.zzz"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatDateTimePattern);
