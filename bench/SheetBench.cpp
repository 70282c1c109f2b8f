// The spreadsheet's fill of one screen on a generated 1,000,000-record log of mixed kinds: one-
// and two-row kinds, one kind hidden by the filter, four records per time stamp.
#include "SyntheticRecords.h"

#include "model/RecordList.h"
#include "model/RecordOperations.h"
#include "sheet/core/GridFill.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr std::uint32_t RecordCount = 1'000'000;
constexpr int VisibleRows = 60;

RecordPtr mixedRecord(std::uint32_t i)
{
    const double time = 46000.0 + (i / 4) / 86400.0;
    // RMS voltage (one row), 200 ms values and THD (two rows), active power (one row).
    static constexpr std::uint8_t kinds[] = { 0, 77, 72, 87 };
    const std::uint8_t kind = kinds[i % 4];
    Medida* trend = bench::TrendRecord(time, i);
    RecordPtr record = MakeRecord(kind);
    auto& m = static_cast<Medida&>(*record);
    const std::uint8_t kindTag = m.kindTag;
    static_cast<Medida&>(m) = *trend;
    m.kindTag = kindTag;
    m.channelCount = 6;
    m.channelMask = kind == 87 ? 0x0F : 0x77;
    delete trend;
    return record;
}

struct MixedLog {
    qz::vector records;
    sheet::FilterMap map;
    sheet::SheetLog log;

    MixedLog()
    {
        for (std::uint32_t i = 0; i < RecordCount; ++i)
            records.Add(mixedRecord(i));
        log.instrument = Instrument::Logger6280;
        map = { { { 0 }, true }, { { 72, sheet::FilterRows::Voltage }, false },
            { { 72, sheet::FilterRows::Current }, false }, { { 77 }, true }, { { 87 }, true } };
    }
};

MixedLog& mixedLog()
{
    static MixedLog log;
    return log;
}

// Fill at a share of the row total: 0 start, 50 middle, 100 end.
void BM_SheetFill(benchmark::State& state)
{
    MixedLog& log = mixedLog();
    sheet::GridState grid(log.map, log.log.instrument, 0);
    std::vector<sheet::SheetRow> rows;
    grid.fill(log.records, log.log, VisibleRows, rows);
    const std::int64_t last = grid.scroll().maximum - grid.scroll().page + 1;
    grid.scroll().position = last * state.range(0) / 100;
    for (auto _ : state) {
        grid.fill(log.records, log.log, VisibleRows, rows);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_SheetFill)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_SheetPrefixRebuild(benchmark::State& state)
{
    MixedLog& log = mixedLog();
    sheet::GridState grid(log.map, log.log.instrument, 0);
    std::vector<sheet::SheetRow> rows;
    for (auto _ : state) {
        grid.filterChanged();
        benchmark::DoNotOptimize(grid.positionOfRecord(log.records, RecordCount / 2));
    }
}
BENCHMARK(BM_SheetPrefixRebuild)->Unit(benchmark::kMillisecond);

// Dragging the thumb: each fill at another position.
void BM_SheetThumbDrag(benchmark::State& state)
{
    MixedLog& log = mixedLog();
    sheet::GridState grid(log.map, log.log.instrument, 0);
    std::vector<sheet::SheetRow> rows;
    grid.fill(log.records, log.log, VisibleRows, rows);
    const std::int64_t last = grid.scroll().maximum - grid.scroll().page + 1;
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int64_t> position(0, last);
    for (auto _ : state) {
        grid.scroll().position = position(random);
        grid.fill(log.records, log.log, VisibleRows, rows);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["fills/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SheetThumbDrag)->Unit(benchmark::kMicrosecond);

} // namespace
