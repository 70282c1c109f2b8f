// The spreadsheet printout of a generated 100,000-record log of every printed kind: our own
// work alone on a canvas that only counts, and the whole printout into a 1200 dpi PDF; then
// what a page costs, planned and printed as the program does it, on a log of
// LUMARIX_BENCH_RECORDS records (100,000 unless set).
#include "PeakMemory.h"
#include "QtBenchEnvironment.h"

#include "logwindow/SpreadsheetPrintout.h"
#include "print/PageFrame.h"
#include "print/PainterCanvas.h"
#include "sheet/core/SheetPrintout.h"
#include "tests/sheet/core/PrintedKindsLog.h"
#include "tests/support/PdfTestPrinter.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

// Fixed metrics of a 1200 dpi A4 landscape page at the printout's sizes.
class CountingCanvas final : public sheet::SheetCanvas {
public:
    std::size_t cells = 0, characters = 0;
    int pages = 1;
    int pageWidth() const override { return 14031; }
    int pageHeight() const override { return 9921; }
    void newPage() override { ++pages; }
    void setFontSize(double) override { }
    int textHeight(std::string_view) const override { return 186; }
    void textOut(int, int, std::string_view text) override
    {
        ++cells;
        characters += text.size();
    }
    void setPenWidth(int) override { }
    void line(int, int, int, int) override { }
    void landscapeHeader(std::string_view, std::string_view) override { }
};

sheettest::TestPrintLog& logOf(std::size_t count)
{
    static std::map<std::size_t, std::unique_ptr<sheettest::TestPrintLog>> logs;
    auto& log = logs[count];
    if (!log) {
        log = std::make_unique<sheettest::TestPrintLog>();
        sheettest::fillEveryPrintedKind(*log, count);
    }
    return *log;
}

void BM_SheetPrintoutOwnWork(benchmark::State& state)
{
    const auto& log = logOf(std::size_t(state.range(0)));
    const double before = peakMiB();
    CountingCanvas canvas;
    for (auto _ : state) {
        canvas = CountingCanvas();
        benchmark::DoNotOptimize(sheet::PrintSpreadsheet(log, canvas));
    }
    state.counters["pages"] = canvas.pages;
    state.counters["cells"] = double(canvas.cells);
    state.counters["peak_MiB_added"] = peakMiB() - before;
}
BENCHMARK(BM_SheetPrintoutOwnWork)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SheetPrintoutPdf(benchmark::State& state)
{
    const auto& log = logOf(std::size_t(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    const double before = peakMiB();
    int pages = 0;
    for (auto _ : state) {
        auto printer = testsupport::makePdfPrinter(path);
        print::PainterCanvas canvas(*printer);
        canvas.setFontFamily(QStringLiteral("Arial"));
        print::PageFrame frame(canvas, print::FrameTexts {});
        pages = PrintSpreadsheetPage(log, frame);
        canvas.finish();
    }
    state.counters["pages"] = pages;
    state.counters["pdf_MiB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["peak_MiB_added"] = peakMiB() - before;
}
BENCHMARK(BM_SheetPrintoutPdf)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

std::size_t benchRecords()
{
    const char* text = std::getenv("LUMARIX_BENCH_RECORDS");
    const long long records = text ? std::atoll(text) : 0;
    return records > 0 ? std::size_t(records) : 100000;
}

// Seconds on the wall clock: the PDF writer's work counts as much as ours.
double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The printout as Print current page runs it: planned (every line measured, the pages counted),
// then printed page after page into a 1200 dpi PDF and the document finished. Per page: the
// plan's share and the printing's; beside them the longest stretch between two calls of the
// pump, where the program returns to its event loop (the document's finish included): how
// long the window waits at most.
void BM_SheetPrintoutPerPage(benchmark::State& state)
{
    const auto& log = logOf(benchRecords());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    int pages = 0;
    double plan = 0, print = 0, finish = 0, longest = 0;
    for (auto _ : state) {
        auto printer = testsupport::makePdfPrinter(path);
        print::PainterCanvas canvas(*printer);
        canvas.setFontFamily(QStringLiteral("Arial"));
        print::PageFrame frame(canvas, print::FrameTexts {});
        const double start = now();
        double last = start, planned = start;
        longest = 0;
        const auto pump = [&](const sheet::SheetPrintProgress&) {
            const double at = now();
            longest = std::max(longest, at - last);
            last = at;
            return true;
        };
        pages = PrintSpreadsheetPage(
            log, frame,
            [&](int) {
                planned = now();
                return true;
            },
            pump);
        const double printed = now();
        canvas.finish();
        const double finished = now();
        longest = std::max(longest, finished - last);
        plan = planned - start;
        print = printed - planned;
        finish = finished - printed;
    }
    state.counters["records"] = double(log.recordCount());
    state.counters["pages"] = pages;
    state.counters["plan_ms_per_page"] = 1000 * plan / std::max(pages, 1);
    state.counters["print_ms_per_page"] = 1000 * print / std::max(pages, 1);
    state.counters["finish_ms"] = 1000 * finish;
    state.counters["longest_hold_ms"] = 1000 * longest;
    state.counters["pdf_MiB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SheetPrintoutPerPage)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    const bench::QtBenchEnvironment environment;
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
