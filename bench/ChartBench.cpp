// Drawing three stair series of a million points each, the size of a long log's page, and
// writing a sample chart for a look by eye (--sample=<file.png>: the copied picture as PNG
// and SVG, and the page as shown on screen).
#include "QtBenchEnvironment.h"
#include "charts/GraficosPanel.h"
#include "charts/VerticalScale.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartHeap.h"
#include "platform/chart/ChartPicture.h"
#include "platform/core/FormatDateTime.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

// At one point a second this covers 1,000,000 / 86,400, about 11.6 days, for each series.
constexpr std::size_t kPoints = 1'000'000;
const QSize kPageSize(1400, 300);

// Index s picks the series, and x[s] and y[s] run in parallel: point i is x[s][i], y[s][i], so
// both must keep the same length.
struct StairData {
    std::vector<double> x[3];
    std::vector<double> y[3];
};

// One point per second from 1 March 2024 with a daily swing and some noise; made once.
const StairData& stairData()
{
    // The lambda runs at the first call only. The result is const, so callers share it by
    // reference and must copy it before changing or moving from it.
    static const StairData data = [] {
        StairData d;
        const double start = platform::encodeDateTime(2024, 3, 1).value();
        const double offsets[3] = { -4.0, 4.0, 0.0 };
        for (int s = 0; s < 3; ++s) {
            d.x[s].resize(kPoints);
            d.y[s].resize(kPoints);
            // Each series starts from its own fixed seed, so the three noises differ while every
            // run draws the same data.
            unsigned noise = 12345u + static_cast<unsigned>(s);
            for (std::size_t i = 0; i < kPoints; ++i) {
                // The unsigned product is meant to wrap around. Only the bits from 16 up are used
                // below, as the low bits of such a generator repeat after short periods.
                noise = noise * 1103515245u + 12345u;
                // Times are in days, so the index in seconds is divided by 86,400; one turn of the
                // sine below is then one day.
                const double t = static_cast<double>(i) / 86400.0;
                d.x[s][i] = start + t;
                // The noise adds 0.00 to 0.99. For s = 2 the offset is 0, so values stay between
                // 227 and 233.99.
                d.y[s][i] = 230.0 + offsets[s] + 3.0 * std::sin(t * 2 * M_PI) +
                    ((noise >> 16) % 100) / 100.0;
            }
        }
        return d;
    }();
    return data;
}

// Adds the three shared series by copy, so it can be called for any number of charts. The copying
// is part of its cost, which is why the benchmarks call it outside their timed sections.
void fill(platform::Chart& chart)
{
    const StairData& data = stairData();
    const QColor colours[3] = { QColor(0, 0, 200), QColor(200, 0, 0), QColor(0, 140, 0) };
    const char* titles[3] = { "Vrms ph-n Min", "Vrms ph-n Max", "Vrms ph-n Avg" };
    for (int s = 0; s < 3; ++s) {
        auto& series = chart.addSeries(platform::SeriesKind::Line);
        series.setTitle(titles[s]);
        series.setColor(colours[s]);
        series.setStairs(platform::StairStyle::InvertedStairs);
        series.setData(data.x[s], data.y[s]);
    }
    chart.legend().setVisible(true);
    chart.legend().setWidth(120);
    chart.bottomAxis().setLabelsVisible(true);
    chart.bottomAxis().setDateTimeFormat("d/m");
    // The axis counts in days, so an increment of 1.0 is a label step of one day, matching the day
    // and month format above.
    chart.bottomAxis().setIncrement(1.0);
    chart.leftAxis().setTitle("L1N (V)");
}

// Paints into a fresh in-memory image of the page size, without showing a widget. Creating the
// image and the painter is therefore part of each drawing that is timed.
void draw(platform::Chart& chart)
{
    QImage image(kPageSize, QImage::Format_RGB32);
    QPainter painter(&image);
    chart.render(painter, QRect(QPoint(0, 0), kPageSize));
}

