// A printed report of a million-record log (one logger trend record a second, about eleven
// and a half days) to PDF: the summary and the Voltage and Current section at "1 day" and
// "1 hour", returning to the event loop between the cells as the program does. Reports the
// total time, the pages and pages per second, the time per chart cell, the loop's own share
// (what is neither the builders, the interval caches, the chart drawing nor the PDF writer),
// the PDF size and the peak memory, all in CPU time of the printing thread. --report-pdf=<folder>
// keeps the PDFs for a look.
#include "PeakMemory.h"
#include "app/PrintedLogWindow.h"
#include "logwindow/LogWindowHost.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "model/Records.h"
#include "platform/core/FormatDateTime.h"
#include "print/ForwardingCanvas.h"
#include "print/PainterCanvas.h"
#include "print/ReportJob.h"
#include "print/ReportPrinter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

namespace {

// CPU time of this thread: on a loaded machine wall time would count other programs' turns.
struct Clock {
    using time_point = double;
    static double now()
    {
        timespec t {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + t.tv_nsec * 1e-9;
    }
};
constexpr int kReportRecords = 1'000'000;
constexpr double kOneSecond = 1.0 / 86400.0;
constexpr std::uint8_t kWye = 0xF7; // V1-V3 and I1-I4

double secondsSince(Clock::time_point from)
{
    return Clock::now() - from;
}

void fillTrend(TVen& window)
{
    window.Config.instrumentType = Instrument::Logger6280;
    window.Config.Topol = 0;
    window.Config.NomFa = 'E';
    window.Config.interval = kOneSecond;
    const double start = platform::encodeDateTime(2024, 3, 1).value();
    for (int i = 0; i < kReportRecords; ++i) {
        auto* m = static_cast<Medida*>(MakeRecord(77).release());
        m->time = start + i * kOneSecond;
        m->channelMask = kWye;
        m->channelCount = std::popcount(kWye);
        m->sizeArrays(m->channelCount);
        const double swing = std::sin(i * kOneSecond * 2 * M_PI);
        for (int s = 0; s < m->channelCount; ++s) {
            const double base = s < 3 ? 230.0 + 3 * swing : 100.0 + 40 * swing;
            m->avgValues[std::size_t(s)] = float(base);
            m->maxValues[std::size_t(s)] = float(base + 2);
            m->minValues[std::size_t(s)] = float(base - 2);
        }
        window.Records.Add(RecordPtr(m));
    }
}

// Times what the report asks of the log window.
class TimedSource final : public print::ReportSource {
public:
    explicit TimedSource(TVen& window) : log_(window) { }
    QString caption() const override { return log_.caption(); }
    QString pageCaption(int page) const override { return log_.pageCaption(page); }
    double rangeStart() const override { return log_.rangeStart(); }
    double rangeEnd() const override { return log_.rangeEnd(); }
    char instrumentType() const override { return log_.instrumentType(); }
    const qz::vector& records() const override { return log_.records(); }
    platform::Chart* chart(int page, int index) const override { return log_.chart(page, index); }
    bool chartShown(int page, int index) const override { return log_.chartShown(page, index); }
    QString cell(print::PrintedGrid grid, int row, int column) const override
    {
        return log_.cell(grid, row, column);
    }
    QString text(print::PrintedText name) const override { return log_.text(name); }
    platform::Chart& hiddenChart() override { return log_.hiddenChart(); }
    void setReportWindow(double start, double end) override { log_.setReportWindow(start, end); }
    void beginInterval(double start, double end) override
    {
        const auto t = Clock::now();
        log_.beginInterval(start, end);
        seconds += secondsSince(t);
    }
    void endInterval() override
    {
        const auto t = Clock::now();
        log_.endInterval();
        seconds += secondsSince(t);
    }
    void drawIntervalChart(
        print::ReportSection section, int index, double start, double end) override
    {
        const auto t = Clock::now();
        log_.drawIntervalChart(section, index, start, end);
        seconds += secondsSince(t);
        ++cells;
    }
    int wholeLogCharts(print::ReportSection section) override
    {
        return log_.wholeLogCharts(section);
    }
    platform::Chart* prepareWholeLogChart(print::ReportSection section, int k) override
    {
        return log_.prepareWholeLogChart(section, k);
    }

    double seconds = 0;
    int cells = 0;

private:
    PrintedLogWindow log_;
};

// Times the chart drawing of the canvas.
class TimedCanvas final : public print::ForwardingCanvas {
public:
    using ForwardingCanvas::ForwardingCanvas;

    void drawChart(platform::Chart& chart, const QRect& target, const QSize& logical) override
    {
        const auto t = Clock::now();
        ForwardingCanvas::drawChart(chart, target, logical);
        seconds += secondsSince(t);
    }

