// A Voltage and Current page of a 1,000,000-record log: eight charts of three series each.
// One cursor snap with its read-outs, the max/min marks, and one redraw of the page to
// compare the marks with.
#include "charts/CursorReadout.h"
#include "charts/MaxMinMarks.h"
#include "charts/ReadoutBox.h"
#include "platform/chart/Chart.h"
#include "platform/core/FormatDateTime.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Times cursor read-outs, extreme marks and redraws over one set of charts that all three
// benchmarks share. The charts are built on the first call of page(), before any timed loop
// starts, and live until the process ends. State that one benchmark leaves on them is therefore
// still there when the next one runs.
constexpr std::size_t kReadoutRecords = 1'000'000;
constexpr int kCharts = 8;

struct Page {
    std::array<std::unique_ptr<platform::Chart>, kCharts> charts;
    double first = 0;
};

Page& page()
{
    static Page p = [] {
        Page made;
        made.first = platform::encodeDateTime(2024, 3, 1).value();
        std::vector<double> x(kReadoutRecords);
        // Times are day fractions, one record a second: record 86,400 stands one day after the
        // first.
        for (std::size_t i = 0; i < kReadoutRecords; ++i)
            x[i] = made.first + double(i) / 86400.0;
        const char* titles[3] = { "L1 Max", "L1 Avg", "L1 Min" };
        const platform::SeriesValues shown[3] = { platform::SeriesValues::Maximum,
            platform::SeriesValues::Average, platform::SeriesValues::Minimum };
        for (int c = 0; c < kCharts; ++c) {
            made.charts[std::size_t(c)] = std::make_unique<platform::Chart>();
            for (int s = 0; s < 3; ++s) {
                std::vector<double> y(kReadoutRecords);
                for (std::size_t i = 0; i < kReadoutRecords; ++i)
                    y[i] = 230.0 + (s - 1) * 4.0 + 3.0 * std::sin(double(i) * 1e-4 + c);
                platform::ChartSeries& series =
                    made.charts[std::size_t(c)]->addSeries(platform::SeriesKind::Line);
                series.setTitle(titles[s]);
                series.setRole({ shown[s] });
                // All 24 series use the same times, so x has to survive the call; y is rebuilt for
                // each series and can be given away.
                series.setData(x, std::move(y));
            }
        }
        return made;
    }();
    return p;
}

void BM_CursorSnapEightCharts(benchmark::State& state)
{
    Page& p = page();
    charts::ReadoutContext context;
    context.page = 2;
    // Starts a quarter of a day in, at record 21,600, and moves on one second a pass without
    // wrapping, so the walk stays inside the log for some 978,000 passes.
    double x = p.first + 0.25;
    for (auto _ : state) {
        x += 1.0 / 86400.0;
        context.x = x;
        for (int c = 0; c < kCharts; ++c) {
            platform::Chart& chart = *p.charts[std::size_t(c)];
            chart.cursor().setXValue(x);
            context.chart = c;
            charts::showReadoutBox(
                chart, x, charts::composeReadout(context, charts::readoutSeriesAt(chart, x)));
        }
    }
}
BENCHMARK(BM_CursorSnapEightCharts)->Unit(benchmark::kMicrosecond);

void BM_MaxMinMarksEightCharts(benchmark::State& state)
{
    // From the second pass on, markChart meets charts that it has already marked.
    Page& p = page();
    for (auto _ : state)
        for (auto& chart : p.charts)
            charts::markChart(*chart, charts::MarkRule::MaxElseMin, {}, false, '.');
}
BENCHMARK(BM_MaxMinMarksEightCharts)->Unit(benchmark::kMillisecond);

void BM_PageRedrawEightCharts(benchmark::State& state)
{
    Page& p = page();
    QImage image(1400, 150, QImage::Format_RGB32);
    for (auto _ : state)
        for (auto& chart : p.charts) {
            // A QImage takes one active painter at a time, so this one must end before the next
            // chart's begins.
            QPainter painter(&image);
            chart->render(painter, image.rect());
        }
}
BENCHMARK(BM_PageRedrawEightCharts)->Unit(benchmark::kMillisecond);

} // namespace