// The builder's vectors exist already and are moved in; only the layer's work is timed.
void BM_ChartBuildThreeStairSeries(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto chart = std::make_unique<platform::Chart>();
        // The timed part moves the vectors out, which empties them, so each iteration needs its
        // own full copy, made while the clock is stopped.
        StairData data = stairData();
        state.ResumeTiming();
        for (int s = 0; s < 3; ++s) {
            auto& series = chart->addSeries(platform::SeriesKind::Line);
            series.setStairs(platform::StairStyle::InvertedStairs);
            series.setData(std::move(data.x[s]), std::move(data.y[s]));
        }
        state.PauseTiming();
        // Frees the chart and its millions of values while the clock is stopped; left to the end
        // of the scope, this would run after timing had resumed.
        chart.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChartBuildThreeStairSeries)->Unit(benchmark::kMillisecond);

// Each iteration draws a chart that has never been drawn, so whatever the chart prepares at its
// first drawing is measured. Building, filling and freeing it are kept out of the time.
void BM_ChartFirstDraw(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto chart = std::make_unique<platform::Chart>();
        chart->resize(kPageSize);
        fill(*chart);
        state.ResumeTiming();
        draw(*chart);
        state.PauseTiming();
        chart.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChartFirstDraw)->Unit(benchmark::kMillisecond);

void BM_ChartRedraw(benchmark::State& state)
{
    platform::Chart chart;
    chart.resize(kPageSize);
    fill(chart);
    // One untimed drawing first, so the loop measures only the later ones and can be compared with
    // BM_ChartFirstDraw.
    draw(chart);
    for (auto _ : state)
        draw(chart);
}
BENCHMARK(BM_ChartRedraw)->Unit(benchmark::kMillisecond);

