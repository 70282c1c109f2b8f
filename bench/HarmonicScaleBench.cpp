// Converting the harmonics of a million-record analyser log between scales: one pass whatever
// the log holds, also when it has no fundamental records to refer to.
#include "PeakMemory.h"
#include "logwindow/core/HarmonicScale.h"
#include "model/MedidaRecords.h"
#include "model/RecordOperations.h"
#include "model/VHarm.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr std::uint32_t kRecords = 1'000'000;

// Every tenth record voltage or current harmonics (100,000 in all), the others RMS and, when
// asked, fundamental records.
std::unique_ptr<qz::vector> HarmonicLog(bool withFundamental)
{
    auto list = std::make_unique<qz::vector>();
    for (std::uint32_t i = 0; i < kRecords; ++i) {
        const std::uint32_t k = i % 10;
        std::uint8_t tag = k == 9 ? (i % 20 == 9 ? VHarm::KindTag : AHarm::KindTag)
            : k % 2 == 0          ? Medida::KindTag
            : withFundamental     ? MedidaFund::KindTag
                                  : RMSCurrent::KindTag;
        auto record = MakeRecord(tag);
        record->time = 45000 + i / 86400.0;
        if (tag == VHarm::KindTag || tag == AHarm::KindTag) {
            auto& h = static_cast<VHarm&>(*record);
            h.channelMask = 0x07;
            for (int c = 0; c < 3; ++c) {
                h.orders[std::size_t(c)].resize(VHarm::OrderCount);
                for (int o = 0; o < VHarm::OrderCount; ++o)
                    h.orders[std::size_t(c)][std::size_t(o)].average.magnitude = 1.0f + float(o);
            }
        } else {
            auto& m = static_cast<Medida&>(*record);
            m.channelMask = 0x77;
            m.sizeArrays(6);
            for (int c = 0; c < 6; ++c)
                m.maxValues[c] = m.avgValues[c] = m.minValues[c] = 100.0f + float(c);
        }
        list->Add(std::move(record));
    }
    return list;
}

void BM_HarmonicScaleConversion(benchmark::State& state)
{
    const bool withFundamental = state.range(0) != 0;
    auto list = HarmonicLog(withFundamental);
    int from = harmonics::PercentOfFundamental;
    for (auto _ : state) {
        const int to = from == harmonics::PercentOfFundamental ? harmonics::Rms
                                                               : harmonics::PercentOfFundamental;
        benchmark::DoNotOptimize(harmonics::ConvertHarmonicScale(*list, from, to, 0));
        from = to;
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_HarmonicScaleConversion)
    ->ArgName("fundamental")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
