#include "platform/chart/Chart.h"
#include "platform/chart/ChartReservedTitles.h"
#include "platform/core/FormatDateTime.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

using platform::Chart;
using platform::ChartAxisId;
using platform::SeriesKind;
using platform::StairStyle;

double day(int d, int h = 0, int m = 0)
{
    return platform::encodeDateTime(2024, 3, d, h, m).value();
}

TEST(ChartSeries, HoldsTheValuesItWasGiven)
{
    Chart chart;
    auto& line = chart.addSeries(SeriesKind::Line);
    line.setData({ 1.0, 2.0, 3.0, 4.0 }, { 5.0, -2.5, 7.25, 0.0 });
    ASSERT_EQ(line.count(), 4u);
    EXPECT_EQ(line.x(2), 3.0);
    EXPECT_EQ(line.y(2), 7.25);
    EXPECT_EQ(line.minY(), -2.5);
    EXPECT_EQ(line.maxY(), 7.25);
    EXPECT_EQ(line.locateX(3.0), 2);
    EXPECT_EQ(line.locateX(3.0000001), -1);

    // Points keep the order they were given in, with their labels.
    auto& points = chart.addSeries(SeriesKind::Points);
    points.addPoint(9.0, 1.0, "7");
    points.addPoint(2.0, 3.0);
    points.addPoint(5.0, 2.0, "12");
    ASSERT_EQ(points.count(), 3u);
    EXPECT_EQ(points.x(0), 9.0);
    EXPECT_EQ(points.label(0), "7");
    EXPECT_EQ(points.label(1), "");
    EXPECT_EQ(points.label(2), "12");
    EXPECT_EQ(points.locateX(2.0), 1);

    auto& box = chart.addSeries(SeriesKind::Rectangle);
    box.setRectangle(10.0, 1.0, 12.0, 4.0);
    EXPECT_EQ(box.count(), 2u);
    EXPECT_EQ(box.maxX(), 12.0);
    EXPECT_EQ(box.maxY(), 4.0);

    // A point without an X cannot stand on a sorted line; it is left out.
    auto& gaps = chart.addSeries(SeriesKind::Line);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    gaps.setData({ 3, nan, 1, 2 }, { 30, 99, 10, nan });
    ASSERT_EQ(gaps.count(), 3u);
    EXPECT_EQ(gaps.x(0), 1.0);
    EXPECT_EQ(gaps.y(2), 30.0);
    EXPECT_EQ(gaps.maxY(), 30.0);
    gaps.addPoint(nan, 5);
    EXPECT_EQ(gaps.count(), 3u);

    auto& empty = chart.addSeries(SeriesKind::Line);
    EXPECT_EQ(empty.count(), 0u);
    EXPECT_EQ(empty.maxY(), 0.0);
    EXPECT_EQ(chart.seriesCount(), 5);
}

TEST(ChartSeries, RemovalByTitleTakesEveryMatchAndKeepsTheCursorOnItsSeries)
{
    Chart chart;
    chart.addSeries(SeriesKind::Line).setTitle("V Max");
    chart.addSeries(SeriesKind::Points).setTitle("Marca");
    chart.addSeries(SeriesKind::Line).setTitle("V Min");
    chart.addSeries(SeriesKind::Points).setTitle("Marca");
    chart.cursor().setFollowedSeries(2);
    EXPECT_EQ(chart.removeSeriesTitled("Marca"), 2);
    ASSERT_EQ(chart.seriesCount(), 2);
    EXPECT_EQ(chart.series(1).title(), "V Min");
    EXPECT_EQ(chart.cursor().followedSeries(), 1);
    chart.clearSeries();
    EXPECT_EQ(chart.seriesCount(), 0);
    EXPECT_EQ(chart.cursor().followedSeries(), -1);
}

TEST(ChartSeries, WalksOverValuesSkipReservedTitles)
{
    Chart chart;
    for (const char* title : { "Vrms ph-n Min", "Superior", "Inferior", "Marca", "", "Dip",
             "LabelDuracion", "marca", "ignorar x" })
        chart.addSeries(SeriesKind::Line).setTitle(title);
    EXPECT_EQ(platform::valueSeriesIndices(chart), (std::vector<int> { 0, 7, 8 }));
}

TEST(ChartAxis, AutomaticRangeSpansActiveFiniteValuesOfItsOwnSeries)
{
    Chart chart;
    auto& left = chart.addSeries(SeriesKind::Line);
    left.setData({ 1, 2, 3 }, { 10, std::numeric_limits<double>::infinity(), 4 });
    auto& hidden = chart.addSeries(SeriesKind::Line);
    hidden.setData({ 0, 9 }, { -100, 100 });
    hidden.setActive(false);
    auto& right = chart.addSeries(SeriesKind::Line);
    right.setVerticalAxis(ChartAxisId::Right);
    right.setData({ 5, 6 }, { 1000, 2000 });

    EXPECT_EQ(chart.leftAxis().minimum(), 4);
    EXPECT_EQ(chart.leftAxis().maximum(), 10);
    EXPECT_EQ(chart.rightAxis().minimum(), 1000);
    EXPECT_EQ(chart.bottomAxis().minimum(), 1);
    EXPECT_EQ(chart.bottomAxis().maximum(), 6);

    chart.leftAxis().setMinMax(-25, 275);
    EXPECT_FALSE(chart.leftAxis().isAutomatic());
    EXPECT_EQ(chart.leftAxis().minimum(), -25);
    EXPECT_EQ(chart.leftAxis().maximum(), 275);
}

