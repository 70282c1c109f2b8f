// Rendering and writing saved logger screens: one of each kind, and a logger image's 100.
#include "decoders/draw/SavedScreenRenderer.h"
#include "tools/screenpng/ScreenSamples.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The argument is an index into the golden samples, and the label names the sample, since the
// index alone says little in the report.
void BM_SavedScreenEachKind(benchmark::State& state)
{
    const auto samples = draw::samples::GoldenSamples();
    const auto& sample = samples[std::size_t(state.range(0))];
    draw::SavedScreenRenderer renderer;
    // One buffer of the full bitmap size is set before the loop and serves every write, so its
    // allocation is not timed.
    std::vector<std::uint8_t> bmp(draw::kScreenBmpSize);
    renderer.SetScreenBmpOutput(bmp);
    for (auto _ : state) {
        renderer.RenderSavedScreen(sample.record);
        benchmark::DoNotOptimize(renderer.WriteScreenBmp());
    }
    state.SetLabel(sample.name);
}
// The range follows the number of samples, so a new sample gets its case without a change here.
BENCHMARK(BM_SavedScreenEachKind)
    ->DenseRange(0, int(draw::samples::GoldenSamples().size()) - 1)
    ->Unit(benchmark::kMicrosecond);

void BM_SavedScreenLoggerImage(benchmark::State& state)
{
    const auto screens = draw::samples::LoggerImageScreens(100);
    draw::SavedScreenRenderer renderer;
    std::vector<std::uint8_t> bmp(draw::kScreenBmpSize);
    renderer.SetScreenBmpOutput(bmp);
    // One iteration covers all 100 screens; the item count below turns that into screens per
    // second.
    for (auto _ : state)
        for (const auto& record : screens) {
            renderer.RenderSavedScreen(record);
            benchmark::DoNotOptimize(renderer.WriteScreenBmp());
        }
    state.SetItemsProcessed(state.iterations() * std::int64_t(screens.size()));
}
BENCHMARK(BM_SavedScreenLoggerImage)->Unit(benchmark::kMillisecond);

} // namespace