void BM_ChartSvg(benchmark::State& state)
{
    platform::Chart chart;
    chart.resize(kPageSize);
    fill(chart);
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = static_cast<std::size_t>(chart.toSvg(kPageSize).size());
    // The size reported is that of the last SVG made; the chart does not change between
    // iterations.
    state.counters["svg_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ChartSvg)->Unit(benchmark::kMillisecond);

// A window dense with dips and swells on one chart over its min and max lines: range(0) events,
// spread over the window (range(1) 0) or in a tenth of it (1), on a chart of range(2) pixels
// high (a page of one chart, or one of eight). Every event value is placed at each drawing.
void BM_ChartDenseEventValues(benchmark::State& state)
{
    const auto events = static_cast<int>(state.range(0));
    const bool clustered = state.range(1) == 1;
    const QSize size(1000, static_cast<int>(state.range(2)));
    platform::Chart chart;
    chart.resize(size);
    std::vector<double> x;
    std::vector<double> low;
    std::vector<double> high;
    // The base lines have 301 points at x = 0 to 300. The low one moves between 223 and 229, and
    // the high one lies 8 above it, between 231 and 237.
    for (int i = 0; i <= 300; ++i) {
        x.push_back(i);
        low.push_back(226 + 3 * std::sin(i / 30.0));
        high.push_back(low.back() + 8);
    }
    // The pairs hold pointers so that the list does not copy the vectors; both lines share the
    // same x values, which are therefore not moved.
    for (const auto& [title, values] : { std::pair("Min", &low), std::pair("Max", &high) }) {
        auto& line = chart.addSeries(platform::SeriesKind::Line);
        line.setTitle(title);
        line.setStairs(platform::StairStyle::InvertedStairs);
        line.setData(x, *values);
    }
    // Index 0 holds the dips and index 1 the swells, here and in the loop that adds the series.
    std::vector<double> at[2];
    std::vector<double> value[2];
    unsigned noise = 12345u;
    for (int e = 0; e < events; ++e) {
        noise = noise * 1103515245u + 12345u;
        // Events alternate, dip then swell, so each series gets half of them and its times stay in
        // rising order.
        const int k = e % 2;
        // Centres each event in its equal share of the window. With 10 events the first share is
        // 0.05, which gives x = 15 when spread and 136.5 when clustered; the last is 0.95, giving
        // 285 and 163.5.
        const double share = (e + 0.5) / events;
        at[k].push_back(clustered ? 135 + 30 * share : 300 * share);
        // Dips fall between 150 and 219, below the low line, and swells between 245 and 264, above
        // the high line, so no event lies on a line.
        value[k].push_back(
            k == 0 ? 150 + double((noise >> 16) % 70) : 245 + double((noise >> 16) % 20));
    }
    std::size_t shown = 0;
    for (int k = 0; k < 2; ++k) {
        auto& marks = chart.addSeries(platform::SeriesKind::Points);
        marks.setTitle(k == 0 ? "Dip" : "Swell");
        marks.setPointer(
            k == 0 ? platform::PointerStyle::DownTriangle : platform::PointerStyle::Triangle);
        marks.setMarkStyle(platform::MarkStyle::Value);
        marks.setMarksBackground(Qt::white);
        marks.setMarksFontSize(7);
        marks.setMarksArrowLength(4);
        marks.setMarksVisible(true);
        // The vectors are moved into the columns and are not usable afterwards; the counts below
        // read the points back from the series.
        marks.setColumns(platform::makeChartColumn(std::move(at[k])),
            platform::makeChartColumn(std::move(value[k])));
    }
    // Fixed axes hold every line and event value: x stays within 0 to 300 and y within 140 to 270.
    chart.bottomAxis().setMinMax(0, 300);
    chart.leftAxis().setMinMax(140, 270);
    QImage image(size, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        chart.render(painter, QRect(QPoint(0, 0), size));
    }
    // One triangle a pixel column of each series is drawn.
    std::size_t triangles = 0;
    // Counted after the timed loop because pixel positions and mark boxes are read from the chart
    // as the last drawing left it.
    for (int s = 0; s < chart.seriesCount(); ++s) {
        const platform::ChartSeries& series = chart.series(s);
        if (series.kind() != platform::SeriesKind::Points)
            continue;
        // A new set for each series, so a dip and a swell in the same column count as two, while
        // two dips at pixels 100.2 and 100.9 count as one.
        std::set<long> columns;
        for (std::size_t i = 0; i < series.count(); ++i) {
            columns.insert(long(std::floor(chart.bottomAxis().pixelOf(series.x(i)))));
            // A mark without a box is one whose value was not placed, so this adds 1 for a placed
            // value and 0 otherwise.
            shown += series.markBox(i).has_value();
        }
        triangles += columns.size();
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["values_shown"] = static_cast<double>(shown);
}
// The product gives 4 x 2 x 2 = 16 runs. The order of the names and lists must match range(0),
// range(1) and range(2) as the function reads them.
BENCHMARK(BM_ChartDenseEventValues)
    ->ArgNames({ "events", "clustered", "height" })
    ->ArgsProduct({ { 10, 30, 100, 300 }, { 0, 1 }, { 500, 70 } })
    ->Unit(benchmark::kMillisecond);

// A page as a user sees it: two stacked panel charts over two days, with a legend, event
// marks, an interruption band and a cursor read-out box.
bool writeSample(const char* path)
{
    // The sheet is the parent given to the charts and is declared before the panel, so it is
    // destroyed after it.
    QWidget sheet;
    sheet.resize(1000, 520);
    charts::GraficosPanel panel;
    for (int i : { 0, 4 }) {
        panel.Creado[i] = panel.Visible[i] = true;
        panel.CrearGrafico(i, &sheet);
    }
    const double start = platform::encodeDateTime(2024, 3, 1).value();
    for (int i : { 0, 4 }) {
        platform::Chart& chart = *panel.Graficos[i];
        // The second chart takes the same curve at a tenth, so 230 V becomes 23 A.
        const double scale = i == 0 ? 1.0 : 0.1;
        const QColor colours[3] = { QColor(0, 0, 200), QColor(200, 0, 0), QColor(0, 140, 0) };
        const char* titles[3] = { "Min", "Max", "Avg" };
        for (int s = 0; s < 3; ++s) {
            std::vector<double> x;
            std::vector<double> y;
            // 144 points a day is one every ten minutes, so two days make 288 points.
            for (int k = 0; k < 2 * 144; ++k) {
                x.push_back(start + k / 144.0);
                y.push_back(scale * (230.0 + (s - 1) * 4.0 + 3.0 * std::sin(k / 20.0)));
            }
            auto& series = chart.addSeries(platform::SeriesKind::Line);
            series.setTitle(QString(i == 0 ? "Vrms ph-n " : "       Arms ") + titles[s]);
            series.setColor(colours[s]);
            series.setStairs(platform::StairStyle::InvertedStairs);
            series.setData(std::move(x), std::move(y));
        }
        chart.legend().setVisible(true);
        chart.legend().setTextColor(i == 0 ? Qt::black : Qt::white);
        chart.legend().setFrameColor(i == 0 ? Qt::black : Qt::white);
        chart.legend().setSymbolsVisible(i == 0);
        chart.leftAxis().setTitle(i == 0 ? "L1N (V)" : "L1 (A)");
        chart.bottomAxis().setDateTimeFormat("d/m h'h'");
        // The axis is in days, so 6.0 / 24.0 steps the labels by six hours.
        chart.bottomAxis().setIncrement(6.0 / 24.0);
        charts::applyVerticalScale(chart, panel, i);
    }
    platform::Chart& volts = *panel.Graficos[0];
    auto& dips = volts.addSeries(platform::SeriesKind::Points);
    dips.setTitle("Dip");
    dips.setShowInLegend(false);
    dips.setColor(QColor(0, 128, 0));
    dips.setPointer(platform::PointerStyle::DownTriangle);
    dips.setMarksVisible(true);
    dips.setMarksArrowLength(4);
    // 0.6 of a day is 14:24 on 1 March. The value lies under the lowest line, which goes down to
    // 230 - 4 - 3 = 223.
    dips.addPoint(start + 0.6, 219.5);
    auto& band = volts.addSeries(platform::SeriesKind::Rectangle);
    band.setTitle("Interr");
    band.setColor(QColor(0xC0, 0xC0, 0xC0));
    // The band covers the full height because the axis limits are read here, after
    // applyVerticalScale has run. It does not follow a later change of scale. It lasts from 04:48
    // to 07:12 on 2 March.
    band.setRectangle(
        start + 1.2, volts.leftAxis().minimum(), start + 1.3, volts.leftAxis().maximum());
    auto& marca = volts.addSeries(platform::SeriesKind::Points);
    marca.setTitle("Marca");
    marca.setShowInLegend(false);
    marca.setPointerVisible(false);
    marca.setMarkStyle(platform::MarkStyle::Label);
    marca.setMarksVisible(true);
    // The box hangs from a point on the lower edge of the plot, so its text must be allowed to run
    // outside the plot area.
    marca.setMarksClipped(false);
    marca.addPoint(start + 1.5, volts.leftAxis().minimum(),
        "Time: 02/03/2024 10:00:00\rVrms ph-n Max 233.1\rVrms ph-n Avg 229.4\rVrms ph-n Min 225.2");
    volts.cursor().setActive(true);
    volts.cursor().setFollowedSeries(0);
    // 10:00 on 2 March, the time written in the read-out above. That text is fixed and is not
    // computed from the series, so the two must be changed together.
    volts.cursor().setXValue(start + 1.0 + 10.0 / 24);
    panel.AjustarTamanyo(sheet.width(), sheet.height(), 22);

    // The bitmap and the SVG of the panel's picture, as the clipboard gets them.
    auto draw = [&panel](QPainter& painter) { panel.drawPicture(painter); };
    // The suffix is added to the whole name: page.png also gives page.png.svg and, further down,
    // page.png.screen.png.
    QFile svg(QString::fromLocal8Bit(path) + ".svg");
    // The steps stop at the first failure, so when the bitmap cannot be saved no SVG is opened or
    // written.
    const bool pictures = platform::bitmapPicture(panel.pictureSize(), draw).save(path) &&
        svg.open(QIODevice::WriteOnly) &&
        svg.write(platform::svgPicture(panel.pictureSize(), draw)) > 0;

    // And the page as the screen shows it.
    sheet.show();
    // Two turns of the event loop: the first lets the layout settle, the second handles the replot
    // that follows from it.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The page is grabbed only when both pictures were written, so true means that all three files
    // were saved.
    return pictures && sheet.grab().save(QString::fromLocal8Bit(path) + ".screen.png");
}

} // namespace

int main(int argc, char** argv)
{
    // Called before any chart exists, so it covers the columns of every chart made here.
    platform::keepFreedChartColumnsInHeap();
    const bench::QtBenchEnvironment environment;
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--sample=", 9) == 0)
            return writeSample(argv[i] + 9) ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