TEST(ChartAxis, AutomaticRangeOfOneValueIsWidened)
{
    Chart chart;
    chart.addSeries(SeriesKind::Line).setData({ 1, 2 }, { 230, 230 });
    EXPECT_EQ(chart.leftAxis().minimum(), 229);
    EXPECT_EQ(chart.leftAxis().maximum(), 231);
}

TEST(ChartAxis, LabelsFollowTheValueAndDateTimePatterns)
{
    Chart chart;
    // The desktop's decimal separator: a comma in the run under a German locale.
    EXPECT_EQ(chart.leftAxis().labelText(229.2000001),
        std::getenv("LUMARIX_COMMA_LOCALE") ? "229,2" : "229.2");
    chart.leftAxis().setValueFormat("0.00");
    EXPECT_EQ(
        chart.leftAxis().labelText(0.5), std::getenv("LUMARIX_COMMA_LOCALE") ? "0,50" : "0.50");
    // The desktop's date separator too, as the pickers and tables write dates.
    chart.bottomAxis().setDateTimeFormat("d/m hh:mm");
    EXPECT_EQ(chart.bottomAxis().labelText(day(3, 7, 5)),
        std::getenv("LUMARIX_COMMA_LOCALE") ? "3.3 07:05" : "3/3 07:05");
    chart.bottomAxis().setDateTimeFormat("h'h'");
    EXPECT_EQ(chart.bottomAxis().labelText(day(3, 14)), "14h");
}

// A "d/m <time>" label with the desktop's date separator: a point under the German locale.
QString dayLabel(int dayOfMonth, int month, const char* time)
{
    const QChar separator = std::getenv("LUMARIX_COMMA_LOCALE") ? u'.' : u'/';
    return QString::number(dayOfMonth) + separator + QString::number(month) + u' ' +
        QString::fromLatin1(time);
}

// Three stair lines over two days with a date-time axis: what the time pages draw.
void fillTimeChart(Chart& chart)
{
    const QColor colours[3] = { Qt::red, QColor(0, 128, 0), Qt::blue };
    const char* titles[3] = { "Vrms ph-n Min", "Vrms ph-n Max", "Vrms ph-n Avg" };
    for (int s = 0; s < 3; ++s) {
        std::vector<double> x;
        std::vector<double> y;
        for (int i = 0; i <= 48; ++i) {
            x.push_back(day(3) + i / 24.0);
            y.push_back(225.0 + 5 * s + std::sin(i / 5.0));
        }
        auto& series = chart.addSeries(SeriesKind::Line);
        series.setTitle(titles[s]);
        series.setColor(colours[s]);
        series.setStairs(StairStyle::InvertedStairs);
        series.setData(std::move(x), std::move(y));
    }
    chart.legend().setVisible(true);
    chart.bottomAxis().setDateTimeFormat("d/m h'h'");
    chart.bottomAxis().setIncrement(6.0 / 24.0);
}

TEST(ChartRender, SvgHoldsTheSeriesLegendAndTimeLabels)
{
    Chart chart;
    fillTimeChart(chart);
    auto& marks = chart.addSeries(SeriesKind::Points);
    marks.setTitle("Trans");
    marks.setShowInLegend(false);
    marks.addPoint(day(3, 12), 226.0, "4");
    marks.setMarkStyle(platform::MarkStyle::Label);
    marks.setMarksVisible(true);

    const QString svg = QString::fromUtf8(chart.toSvg(QSize(800, 300)));
    ASSERT_FALSE(svg.isEmpty());
    EXPECT_TRUE(svg.contains("<svg"));
    for (const char* colour : { "#ff0000", "#008000", "#0000ff" })
        EXPECT_TRUE(svg.contains(colour)) << colour;
    EXPECT_TRUE(svg.contains("Vrms ph-n Avg"));
    EXPECT_TRUE(svg.contains(dayLabel(3, 3, "6h")));
    EXPECT_TRUE(svg.contains(dayLabel(4, 3, "18h")));
    EXPECT_EQ(chart.legend().entryCount(), 3);
}

TEST(ChartRender, ThinsTimeLabelsForTheSizeItDrawsAt)
{
    Chart chart;
    fillTimeChart(chart);
    // Each drawing thins for its own size, not for the one laid out before it.
    chart.toImage(QSize(250, 200));
    EXPECT_TRUE(QString::fromUtf8(chart.toSvg(QSize(1200, 300))).contains(dayLabel(3, 3, "6h")));
    EXPECT_FALSE(QString::fromUtf8(chart.toSvg(QSize(250, 300))).contains(dayLabel(3, 3, "6h")));
}

// A page of paper as the chart sees it: the texts drawn upright, with their boxes.
class TextRecorder : public QPaintDevice {
public:
    struct Text {
        QString text;
        QRectF box;
    };

    explicit TextRecorder(QSize size) : size_(size) { }
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<Text>& texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // The resolution a chart's picture has, so that it replays one to one.
        const QPicture picture;
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return picture.logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return picture.logicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) { }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & QPaintEngine::DirtyTransform)
                transform = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags)
            override
        {
        }
        void drawPath(const QPainterPath&) override { }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
        void drawLines(const QLineF*, int) override { }
        void drawRects(const QRectF*, int) override { }
        void drawEllipse(const QRectF&) override { }
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            // Rotated texts are axis titles; the labels stand upright.
            if (transform.isRotating())
                return;
            const QFontMetricsF metrics(item.font());
            const QPointF at = transform.map(p);
            texts.push_back({ item.text(),
                QRectF(at.x(), at.y() - metrics.ascent(), metrics.horizontalAdvance(item.text()),
                    metrics.height()) });
        }

        QTransform transform;
        std::vector<Text> texts;
    };

    QSize size_;
    mutable Engine engine_;
};

