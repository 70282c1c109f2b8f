// The text export of a generated 1,000,000-record log, to memory and to a file, beside
// writing the same bytes raw.
#include "CountingSink.h"
#include "SyntheticRecords.h"
#include "export/core/ExportText.h"
#include "logfile/AtomicFileWriter.h"
#include "model/RecordList.h"
#include "model/RecordOperations.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// Measures the throughput of the text export into a sink that keeps nothing, into a file, and
// against a plain write of text rendered beforehand. All the benchmarks take their records from
// one log, built on first use before any timing, and their settings from View() and Options().
// Because log and settings stay the same during a run, the size of one export stands for every
// pass.
constexpr std::uint32_t kRecords = 1'000'000;

// Four records a time stamp: voltages and currents, active power, frequency, THD.
const qz::vector& MillionRecordLog()
{
    // The static keeps the list alive until the process ends; the views hold only a pointer to it.
    static const std::unique_ptr<qz::vector> log = [] {
        auto list = std::make_unique<qz::vector>();
        const double start = 46000.0, step = 1.0 / 86400.0;
        // Each turn adds four records, so 250,000 turns make the million, one second apart and
        // spanning about 2.9 days.
        for (std::uint32_t i = 0; i < kRecords / 4; ++i) {
            const double t = start + i * step;
            list->Add(RecordPtr(bench::TrendRecord(t, i % 400)));
            // release() gives up ownership so that the pointer can be cast to the type behind the
            // tag; the RecordPtr passed to Add takes it over again.
            auto* power = static_cast<Medida*>(MakeRecord(PActiva::KindTag).release());
            power->time = t;
            // Four mask bits for the four slots sized next; the arrays must have their size before
            // the loop writes to them.
            power->channelMask = 0x0F;
            power->sizeArrays(4);
            // Watts of a loaded feeder, each phase its own, swinging within the interval.
            for (std::size_t c = 0; c < 4; ++c) {
                const float average = 1234.5f + float(i % 1000) + 100.0f * float(c);
                // For i = 1500 and c = 2 the average is 1234.5 + 500 + 200 = 1934.5, with 1914.25
                // below and 1970.25 above it.
                power->minValues[c] = average - 20.25f;
                power->avgValues[c] = average;
                power->maxValues[c] = average + 35.75f;
            }
            list->Add(RecordPtr(power));
            auto* f = static_cast<UnbalanceVn*>(MakeRecord(Frecuencia::KindTag).release());
            f->time = t;
            f->minValue = 49.95f;
            f->avgValue = 50.0125f;
            f->maxValue = 50.05f;
            list->Add(RecordPtr(f));
            auto* thd = static_cast<Medida*>(MakeRecord(THD::KindTag).release());
            thd->time = t;
            // Bits 0-2 and 4-6 are set, six in all, to match the six slots.
            thd->channelMask = 0x77;
            thd->sizeArrays(6);
            for (std::size_t c = 0; c < 6; ++c)
                thd->avgValues[c] = thd->minValues[c] = thd->maxValues[c] = 2.5f + float(c);
            list->Add(RecordPtr(thd));
        }
        return list;
    }();
    return *log;
}

exportcore::ExportLogView View()
{
    exportcore::ExportLogView view;
    view.records = &MillionRecordLog();
    view.instrument = 'F';
    // The record times lie just above 46,000, so a window from 0 to 1e9 takes in the whole log.
    view.windowStart = 0;
    view.windowEnd = 1e9;
    for (auto& page : view.charts)
        page.fill(true);
    return view;
}

exportcore::ExportOptions Options(bool comma)
{
    using namespace exportcore;
    ExportOptions options;
    for (Param p : { CBVoltage, CBCurrent, CBActPower, CBFrequency, CBTHDV, CBTHDA })
        options.params.set(p);
    // With a comma as both separator and decimal sign, a value such as 49,95 would fall into two
    // fields without the quotes. When comma is false the defaults of ExportOptions stay.
    if (comma) {
        options.separator = ",";
        options.grouping = "\"";
        options.decimalSeparator = ',';
    }
    return options;
}

using bench::CountingSink;

// Keeps the whole output, so that the raw write can repeat exactly the bytes that the export
// produced.
class StringSink : public exportcore::ByteSink {
public:
    void write(const char* data, std::size_t n) override { text.append(data, n); }
    std::string text;
};

void BM_ExportText_Memory(benchmark::State& state)
{
    const auto view = View();
    const auto options = Options(state.range(0) != 0);
    const exportcore::ExportTexts texts;
    std::atomic<bool> cancel { false };
    // Told as the program's dialog is.
    exportcore::ExportProgress progress;
    std::size_t bytes = 0;
    for (auto _ : state) {
        CountingSink sink;
        exportcore::WriteTextExport(options, view, texts, cancel, sink, &progress);
        // The sink is new in each pass, so this is the size of one export, multiplied by the
        // iterations below.
        bytes = sink.bytes;
    }
    state.SetBytesProcessed(std::int64_t(bytes) * state.iterations());
    state.counters["output_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_ExportText_Memory)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({ "comma" })
    ->Unit(benchmark::kMillisecond);

void BM_ExportText_File(benchmark::State& state)
{
    const auto view = View();
    auto options = Options(state.range(0) != 0);
    options.path = (std::filesystem::temp_directory_path() / "lumarix_export_bench.txt").string();
    const exportcore::ExportTexts texts;
    std::atomic<bool> cancel { false };
    exportcore::ExportProgress progress;
    for (auto _ : state)
        exportcore::ExportText(options, view, texts, cancel, &progress);
    // The size has to be read before the file is removed; the file left by the last pass stands
    // for each of them.
    state.SetBytesProcessed(
        std::int64_t(std::filesystem::file_size(options.path)) * state.iterations());
    std::filesystem::remove(options.path);
}
// Wall time: the file's write waits on the disk, which processor time leaves out.
BENCHMARK(BM_ExportText_File)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({ "comma" })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same bytes written raw, for the disk's share of the file case.
void BM_ExportText_RawWrite(benchmark::State& state)
{
    const auto view = View();
    // No comma, so the result belongs beside the file case with argument 0.
    const auto options = Options(false);
    const exportcore::ExportTexts texts;
    std::atomic<bool> cancel { false };
    StringSink sink;
    // Rendered once, ahead of the timed loop, which then pays for writing only.
    exportcore::WriteTextExport(options, view, texts, cancel, sink);
    const std::string path =
        (std::filesystem::temp_directory_path() / "lumarix_export_raw.txt").string();
    for (auto _ : state) {
        logfile::AtomicFileWriter writer(path);
        writer.putBytes(sink.text.data(), sink.text.size());
        // Committing is part of the timed work, so whatever it takes to finish the file counts
        // too.
        writer.commit();
    }
    state.SetBytesProcessed(std::int64_t(sink.text.size()) * state.iterations());
    std::filesystem::remove(path);
}
BENCHMARK(BM_ExportText_RawWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