    double seconds = 0;
};

QString keptFolder()
{
    for (const QString& argument : QCoreApplication::arguments())
        if (argument.startsWith(QStringLiteral("--report-pdf=")))
            return argument.mid(13);
    return {};
}

// range(0): the index of the group interval (1 "1 day", 5 "1 hour").
void BM_PrintReportToPdf(benchmark::State& state)
{
    LogWindowHost host;
    TVen window(host);
    fillTrend(window);
    window.resize(1600, 1000);
    window.PrepararVistas();
    window.HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
    QCoreApplication::processEvents();

    QTemporaryDir dir;
    const QString folder = keptFolder().isEmpty() ? dir.path() : keptFolder();
    const QString path = folder + QStringLiteral("/report-%1.pdf").arg(state.range(0));
    print::ReportChoices choices;
    choices.summary = true;
    choices[print::ReportSection::VoltsAmps] = true;
    const double first = window.Records.FirstTime();
    choices.period = { std::floor(first), 0, std::floor(window.Records.LastTime()), 23,
        int(state.range(0)), false };
    print::PrintTexts texts;
    texts.frame.now = QStringLiteral("bench");

    double total = 0, inSource = 0, inCharts = 0, inFinish = 0, inStart = 0;
    int cells = 0, pages = 0;
    // The longest wall time the event loop waited between two returns to it.
    double longestGap = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        printer.setFullPage(true);
        const auto t = Clock::now();
        TimedSource source(window);
        {
            const auto b = Clock::now();
            print::PainterCanvas canvas(printer);
            inStart += secondsSince(b);
            TimedCanvas timed(canvas);
            print::ReportPrinter report(timed, source, texts, {});
            auto last = std::chrono::steady_clock::now();
            report.setPump([&] {
                const auto now = std::chrono::steady_clock::now();
                longestGap =
                    std::max(longestGap, std::chrono::duration<double>(now - last).count());
                last = now;
                QCoreApplication::processEvents();
                return true;
            });
            report.PrintReport(choices);
            pages += timed.pageNumber();
            const auto f = Clock::now();
            canvas.finish();
            inFinish += secondsSince(f);
            inCharts += timed.seconds;
        }
        total += secondsSince(t);
        inSource += source.seconds;
        cells += source.cells;
    }
    const double n = double(state.iterations());
    state.counters["total_s"] = total / n;
    state.counters["cells"] = cells / n;
    state.counters["pages"] = pages / n;
    state.counters["pages_per_s"] = total > 0 ? pages / total : 0;
    state.counters["longest_gap_ms"] = 1000 * longestGap;
    state.counters["ms_per_cell"] = cells ? 1000 * total / cells : 0;
    state.counters["builders_s"] = inSource / n;
    state.counters["chart_drawing_s"] = inCharts / n;
    state.counters["pdf_finish_s"] = inFinish / n;
    // What the loop itself costs: neither builders and caches, chart drawing nor the PDF writer.
    state.counters["pdf_start_s"] = inStart / n;
    state.counters["loop_share_pct"] =
        100 * (total - inSource - inCharts - inFinish - inStart) / total;
    state.counters["pdf_MiB"] = QFileInfo(path).size() / 1048576.0;
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_PrintReportToPdf)
    ->ArgName("step")
    ->Arg(1)
    ->Arg(5)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// The "1 hour" report of every interval section cancelled after range(0) seconds, as the
// dialog's Cancel does: the wall time from the request to the dropped document, and whether
// any file is left.
void BM_CancelReport(benchmark::State& state)
{
    LogWindowHost host;
    TVen window(host);
    fillTrend(window);
    window.resize(1600, 1000);
    window.PrepararVistas();
    window.HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
    QCoreApplication::processEvents();

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/cancelled.pdf");
    print::ReportChoices choices;
    for (int s = 0; s < print::kIntervalSectionCount; ++s)
        choices[print::ReportSection(s)] = true;
    choices.period = { std::floor(window.Records.FirstTime()), 0,
        std::floor(window.Records.LastTime()), 23, 5, false };
    print::PrintTexts texts;
    texts.frame.now = QStringLiteral("bench");
    using Wall = std::chrono::steady_clock;
    double latency = 0;
    bool left = false;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        PrintedLogWindow log(window);
        const auto start = Wall::now();
        std::optional<Wall::time_point> asked;
        const print::ReportJobResult result =
            print::runReportJob(printer, log, choices, texts, {}, nullptr, {}, [&] {
                QCoreApplication::processEvents();
                if (!asked && Wall::now() - start > std::chrono::duration<double>(state.range(0)))
                    asked = Wall::now();
                return !asked;
            });
        if (asked)
            latency = std::chrono::duration<double>(Wall::now() - *asked).count();
        left = QFileInfo::exists(path);
        if (!result.cancelled)
            state.SkipWithError("the report ended before the cancel");
    }
    state.counters["cancel_latency_ms"] = 1000 * latency;
    state.counters["file_left"] = left ? 1 : 0;
}
BENCHMARK(BM_CancelReport)
    ->ArgName("after_s")
    ->Arg(3)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