// On paper a chart's cell may be low or narrow; its axes then show fewer labels, down to one,
// and never two over each other: at every size a pixel apart, for axes with their own step,
// with the chart library's step, and of time.
TEST(ChartRender, AxisLabelsNeverMeetOnLowOrNarrowPaper)
{
    Chart chart;
    fillTimeChart(chart);
    auto& bars = chart.addSeries(SeriesKind::Line);
    bars.setVerticalAxis(ChartAxisId::Right);
    bars.setData({ day(3), day(5) }, { 0.0, 170.0 });
    chart.rightAxis().setVisible(true);
    chart.leftAxis().setIncrement(25);
    const auto overlaps = [](const std::vector<TextRecorder::Text>& texts) {
        QStringList found;
        const QRegularExpression label(QStringLiteral("^([-0-9.,/: h]+|THD)$"));
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const QRectF both = texts[i].box.intersected(texts[j].box);
                if (label.match(texts[i].text).hasMatch() &&
                    label.match(texts[j].text).hasMatch() && both.width() > 0 &&
                    both.height() > 0)
                    found << texts[i].text + QStringLiteral(" over ") + texts[j].text;
            }
        return found.join(QStringLiteral(", "));
    };
    for (const bool low : { true, false })
        for (int edge = low ? 40 : 120; edge <= (low ? 160 : 420); ++edge) {
            const QSize size = low ? QSize(600, edge) : QSize(edge, 240);
            TextRecorder paper(size);
            QPainter painter(&paper);
            chart.render(painter, QRect(QPoint(0, 0), size), Chart::PictureUse::Paper);
            painter.end();
            EXPECT_EQ(overlaps(paper.texts()).toStdString(), "")
                << size.width() << " x " << size.height();
        }

    // A spectrum's orders named by labels of their own, each at its place.
    Chart spectrum;
    auto& orders = spectrum.addSeries(SeriesKind::Bars);
    std::vector<std::pair<double, QString>> names { { 2.0, QStringLiteral("THD") } };
    for (int order = 0; order < 50; ++order) {
        orders.addPoint(order + 3, 10.0 / (order + 1), QString::number(order));
        names.emplace_back(order + 3, QString::number(order));
    }
    spectrum.bottomAxis().setTextLabels(names);
    spectrum.bottomAxis().setMinMax(1.5, 52.5);
    for (int width = 150; width <= 1200; width += 7) {
        const QSize size(width, 200);
        TextRecorder paper(size);
        QPainter painter(&paper);
        spectrum.render(painter, QRect(QPoint(0, 0), size), Chart::PictureUse::Paper);
        painter.end();
        EXPECT_EQ(overlaps(paper.texts()).toStdString(), "") << width;
        // Wide enough, every order keeps its name.
        if (width == 1200) {
            EXPECT_EQ(std::count_if(paper.texts().begin(), paper.texts().end(),
                          [](const TextRecorder::Text& t) { return t.text == "49"; }),
                1);
        }
    }
}

// Colour of the pixel at chart coordinates (x, y) after drawing into an image.
QColor pixelAt(Chart& chart, const QImage& image, double x, double y)
{
    return image.pixelColor(static_cast<int>(std::lround(chart.bottomAxis().pixelOf(x))),
        static_cast<int>(std::lround(chart.leftAxis().pixelOf(y))));
}

// Rightmost and lowest columns and rows holding anything but white.
QPoint inkExtent(const QImage& image)
{
    QPoint extent(-1, -1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                extent.setX(std::max(extent.x(), x));
                extent.setY(std::max(extent.y(), y));
            }
    return extent;
}

TEST(ChartRender, FillsTheTargetOnDevicesOfAnyResolution)
{
    Chart chart;
    fillTimeChart(chart);
    QPoint extents[2];
    int k = 0;
    for (int dpi : { 96, 600 }) {
        QImage image(QSize(600, 240), QImage::Format_RGB32);
        image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254));
        image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254));
        image.fill(Qt::white);
        QPainter painter(&image);
        chart.render(painter, QRect(20, 10, 500, 200));
        painter.end();
        extents[k++] = inkExtent(image);
    }
    // The legend frame closes the chart at its right side, the time labels at its bottom (a
    // date's '/' reaches lower than the '.' of a German date).
    EXPECT_NEAR(extents[0].x(), 519, 3);
    EXPECT_NEAR(extents[0].y(), 205, 8);
    EXPECT_NEAR(extents[1].x(), extents[0].x(), 3);
    EXPECT_NEAR(extents[1].y(), extents[0].y(), 3);
}

TEST(ChartRender, AxisWithoutLabelsDrawsNoTicks)
{
    Chart chart;
    chart.resize(400, 200);
    chart.leftAxis().setMinMax(0, 100);
    chart.rightAxis().setVisible(true);
    chart.rightAxis().setMinMax(0, 100);
    chart.rightAxis().setIncrement(1);
    for (bool labels : { false, true }) {
        chart.rightAxis().setLabelsVisible(labels);
        const QImage image = chart.toImage(chart.size());
        // Ticks stand out of the plot area by a few pixels, right of the axis line.
        const QRect plot = chart.plotRect();
        int ink = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            ink += image.pixelColor(plot.right() + 3, y) != QColor(Qt::white);
        EXPECT_EQ(ink > 0, labels) << ink;
    }
}

