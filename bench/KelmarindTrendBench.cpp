// The Kelmarind trend of a generated analyser log (the nine kinds every 10 minutes): one
// million records and twice as many, so the time per record can be compared.
#include "export/core/KelmarindExport.h"
#include "model/MedidaRecords.h"
#include "model/Pst.h"
#include "model/RecordList.h"
#include "model/RecordOperations.h"
#include "model/UnbalanceVn.h"
#include "model/VHarm.h"

#include "CountingSink.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using bench::CountingSink;

// Builds analyser logs of a chosen size and times their trend export into a sink that only counts.
// The mask made here has the lowest bits set, one per channel: 3 channels give 7, and 8 give 255,
// the most its byte can hold. The caller owns the returned record, and AnalyserLog wraps it in a
// RecordPtr at once. Each benchmark run builds its own log before the timed loop.
Medida* measurement(std::uint8_t tag, double t, int channels, float base)
{
    auto* m = static_cast<Medida*>(MakeRecord(tag).release());
    m->time = t;
    m->channelMask = std::uint8_t((1u << channels) - 1);
    m->channelCount = channels;
    m->sizeArrays(channels);
    for (int c = 0; c < channels; ++c) {
        const auto slot = std::size_t(c);
        m->avgValues[slot] = base + 0.37f * float(c);
        m->minValues[slot] = base - 1.5f;
        m->maxValues[slot] = base + 2.25f;
    }
    return m;
}

std::unique_ptr<qz::vector> AnalyserLog(std::uint32_t records)
{
    auto list = std::make_unique<qz::vector>();
    const double start = 46000.0, step = 10.0 / 1440.0;
    // Nine records share a time stamp, so the total is rounded down to a multiple of nine:
    // 1,000,000 gives 111,111 stamps and 999,999 records.
    for (std::uint32_t i = 0; i < records / 9; ++i) {
        const double t = start + i * step;
        // Climbs from 0 to 976 * 0.013 = 12.688, then starts over, every 977 stamps or about 6.8
        // days, so neighbouring stamps differ in their values.
        const float drift = float(i % 977) * 0.013f;
        list->Add(RecordPtr(measurement(Medida::KindTag, t, 8, 230.1f + drift)));
        list->Add(RecordPtr(measurement(THD::KindTag, t, 3, 2.5f + drift)));
        auto* h = static_cast<VHarm*>(MakeRecord(VHarm::KindTag).release());
        h->time = t;
        for (auto& orders : h->orders)
            for (std::uint32_t k = 0; k < orders.size(); ++k)
                orders[k].average.magnitude = 0.5f + 0.01f * float(k) + drift;
        list->Add(RecordPtr(h));
        list->Add(RecordPtr(measurement(MedidaHalfCycle::KindTag, t, 8, 229.9f - drift)));
        auto* f = static_cast<UnbalanceVn*>(MakeRecord(Frecuencia::KindTag).release());
        f->time = t;
        f->minValue = 49.95f;
        f->avgValue = 50.0f + drift / 100;
        f->maxValue = 50.05f;
        list->Add(RecordPtr(f));
        auto* u = static_cast<UnbalanceVn*>(MakeRecord(UnbalanceVn::KindTag).release());
        u->time = t;
        u->avgValue = 0.5f + drift;
        list->Add(RecordPtr(u));
        auto* p = static_cast<Plt*>(MakeRecord(Plt::KindTag).release());
        p->time = t;
        p->values.resize(3);
        for (std::size_t c = 0; c < 3; ++c)
            p->values[c] = 0.3f + drift;
        list->Add(RecordPtr(p));
        list->Add(RecordPtr(measurement(Mains1V3s::KindTag, t, 4, 1.25f + drift)));
        list->Add(RecordPtr(measurement(Mains2V3s::KindTag, t, 4, 0.75f + drift)));
    }
    return list;
}

void KelmarindTrend(benchmark::State& state)
{
    const auto log = AnalyserLog(std::uint32_t(state.range(0)));
    // The last record's time closes the window, so the export runs over the log's full length.
    const double end = log->LastTime();
    const std::atomic<bool> cancel { false };
    std::size_t bytes = 0;
    for (auto _ : state) {
        CountingSink sink;
        exportcore::WriteKelmarindTrend(*log, 0, end, cancel, sink);
        // Summed over the passes, so the total is reported below without multiplying by the
        // iterations.
        bytes += sink.bytes;
    }
    state.SetBytesProcessed(std::int64_t(bytes));
    // The real count, which the rounding in AnalyserLog leaves slightly under the argument.
    state.counters["records"] = double(log->Count());
}
BENCHMARK(KelmarindTrend)
    ->Arg(1'000'000)
    ->Arg(2'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