TEST(ChartRender, MarkAtTheTopOrBottomStaysInsideThePlot)
{
    // A box asked above a point at the top, and one asked below a point at the bottom.
    for (const auto& [value, arrow] : { std::pair { 10.0, 3 }, std::pair { 0.0, -18 } }) {
        Chart chart;
        chart.resize(400, 200);
        auto& points = chart.addSeries(SeriesKind::Points);
        points.addPoint(0, 10 - value, "");
        points.addPoint(5, value, "123456");
        points.addPoint(10, 10 - value, "");
        points.setMarkStyle(platform::MarkStyle::Label);
        points.setMarksVisible(true);
        points.setMarksArrowLength(arrow);
        const QImage image = chart.toImage(chart.size());
        // The box's top and bottom edges: long dark rows around the point.
        const QRect plot = chart.plotRect();
        const int middle = static_cast<int>(std::lround(chart.bottomAxis().pixelOf(5)));
        int edges = 0;
        for (int y = plot.top(); y < plot.bottom(); ++y) {
            int run = 0;
            int longest = 0;
            for (int x = middle - 40; x <= middle + 40; ++x) {
                run = qGray(image.pixel(x, y)) < 100 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            edges += longest >= 25;
        }
        EXPECT_EQ(edges, 2) << "value " << value;
    }
}

TEST(ChartRender, MarkAtTheLeftOrRightEndStandsBesideItsPoint)
{
    // A label wider than the room between its point and the plot's edge.
    for (const double at : { 0.0, 10.0 }) {
        Chart chart;
        chart.resize(400, 200);
        auto& points = chart.addSeries(SeriesKind::Points);
        points.addPoint(0, 0, "");
        points.addPoint(at, 5, "Min 175.93 V");
        points.addPoint(10, 10, "");
        points.setMarkStyle(platform::MarkStyle::Label);
        points.setMarksVisible(true);
        points.setPointerVisible(false);
        const QImage image = chart.toImage(chart.size());
        // The box's top edge: the longest dark row of the plot; all of it inside the plot.
        const QRect plot = chart.plotRect();
        int longest = 0;
        for (int y = plot.top() + 1; y < plot.bottom(); ++y) {
            int run = 0;
            for (int x = plot.left() + 1; x < plot.right(); ++x) {
                // The frame's line may fall between two rows of pixels, each half dark.
                run = qGray(image.pixel(x, y)) < 170 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        const int width =
            QFontMetrics(QFont(QString(), 7)).horizontalAdvance(QStringLiteral("Min 175.93 V"));
        EXPECT_GE(longest, width * 9 / 10) << "at " << at;
    }
}

TEST(ChartRender, StairsHoldEachValueOnTheSideTheStyleSays)
{
    struct Case {
        StairStyle style;
        double heldOverFirstInterval;
    };
    for (const Case& c :
        { Case { StairStyle::InvertedStairs, 0.0 }, Case { StairStyle::Stairs, 10.0 } }) {
        Chart chart;
        chart.resize(400, 200);
        auto& line = chart.addSeries(SeriesKind::Line);
        line.setColor(Qt::red);
        line.setLineWidth(3);
        line.setStairs(c.style);
        line.setData({ 0, 1, 2 }, { 0, 10, 0 });
        chart.bottomAxis().setMinMax(-0.5, 2.5);
        chart.leftAxis().setMinMax(-2, 12);
        const QImage image = chart.toImage(chart.size());
        const double other = c.heldOverFirstInterval == 0.0 ? 10.0 : 0.0;
        EXPECT_EQ(pixelAt(chart, image, 0.5, c.heldOverFirstInterval), QColor(Qt::red));
        EXPECT_NE(pixelAt(chart, image, 0.5, other), QColor(Qt::red));
    }
}

TEST(ChartRender, BoxesBandsAndBarsFillTheirAreas)
{
    Chart chart;
    chart.resize(400, 200);
    chart.bottomAxis().setMinMax(0, 10);
    chart.leftAxis().setMinMax(0, 10);
    auto& silver = chart.addSeries(SeriesKind::Rectangle);
    silver.setColor(QColor(0xC0, 0xC0, 0xC0));
    silver.setRectangle(1, 1, 3, 9);
    // The rubber band: a hatched, half transparent black box.
    auto& band = chart.addSeries(SeriesKind::Rectangle);
    band.setColor(Qt::black);
    band.setBrush(Qt::DiagCrossPattern, 50);
    band.setRectangle(4, 1, 6, 9);
    auto& upper = chart.addSeries(SeriesKind::Line);
    upper.setData({ 7, 8 }, { 8, 8 });
    auto& lower = chart.addSeries(SeriesKind::Line);
    lower.setData({ 7, 8 }, { 6, 6 });
    chart.addBand(upper, lower, QColor(0, 0, 255));
    auto& bars = chart.addSeries(SeriesKind::Bars);
    bars.setColor(QColor(0, 200, 0));
    bars.setBarWidthPercent(40);
    bars.setData({ 9, 9.5 }, { 4, 4 });

    const QImage image = chart.toImage(chart.size());
    EXPECT_EQ(pixelAt(chart, image, 2, 5), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(pixelAt(chart, image, 7.5, 7), QColor(0, 0, 255));
    EXPECT_EQ(pixelAt(chart, image, 9, 2), QColor(0, 200, 0));
    // 40 % of the half-unit gap: the bar ends 0.1 either side of its X.
    EXPECT_EQ(pixelAt(chart, image, 9.15, 2), QColor(Qt::white));
    int hatched = 0;
    int clear = 0;
    for (double x = 4.1; x < 5.9; x += 0.05) {
        const QColor c = pixelAt(chart, image, x, 5);
        (c == QColor(Qt::white) ? clear : hatched) += 1;
    }
    EXPECT_GT(hatched, 0);
    EXPECT_GT(clear, 0);
}

// Captured waves put many points on each pixel: their band is filled column by column, which
// must cover exactly the area between the two lines, sloped lines included.
TEST(ChartRender, DenseBandsFillBetweenTheirLinesOnly)
{
    Chart chart;
    chart.resize(400, 200);
    chart.bottomAxis().setMinMax(0, 10);
    chart.leftAxis().setMinMax(0, 12);
    std::vector<double> x, lowY, highY;
    for (int i = 0; i <= 20'000; ++i) {
        x.push_back(i / 2000.0);
        const double ripple = i % 2 ? 0.1 : -0.1;
        lowY.push_back(x.back() * 0.4 + ripple); // 0 to 4
        highY.push_back(6 + x.back() * 0.4 + ripple); // 6 to 10
    }
    auto& upper = chart.addSeries(SeriesKind::Line);
    upper.setData(x, highY);
    auto& lower = chart.addSeries(SeriesKind::Line);
    lower.setData(x, lowY);
    chart.addBand(upper, lower, QColor(0, 0, 255));

    const QImage image = chart.toImage(chart.size());
    const QColor blue(0, 0, 255);
    struct Case {
        double x, y;
        bool filled;
    };
    for (const Case& c : { Case { 1, 3.5, true }, Case { 5, 5, true }, Case { 9, 7.5, true },
             Case { 1, 8, false }, Case { 5, 1, false }, Case { 5, 10, false },
             Case { 9, 1.5, false }, Case { 9, 11.5, false } })
        EXPECT_EQ(pixelAt(chart, image, c.x, c.y) == blue, c.filled) << c.x << ' ' << c.y;
}

// A wide pen over a dense zig-zag is stroked in pieces: none may leave a gap.
TEST(ChartRender, DenseWideLinesCoverTheirWholeLength)
{
    Chart chart;
    chart.resize(400, 200);
    chart.bottomAxis().setMinMax(0, 10);
    chart.leftAxis().setMinMax(0, 10);
    std::vector<double> x, y;
    for (int i = 0; i <= 20'000; ++i) {
        x.push_back(i / 2000.0);
        y.push_back(i % 2 ? 8 : 2);
    }
    auto& line = chart.addSeries(SeriesKind::Line);
    line.setColor(Qt::red);
    line.setLineWidth(3);
    line.setData(x, y);
    const QImage image = chart.toImage(chart.size());
    for (double at = 0.05; at < 10; at += 0.1)
        EXPECT_EQ(pixelAt(chart, image, at, 5), QColor(Qt::red)) << at;
    EXPECT_NE(pixelAt(chart, image, 5, 9), QColor(Qt::red));
}

// An axis title longer than its axis ends in an ellipsis on the screen as in pictures: drawn
// whole it ran past the chart's edge and lost its end unmarked. The axis keeps the full title.
// A box that must be read, as a cursor read-out in a chart of a narrow tiled window, stands
// over the axes' values where it reaches them. The values are drawn blue to tell them apart.
TEST(ChartRender, BoxThatMustBeReadCoversTheAxesValues)
{
    Chart chart;
    chart.resize(320, 70);
    chart.leftAxis().setTitle(QStringLiteral("L1 (A)"));
    for (ChartAxisId id : { ChartAxisId::Left, ChartAxisId::Bottom })
        chart.axis(id).setLabelColor(Qt::blue);
    chart.addSeries(SeriesKind::Line).setData({ 0, 10 }, { 90, 110 });
    auto& box = chart.addSeries(SeriesKind::Points);
    box.setPointerVisible(false);
    box.setMarkStyle(platform::MarkStyle::Label);
    box.setMarksVisible(true);
    box.setMarksClipped(false);
    box.setMarksNamePoints(false);
    box.setMarksAlwaysShown(true);
    box.addPoint(2, 90, QStringLiteral("Time: 08:04:00\rMax 93.488\rAvg 92.1\rMin 90.2"));
    const QImage image = chart.toImage(chart.size());
    const std::optional<QRectF> placed = box.markBox(0);
    ASSERT_TRUE(placed.has_value());
    const QRect inside = placed->toAlignedRect().adjusted(1, 1, -1, -1) & image.rect();
    int blue = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            blue += p.blue() - std::max(p.red(), p.green()) > 40;
        }
    EXPECT_EQ(blue, 0);
}

TEST(ChartRender, AxisTitleLongerThanItsAxisEndsInAnEllipsis)
{
    // `end`: how a cut title ends, its unit kept where it names one quantity while the name's
    // first letters stand beside it ("\u2026(V)" named no channel). A title reaches over the
    // chart's margins above and below its plot: on the low charts of tiled windows the plot
    // alone held "L1N\u2026", not its unit.
    struct Case {
        int height;
        const char* title;
        bool cut;
        const char* end;
    } cases[] = {
        { 300, "Unbalance (%)", false, "" },
        { 60, "Unbalance (%)", true, "\u2026" },
        { 80, "Unbalance (%)", true, "\u2026(%)" },
        { 104, "Unbalance (%)", false, "" },
        { 300, "Unsymmetrie (%)", false, "" },
        { 300, "Frequenz(Hz), Frequenz 10s(Hz), Hz Tol(Hz), Hz Mod(Hz)", true, "\u2026" },
        // Logger channels named the European way on eight charts at the default window, and
        // lower.
        { 82, "L1N (V)", false, "" },
        { 82, "NG (V)", false, "" },
        { 78, "L1N (V)", false, "" },
        { 45, "L1N (V)", true, "\u2026" },
    };
    for (const Case& c : cases) {
        Chart chart;
        chart.resize(500, c.height);
        for (ChartAxisId id : { ChartAxisId::Left, ChartAxisId::Right }) {
            chart.axis(id).setVisible(true);
            chart.axis(id).setTitle(QString::fromUtf8(c.title));
        }
        chart.show();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        // Centred on the plot, a title may reach over the chart's margins above and below it.
        const QRect plot = chart.plotRect();
        const int middle = plot.top() + plot.height() / 2;
        const int length = 2 * std::min(middle, c.height - middle);
        for (ChartAxisId id : { ChartAxisId::Left, ChartAxisId::Right }) {
            const platform::ChartAxis& axis = chart.axis(id);
            const QString shown = axis.shownTitle();
            EXPECT_EQ(axis.title(), QString::fromUtf8(c.title));
            EXPECT_LE(QFontMetrics(chart.font()).horizontalAdvance(shown), length) << c.title;
            EXPECT_EQ(shown != axis.title(), c.cut) << shown.toStdString();
            if (!c.cut)
                continue;
            const QString end = QString::fromUtf8(c.end);
            EXPECT_TRUE(shown.endsWith(end)) << shown.toStdString();
            // What stands before the ellipsis or the kept unit is the title's own beginning.
            const QString lead = shown.left(shown.size() - end.size()).remove(QChar(0x2026));
            EXPECT_TRUE(axis.title().startsWith(lead)) << shown.toStdString();
        }
        // A smaller picture cuts it shorter and leaves the screen's as it was.
        const QString screen = chart.leftAxis().shownTitle();
        chart.toImage(QSize(300, 60));
        EXPECT_EQ(chart.leftAxis().shownTitle(), screen);
    }
}

// A chart in a stack keeps its side titles clear of the edges it shares with its neighbours,
// and reaches over its margins to the others: "%RMS NG (V)%RMS CN (V)" ran together where each
// title reached its chart's edge. A title the room holds stays whole.
TEST(ChartRender, SideTitlesKeepClearOfTheEdgesGiven)
{
    struct Case {
        int height;
        int top; // pixels kept clear
        int bottom;
        const char* title;
        bool whole;
    } cases[] = {
        { 49, 0, 0, "%RMS NG (V)", false },
        { 49, 3, 3, "%RMS NG (V)", false },
        { 49, 3, 0, "%RMS NG (V)", false },
        { 49, 0, 3, "%RMS NG (V)", false },
        { 120, 3, 3, "%RMS NG (V)", true },
        { 82, 3, 3, "L1N (V)", true },
        { 64, 0, 0, "%RMS NG (V)", false },
        { 64, 6, 6, "%RMS NG (V)", false },
    };
    for (const Case& c : cases) {
        const std::string where = std::string(c.title) + " at " + std::to_string(c.height) +
            " px, " + std::to_string(c.top) + "/" + std::to_string(c.bottom) + " clear";
        Chart chart;
        chart.resize(500, c.height);
        chart.setTitleClearance(c.top, c.bottom);
        for (ChartAxisId id : { ChartAxisId::Left, ChartAxisId::Right }) {
            chart.axis(id).setVisible(true);
            chart.axis(id).setTitle(QString::fromUtf8(c.title));
        }
        chart.bottomAxis().setLabelsVisible(false);
        chart.show();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        for (ChartAxisId id : { ChartAxisId::Left, ChartAxisId::Right }) {
            const platform::ChartAxis& axis = chart.axis(id);
            const QRect box = axis.titleBox();
            ASSERT_FALSE(box.isEmpty()) << where;
            EXPECT_GE(box.top(), c.top) << where;
            EXPECT_LE(box.bottom(), c.height - 1 - c.bottom) << where;
            EXPECT_EQ(axis.shownTitle() == axis.title(), c.whole)
                << where << ": " << axis.shownTitle().toStdString();
        }
    }
}

// The box an axis reports for its title holds the title's ink as drawn, on either side, on the
// screen and in a picture of another size, so that what stands beside it can be kept apart.
TEST(ChartRender, TitleBoxHoldsTheDrawnTitle)
{
    struct Case {
        QSize screen;
        QSize picture;
        const char* title;
    } cases[] = {
        { { 500, 200 }, { 500, 200 }, "L1N (V)" },
        { { 500, 49 }, { 300, 80 }, "%RMS NG (V)" },
        { { 400, 65 }, { 400, 120 }, "Unbalance (%)" },
    };
    for (const Case& c : cases) {
        Chart chart;
        chart.resize(c.screen);
        for (ChartAxisId id : { ChartAxisId::Left, ChartAxisId::Right, ChartAxisId::Bottom }) {
            // Labels in blue, told from the black titles.
            chart.axis(id).setVisible(true);
            chart.axis(id).setLabelColor(Qt::blue);
            chart.axis(id).setGridVisible(false);
            if (id != ChartAxisId::Bottom)
                chart.axis(id).setTitle(QString::fromUtf8(c.title));
        }
        chart.addSeries(SeriesKind::Line).setData({ 0, 10 }, { 90, 110 });
        for (const QSize size : { c.screen, c.picture }) {
            const QImage image = chart.toImage(size);
            const QRect plot = chart.plotRect();
            for (ChartAxisId id : { ChartAxisId::Left, ChartAxisId::Right }) {
                const std::string where = std::string(c.title) + " at " +
                    std::to_string(size.height()) +
                    (id == ChartAxisId::Left ? " px, left" : " px, right");
                const QRect box = chart.axis(id).titleBox();
                ASSERT_FALSE(box.isEmpty()) << where;
                // The rows of dark ink in the margin beside the plot, past the ticks.
                const int from = id == ChartAxisId::Left ? 0 : plot.right() + 6;
                const int to = id == ChartAxisId::Left ? plot.left() - 6 : image.width() - 1;
                int top = image.height();
                int bottom = -1;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = from; x <= to; ++x) {
                        const QColor p = image.pixelColor(x, y);
                        if (p.blue() - std::max(p.red(), p.green()) < 40 && p.value() < 128) {
                            top = std::min(top, y);
                            bottom = std::max(bottom, y);
                        }
                    }
                ASSERT_GE(bottom, top) << where;
                EXPECT_LE(box.top(), top) << where;
                EXPECT_GE(box.bottom(), bottom) << where;
                // An advance's side bearings at most beyond the ink.
                EXPECT_LE(top - box.top(), 2) << where;
                EXPECT_LE(box.bottom() - bottom, 2) << where;
                EXPECT_GE(box.left(), id == ChartAxisId::Left ? 0 : plot.right() + 1) << where;
                EXPECT_LE(box.right(), id == ChartAxisId::Left ? plot.left() - 1 : size.width() - 1)
                    << where;
            }
        }
    }
}

TEST(ChartLegend, ListsWhatFitsAndScrollsWithTheWheel)
{
    Chart chart;
    chart.resize(500, 200);
    for (int order = 0; order < 51; ++order)
        chart.addSeries(SeriesKind::Line).setTitle(QString("Order %1").arg(order));
    chart.addSeries(SeriesKind::Line).setActive(false);
    chart.legend().setVisible(true);
    chart.toImage(chart.size());
    const int fits = chart.legend().entryCount();
    EXPECT_GT(fits, 3);
    EXPECT_LT(fits, 51);
    EXPECT_FALSE(chart.toSvg(chart.size()).contains("Order 50"));

    auto* plot = chart.findChild<QWidget*>();
    ASSERT_NE(plot, nullptr);
    const QPointF overLegend(chart.width() - 40, 30);
    auto wheel = [&](int notches) {
        QWheelEvent e(overLegend, plot->mapToGlobal(overLegend), QPoint(),
            QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(plot, &e);
    };
    wheel(100); // past the end: stops at the last entries
    const QString svg = QString::fromUtf8(chart.toSvg(chart.size()));
    EXPECT_TRUE(svg.contains("Order 50"));
    EXPECT_FALSE(svg.contains("Order 0<"));
    // A printout lists every entry and leaves the screen's scrolled place as it was.
    QImage paper(chart.size(), QImage::Format_RGB32);
    {
        QPainter painter(&paper);
        chart.render(painter, paper.rect(), Chart::PictureUse::Paper);
    }
    const QString after = QString::fromUtf8(chart.toSvg(chart.size()));
    EXPECT_TRUE(after.contains("Order 50"));
    EXPECT_FALSE(after.contains("Order 0<"));
    wheel(-100);
    EXPECT_TRUE(chart.toSvg(chart.size()).contains("Order 0<"));

    // Without scrolling the first entries stay.
    chart.legend().setScrollable(false);
    wheel(5);
    EXPECT_TRUE(chart.toSvg(chart.size()).contains("Order 0<"));
}

TEST(ChartLegend, NameLongerThanAFixedWidthEndsInAnEllipsis)
{
    Chart chart;
    chart.resize(500, 200);
    const QString longName = QStringLiteral("200-ms-Periode Mittelwert der Spannung");
    chart.addSeries(SeriesKind::Line).setTitle(QStringLiteral("Min"));
    chart.addSeries(SeriesKind::Line).setTitle(longName);
    chart.legend().setWidth(120);
    chart.legend().setVisible(true);
    const QString svg = QString::fromUtf8(chart.toSvg(chart.size()));
    EXPECT_TRUE(svg.contains(">Min<"));
    EXPECT_FALSE(svg.contains(longName));
    EXPECT_TRUE(svg.contains(QStringLiteral("200-ms-")));
    EXPECT_TRUE(svg.contains(QChar(0x2026)));
}

TEST(ChartEvents, MouseAndKeysReachTheChartsSignals)
{
    Chart chart;
    chart.resize(400, 200);
    chart.toImage(chart.size());
    auto* plot = chart.findChild<QWidget*>();
    ASSERT_NE(plot, nullptr);
    QSignalSpy pressed(&chart, &Chart::mousePressed);
    QSignalSpy released(&chart, &Chart::mouseReleased);
    QSignalSpy keys(&chart, &Chart::keyPressed);
    QSignalSpy axes(&chart, &Chart::axisClicked);

    const QPointF inside(200, 100);
    QMouseEvent press(QEvent::MouseButtonPress, inside, plot->mapToGlobal(inside), Qt::LeftButton,
        Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(plot, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, plot->mapToGlobal(inside),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(plot, &release);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(pressed[0][2].toPoint(), QPoint(200, 100));
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(axes.count(), 0);

    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(plot, &left);
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys[0][0].toInt(), Qt::Key_Left);

    // A click on the left axis' labels names the axis.
    const QPointF onAxis(chart.plotRect().left() - 10, 100);
    QMouseEvent axisPress(QEvent::MouseButtonPress, onAxis, plot->mapToGlobal(onAxis),
        Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(plot, &axisPress);
    QMouseEvent axisRelease(QEvent::MouseButtonRelease, onAxis, plot->mapToGlobal(onAxis),
        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(plot, &axisRelease);
    ASSERT_EQ(axes.count(), 1);
    EXPECT_EQ(axes[0][0].value<platform::ChartAxisId>(), ChartAxisId::Left);
    EXPECT_EQ(axes[0][1].value<Qt::MouseButton>(), Qt::RightButton);
}

TEST(ChartCursor, SnapsToTheFollowedSeriesAndReportsOnlyChanges)
{
    Chart chart;
    chart.resize(600, 300);
    chart.addSeries(SeriesKind::Line).setData({ 0, 1, 2, 3 }, { 5, 6, 7, 8 });
    chart.bottomAxis().setMinMax(0, 3);
    chart.toImage(chart.size()); // lays the axes out
    QSignalSpy snapped(&chart, &Chart::cursorSnapped);
    auto* plot = chart.findChild<QWidget*>();
    ASSERT_NE(plot, nullptr);
    auto moveTo = [&](double x) {
        const QPointF at(chart.bottomAxis().pixelOf(x), 100);
        QMouseEvent move(QEvent::MouseMove, at, plot->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(plot, &move);
    };

    moveTo(2.1);
    EXPECT_EQ(snapped.count(), 0) << "inactive cursor";
    chart.cursor().setActive(true);
    chart.cursor().setFollowedSeries(0);
    moveTo(2.1);
    ASSERT_EQ(snapped.count(), 1);
    EXPECT_EQ(snapped[0][0].toDouble(), 2.0);
    EXPECT_EQ(snapped[0][1].toDouble(), 7.0);
    EXPECT_EQ(snapped[0][3].toInt(), 2);
    EXPECT_EQ(chart.cursor().xValue(), 2.0);
    moveTo(1.9);
    EXPECT_EQ(snapped.count(), 1) << "same point";
    moveTo(0.4);
    EXPECT_EQ(snapped.count(), 2);
    chart.cursor().setXValue(3.0);
    EXPECT_EQ(snapped.count(), 2) << "moving from code raises nothing";
}

// The cursor line stands over the opaque band of a period without measurements, and the
// circle on the snapped point goes when the mouse leaves the chart.
TEST(ChartCursor, LineOverBandsAndCircleOnlyUnderTheMouse)
{
    Chart chart;
    chart.resize(600, 300);
    auto& line = chart.addSeries(SeriesKind::Line);
    line.setColor(Qt::red);
    line.setData({ 0, 1, 2, 3, 4 }, { 5, 5, 5, 5, 5 });
    auto& band = chart.addSeries(SeriesKind::Rectangle);
    band.setColor(Qt::white);
    band.setRectangle(1.5, 0, 2.5, 10);
    chart.bottomAxis().setMinMax(0, 4);
    chart.leftAxis().setMinMax(0, 10);
    chart.toImage(chart.size()); // lays the axes out
    auto* plot = chart.findChild<QWidget*>();
    ASSERT_NE(plot, nullptr);
    chart.cursor().setActive(true);
    chart.cursor().setFollowedSeries(0);
    const QPointF at(chart.bottomAxis().pixelOf(2.1), 100);
    QMouseEvent move(
        QEvent::MouseMove, at, plot->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(plot, &move);
    ASSERT_EQ(chart.cursor().xValue(), 2.0);

    const QImage over = chart.toImage(chart.size());
    EXPECT_LT(qGray(pixelAt(chart, over, 2, 8).rgb()), 100) << "the line inside the band";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(plot, &leave);
    const QImage left = chart.toImage(chart.size());
    EXPECT_LT(qGray(pixelAt(chart, left, 2, 8).rgb()), 100) << "the line stays";
    // Only the circle around the snapped point went.
    const QPointF point(chart.bottomAxis().pixelOf(2), chart.leftAxis().pixelOf(5));
    int changed = 0;
    for (int y = 0; y < over.height(); ++y)
        for (int x = 0; x < over.width(); ++x)
            if (over.pixel(x, y) != left.pixel(x, y)) {
                ++changed;
                EXPECT_LE(std::hypot(x - point.x(), y - point.y()), 8) << x << ", " << y;
            }
    EXPECT_GT(changed, 0);
}

} // namespace

TEST(ChartRender, LogarithmicDecadesReadAlikeInEveryLocale)
{
    Chart chart;
    auto& series = chart.addSeries(SeriesKind::Points);
    series.addPoint(0.01, 50.0);
    platform::ChartAxis& top = chart.topAxis();
    top.setLogarithmic(true);
    top.setMinMax(100, 1e8);
    top.setVisible(true);
    top.setLabelsVisible(true);
    const QString svg = QString::fromUtf8(chart.toSvg(QSize(900, 300)));
    EXPECT_TRUE(svg.contains(QStringLiteral("10\u2076"))) << "10 to the 6th";
    EXPECT_FALSE(svg.contains(QStringLiteral("E+"), Qt::CaseInsensitive));
}
