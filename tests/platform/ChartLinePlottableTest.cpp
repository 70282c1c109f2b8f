// Lines drawn from columns and envelopes against the chart engine's own graph drawing every
// point, in images of the same size.
#include "platform/chart/ChartLinePlottable.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using platform::ChartEnvelope;
using platform::ChartLinePlottable;
using platform::ChartSpan;
using platform::StairStyle;

// NaN compares unequal to everything, itself included, so results that may hold it go through
// std::isnan or same() and not through ==.
const double nan = std::numeric_limits<double>::quiet_NaN();
// Serves both as the plot's size and as the size of each image. With margins of zero, a pixel
// position from an axis can be used directly as an image coordinate.
const QSize kImage(700, 300);

struct Data {
    std::vector<double> x;
    std::vector<double> y;
};

// Noise around a slow wave, a one-sample dip, a stretch of NaN, a lone NaN, a point standing
// alone between NaNs, and a long pause in time after which points are sparse.
Data generated()
{
    Data d;
    // A fixed seed gives the same samples on each run. The arithmetic is unsigned, so it wraps on
    // overflow without undefined behaviour.
    unsigned noise = 7u;
    for (int i = 0; i < 120'000; ++i) {
        noise = noise * 1103515245u + 12345u;
        // Keys rise by 1 up to index 100,000 and by 40 after it, so index 100,001 has key 100,040
        // and the last one 899,960, just inside the widest window. They must stay ascending,
        // because the reference graph is told its data is sorted.
        d.x.push_back(i < 100'000 ? i : 100'000 + (i - 100'000) * 40.0);
        // The wave spans 80 to 120 and the noise adds 0 to 4.95, so ordinary samples stay between
        // 80 and 125, within the 0 to 130 of the value axis.
        d.y.push_back(100 + 20 * std::sin(i / 9000.0) + double((noise >> 16) % 100) / 20.0);
    }
    // Far below the 80 that ordinary samples keep to, so losing this one sample when many share a
    // pixel changes the picture visibly.
    d.y[31'337] = 10;
    for (int i = 50'000; i < 53'000; ++i)
        d.y[std::size_t(i)] = nan;
    d.y[70'000] = nan;
    // With 80,000 and 80,002 both NaN, point 80,001 has no neighbour to be joined to.
    d.y[80'000] = nan;
    d.y[80'002] = nan;
    return d;
}

// Leaves the line as the one thing painted and fixes the value range. The key range is left to
// drawn(), which sets it for each window.
void setUp(QCustomPlot& plot)
{
    plot.resize(kImage);
    // Antialiasing would blend edge pixels with the white background, and the pixel tests count
    // exact red only.
    plot.setNotAntialiasedElements(QCP::aeAll);
    // Automatic margins have to be off first, or the layout would compute its own margins in place
    // of the zeros set next.
    plot.axisRect()->setAutoMargins(QCP::msNone);
    plot.axisRect()->setMargins(QMargins(0, 0, 0, 0));
    for (QCPAxis* axis : plot.axisRect()->axes())
        axis->setVisible(false);
    plot.xAxis->grid()->setVisible(false);
    plot.yAxis->grid()->setVisible(false);
    plot.yAxis->setRange(0, 130);
}

// The plot keeps this key range afterwards. Callers rely on that when they then ask for
// coordToPixel, linePixels or nearest points and compare them with the image.
QImage drawn(QCustomPlot& plot, double from, double to)
{
    plot.xAxis->setRange(from, to);
    QImage image(kImage, QImage::Format_RGB32);
    image.fill(Qt::white);
    QCPPainter painter(&image);
    plot.toPainter(&painter, kImage.width(), kImage.height());
    return image;
}

// Pixels of `a` with no pixel of the line in `b` within `reach` pixels; the line is red.
int unmatched(const QImage& a, const QImage& b, int reach = 1)
{
    // The bounds check lives here so that the search around a pixel on the image's edge can step
    // outside without checks of its own.
    const auto red = [](const QImage& image, int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
            image.pixel(x, y) == qRgb(255, 0, 0);
    };
    // The count goes one way: red in `b` that `a` lacks is not noticed. Tests therefore call this
    // twice with the images swapped.
    int misses = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!red(a, x, y))
                continue;
            bool near = false;
            // The search covers a square, diagonals included: a reach of 1 looks at 3 by 3 pixels,
            // a reach of 3 at 7 by 7. Both loops stop at the first match.
            for (int dy = -reach; dy <= reach && !near; ++dy)
                for (int dx = -reach; dx <= reach && !near; ++dx)
                    near = red(b, x + dx, y + dy);
            misses += !near;
        }
    return misses;
}

// The reference with the pixel of every point marked: its rasterizer may cut the tip of a
// spike narrower than a pixel, which a line through the points still reaches.
QImage withPoints(QImage image, const QCustomPlot& plot, const Data& d)
{
    // The image was taken by value, so marking it leaves the caller's copy unmarked for the
    // comparison in the other direction. The plot must still have the key range the image was
    // drawn with.
    for (std::size_t i = 0; i < d.x.size(); ++i) {
        const double x = plot.xAxis->coordToPixel(d.x[i]);
        const double y = plot.yAxis->coordToPixel(d.y[i]);
        // A NaN coordinate fails these comparisons, so NaN samples are skipped before the
        // conversion to int, which would be undefined for them.
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
            image.setPixel(int(x), int(y), qRgb(255, 0, 0));
    }
    return image;
}

// Guards against an empty success: two blank images have no unmatched pixels, so tests also
// require some red.
int redPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == qRgb(255, 0, 0);
    return n;
}

TEST(ChartLinePlottable, DrawsWithinAPixelOfEveryPointDrawn)
{
    const Data d = generated();
    // Pairs each stair style with the engine's equivalent: lsStepRight draws a step at the height
    // of its right point, lsStepLeft at the height of its left one.
    struct Style {
        StairStyle stairs;
        QCPGraph::LineStyle reference;
    };
    const Style styles[] = { { StairStyle::None, QCPGraph::lsLine },
        { StairStyle::Stairs, QCPGraph::lsStepRight },
        { StairStyle::InvertedStairs, QCPGraph::lsStepLeft } };
    // Bounds are in key units across 700 pixels: 31,000 to 33,100 puts three samples on a pixel,
    // while 79,900 to 80,150 leaves 2.8 pixels between samples. In the narrowest window the middle
    // one of the three points is NaN, so what shows there is the segments coming in from points
    // outside it.
    struct Zoom {
        double from;
        double to;
    };
    // The whole log, a tenth around the NaN stretch, a few points a pixel, less than one,
    // across the pause into the sparse points, and a window of three points.
    const Zoom zooms[] = { { -10, 900'000 }, { 45'000, 57'000 }, { 31'000, 33'100 },
        { 79'900, 80'150 }, { 99'000, 160'000 }, { 69'998.5, 70'001.5 } };
    const auto x = platform::makeChartColumn(d.x);
    const auto y = platform::makeChartColumn(d.y);
    for (const Style& style : styles) {
        QCustomPlot ours;
        setUp(ours);
        // No add call follows: constructing the line on the axes attaches it to their plot, which
        // owns it, so nothing here deletes it.
        auto* line = new ChartLinePlottable(ours.xAxis, ours.yAxis);
        line->setPen(QPen(Qt::red));
        line->setStairs(style.stairs);
        line->setData(x, y, d.x.size());
        QCustomPlot reference;
        setUp(reference);
        QCPGraph* graph = reference.addGraph();
        // Adaptive sampling would let the graph thin out dense stretches, and it would no longer
        // be a drawing of every point.
        graph->setAdaptiveSampling(false);
        graph->setPen(QPen(Qt::red));
        graph->setLineStyle(style.reference);
        // The final true promises keys already sorted, which generated() ensures.
        graph->setData(
            QVector<double>(d.x.begin(), d.x.end()), QVector<double>(d.y.begin(), d.y.end()), true);
        for (const Zoom& zoom : zooms) {
            const QImage a = drawn(ours, zoom.from, zoom.to);
            const QImage b = drawn(reference, zoom.from, zoom.to);
            SCOPED_TRACE(testing::Message()
                << "stairs " << int(style.stairs) << " from " << zoom.from << " to " << zoom.to);
            EXPECT_GT(redPixels(a), 0);
            // Checks that nothing extra is drawn, with point marks allowed for so that a full
            // spike tip is not counted as an error.
            EXPECT_EQ(unmatched(a, withPoints(b, reference, d)), 0);
            // Checks that nothing is missing. The unmarked reference is used here, since the marks
            // would also demand a pixel for the point standing alone between NaNs.
            EXPECT_EQ(unmatched(b, a), 0);
        }
    }
}

// A million samples on 700 pixels is over 1,400 to a column, so the dip shows only if reducing the
// data keeps extremes. Nearest-point lookup is checked on the same line.
TEST(ChartLinePlottable, OneSampleDipInAMillionShowsOnTheWholeLog)
{
    std::vector<double> x(1'000'000);
    std::vector<double> y(x.size(), 100.0);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = double(i);
    y[654'321] = 20.0;
    QCustomPlot plot;
    setUp(plot);
    auto* line = new ChartLinePlottable(plot.xAxis, plot.yAxis);
    line->setPen(QPen(Qt::red));
    line->setStairs(StairStyle::InvertedStairs);
    // The vectors are moved from, so the count is written out and not read from x.size(), which
    // could already be that of an emptied vector.
    line->setData(platform::makeChartColumn(std::move(x)), platform::makeChartColumn(std::move(y)),
        1'000'000);
    const QImage image = drawn(plot, 0, 1'000'000);
    // Asked after drawn(), which set the key range: 654,321 of 1,000,000 across 700 pixels falls
    // in column 458.
    const int column = int(plot.xAxis->coordToPixel(654'321));
    const int dip = int(plot.yAxis->coordToPixel(20.0));
    bool shown = false;
    // One column either side is accepted, as rounding may put the vertical stroke next to the
    // computed one.
    for (int dx = -1; dx <= 1; ++dx)
        shown = shown || image.pixel(column + dx, dip) == qRgb(255, 0, 0);
    EXPECT_TRUE(shown);
    // Keys equal their indices here, so the expected index can be read off the key: 654,321 is 0.4
    // away and 654,322 is 0.6 away.
    EXPECT_EQ(line->nearest(654'321.4), 654'321u);
    EXPECT_EQ(line->y(line->nearest(654'321.4)), 20.0);
}

// Wide pens are drawn as separate segments: they must cover what the joined polyline of the
// same pixels covers, with no gap at a join; their square caps may reach half a pen further
// at the tip of a spike, nothing beyond.
TEST(ChartLinePlottable, WideLinesCoverWhatTheirPolylineCovers)
{
    const Data d = generated();
    const auto x = platform::makeChartColumn(d.x);
    const auto y = platform::makeChartColumn(d.y);
    const double zooms[][2] = { { -10, 900'000 }, { 45'000, 57'000 }, { 79'900, 80'150 } };
    for (const int width : { 2, 3 })
        for (const StairStyle stairs : { StairStyle::None, StairStyle::InvertedStairs }) {
            QCustomPlot plot;
            setUp(plot);
            auto* line = new ChartLinePlottable(plot.xAxis, plot.yAxis);
            line->setPen(QPen(Qt::red, width));
            line->setStairs(stairs);
            line->setData(x, y, d.x.size());
            for (const auto& zoom : zooms) {
                // Must come before linePixels() below, which gives the pixels for the window the
                // plot has at that moment.
                const QImage ours = drawn(plot, zoom[0], zoom[1]);
                // The reference strokes each stretch between breaks as joined pieces.
                QImage joined(kImage, QImage::Format_RGB32);
                joined.fill(Qt::white);
                {
                    // The inner block ends the painter before the image is read for comparison.
                    QPainter painter(&joined);
                    painter.setPen(QPen(Qt::red, width));
                    const QVector<QPointF> pixels = line->linePixels();
                    QVector<QPointF> stretch;
                    // Runs one step past the last pixel so that the final stretch is drawn too. At
                    // that step the size test comes first and keeps pixels[i] from being read.
                    for (qsizetype i = 0; i <= pixels.size(); ++i) {
                        const bool end = i == pixels.size() || std::isnan(pixels[i].y()) ||
                            std::isnan(pixels[i].x());
                        if (!end)
                            stretch.append(pixels[i]);
                        // Strokes a stretch at a break or once it has 64 points, which keeps each
                        // polyline short.
                        if (!stretch.isEmpty() && (end || stretch.size() == 64)) {
                            painter.drawPolyline(stretch);
                            // After a break the next stretch starts empty. After a full piece it
                            // starts from that piece's last point, so points 0 to 63 are followed
                            // by a piece beginning at 63 and no gap opens between them.
                            stretch =
                                end ? QVector<QPointF>() : QVector<QPointF> { stretch.last() };
                        }
                    }
                }
                SCOPED_TRACE(testing::Message()
                    << "width " << width << " stairs " << int(stairs) << " from " << zoom[0]);
                EXPECT_GT(redPixels(ours), 0);
                // The wider reach allows for the caps: integer division gives 2 pixels for width 2
                // and 3 for width 3. The opposite check below keeps the default reach of 1, so a
                // gap at a join still fails.
                EXPECT_EQ(unmatched(ours, joined, 1 + (width + 1) / 2), 0);
                EXPECT_EQ(unmatched(joined, ours), 0);
            }
        }
}

// Points land where the axes put their values, on every kind of axis.
TEST(ChartLinePlottable, PointsLandWhereTheAxesPutThem)
{
    struct Axes {
        bool reversed;
        bool logarithmic;
        bool keyVertical;
    };
    const Axes table[] = { { false, false, false }, { true, false, false }, { false, true, false },
        { true, true, false }, { false, false, true }, { true, false, true } };
    const std::vector<double> xs = { 1.5, 2, 3.25, 7, 11 };
    const std::vector<double> ys = { 40, 0.5, 120, 77.7, 3 };
    for (const Axes& axes : table) {
        QCustomPlot plot;
        setUp(plot);
        QCPAxis* key = axes.keyVertical ? plot.yAxis : plot.xAxis;
        QCPAxis* value = axes.keyVertical ? plot.xAxis : plot.yAxis;
        for (QCPAxis* axis : { key, value }) {
            axis->setRangeReversed(axes.reversed);
            if (axes.logarithmic)
                axis->setScaleType(QCPAxis::stLogarithmic);
        }
        // Set after the scale type, and both ranges are above zero as a logarithmic axis needs.
        // They enclose all five points, so none is outside the window.
        key->setRange(1, 12);
        value->setRange(0.25, 130);
        auto* line = new ChartLinePlottable(key, value);
        line->setData(platform::makeChartColumn(xs), platform::makeChartColumn(ys), xs.size());
        const QVector<QPointF> pixels = line->linePixels();
        SCOPED_TRACE(testing::Message()
            << "reversed " << axes.reversed << " logarithmic " << axes.logarithmic
            << " key vertical " << axes.keyVertical);
        // Fatal on mismatch, because the loop below indexes the pixels by point number.
        ASSERT_EQ(pixels.size(), qsizetype(xs.size()));
        for (std::size_t i = 0; i < xs.size(); ++i) {
            // The first coordinate is the position along the key axis and the second along the
            // value axis, even when the key axis is vertical. They are not swapped into image x
            // and y. Equality is exact, with no rounding allowed for.
            EXPECT_EQ(pixels[qsizetype(i)].x(), key->coordToPixel(xs[i]));
            EXPECT_EQ(pixels[qsizetype(i)].y(), value->coordToPixel(ys[i]));
        }
    }
}

// Equality that also accepts NaN against NaN, needed because breaks in the line and missing
// samples are NaN on both sides.
bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Values a float holds exactly, in a float column and in a double column, are the same line:
// the same pixels, extremes, ranges and nearest points.
TEST(ChartLinePlottable, FloatAndDoubleColumnsOfTheSameValuesAreTheSameLine)
{
    const Data d = generated();
    std::vector<float> narrow(d.y.begin(), d.y.end());
    // An infinite sample makes the extremes over everything differ from those over finite values,
    // so both pairs are compared below with something at stake.
    narrow[40'000] = std::numeric_limits<float>::infinity();
    // Widened from the floats and not copied from d.y: most of those doubles would have been
    // rounded in a float, and the two columns would then hold different values.
    const std::vector<double> wide(narrow.begin(), narrow.end());
    const auto x = platform::makeChartColumn(d.x);
    const auto floats = platform::makeChartColumn(narrow);
    const auto doubles = platform::makeChartColumn(wide);
    // Without this the test could pass by comparing two columns of the same type.
    ASSERT_TRUE(floats.holdsFloat());
    ASSERT_FALSE(doubles.holdsFloat());
    const double zooms[][2] = { { -10, 900'000 }, { 45'000, 57'000 }, { 31'000, 33'100 },
        { 69'998.5, 70'001.5 }, { 99'000, 160'000 } };
    for (const StairStyle stairs : { StairStyle::None, StairStyle::InvertedStairs }) {
        QCustomPlot plot[2];
        ChartLinePlottable* line[2];
        for (int i = 0; i < 2; ++i) {
            setUp(plot[i]);
            line[i] = new ChartLinePlottable(plot[i].xAxis, plot[i].yAxis);
            line[i]->setPen(QPen(Qt::red));
            line[i]->setStairs(stairs);
            line[i]->setData(x, i == 0 ? floats : doubles, d.x.size());
        }
        const ChartEnvelope& a = line[0]->envelope();
        const ChartEnvelope& b = line[1]->envelope();
        EXPECT_EQ(a.whole().min, b.whole().min);
        EXPECT_EQ(a.whole().max, b.whole().max);
        EXPECT_EQ(a.whole().gap, b.whole().gap);
        EXPECT_EQ(a.finite().min, b.finite().min);
        EXPECT_EQ(a.finite().max, b.finite().max);
        for (const auto& zoom : zooms) {
            SCOPED_TRACE(testing::Message()
                << "stairs " << int(stairs) << " from " << zoom[0] << " to " << zoom[1]);
            // Drawing also moves both plots to this window, which the pixel comparison below
            // depends on.
            EXPECT_EQ(drawn(plot[0], zoom[0], zoom[1]), drawn(plot[1], zoom[0], zoom[1]));
            const QVector<QPointF> pixels = line[0]->linePixels();
            const QVector<QPointF> others = line[1]->linePixels();
            ASSERT_EQ(pixels.size(), others.size());
            for (qsizetype i = 0; i < pixels.size(); ++i) {
                EXPECT_TRUE(same(pixels[i].x(), others[i].x())) << i;
                EXPECT_TRUE(same(pixels[i].y(), others[i].y())) << i;
            }
            const QCPRange keys(zoom[0], zoom[1]);
            // A default QCPRange is QCustomPlot's way of asking for the value range over all keys,
            // so both the window and the whole line are tried.
            for (const QCPRange& within : { keys, QCPRange() })
                for (const auto sign : { QCP::sdBoth, QCP::sdPositive, QCP::sdNegative }) {
                    bool foundA = false;
                    bool foundB = false;
                    const QCPRange ra = line[0]->getValueRange(foundA, sign, within);
                    const QCPRange rb = line[1]->getValueRange(foundB, sign, within);
                    EXPECT_EQ(foundA, foundB);
                    EXPECT_EQ(ra.lower, rb.lower);
                    EXPECT_EQ(ra.upper, rb.upper);
                }
            const std::size_t near = line[0]->nearest((zoom[0] + zoom[1]) / 2);
            // The middle of a window can fall on a missing sample, as 51,000 does for 45,000 to
            // 57,000, so the values are compared with same().
            EXPECT_EQ(near, line[1]->nearest((zoom[0] + zoom[1]) / 2));
            EXPECT_TRUE(same(line[0]->y(near), line[1]->y(near)));
        }
    }
}

TEST(ChartEnvelope, ExtremesOfAnyRangeMatchAScanOfIt)
{
    // 4,173 values: 4,096 and a tail of 77. Some ranges below sit on that boundary: one ends at
    // 4,097, one element past it, and another covers exactly the tail.
    std::vector<double> values(16 * 16 * 16 + 77);
    unsigned noise = 3u;
    for (double& v : values) {
        noise = noise * 1103515245u + 12345u;
        // Values are 0 to 9,999, so a finite minimum of at least 0 shows that the negative
        // infinity placed below was left out of it.
        v = double((noise >> 8) % 10'000);
    }
    values[4000] = nan;
    values[100] = -std::numeric_limits<double>::infinity();
    ChartEnvelope envelope;
    envelope.build(values);
    EXPECT_EQ(envelope.whole().min, -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(envelope.whole().gap);
    EXPECT_GE(envelope.finite().min, 0.0);
    // Ranges are half-open. 101 to 4,000 just excludes both the infinity at 100 and the NaN at
    // 4,000, 3,990 to 4,010 takes the NaN in, and 17 to 17 is empty.
    const std::pair<std::size_t, std::size_t> ranges[] = { { 0, values.size() }, { 0, 1 }, { 5, 6 },
        { 15, 17 }, { 255, 4097 }, { 3990, 4010 }, { 4001, values.size() }, { 101, 4000 },
        { 17, 17 }, { 4096, values.size() } };
    for (const auto& [first, last] : ranges) {
        // The reference adds the values one at a time, so it does not depend on the structure the
        // envelope built.
        ChartSpan scan;
        for (std::size_t i = first; i < last; ++i)
            scan.add(values[i]);
        const ChartSpan s = envelope.over(values, first, last);
        SCOPED_TRACE(testing::Message() << first << ".." << last);
        EXPECT_EQ(s.empty(), scan.empty());
        // An empty span has no extremes to compare, but its gap flag is still checked below.
        if (!scan.empty()) {
            EXPECT_EQ(s.min, scan.min);
            EXPECT_EQ(s.max, scan.max);
        }
        EXPECT_EQ(s.gap, scan.gap);
    }
}

} // namespace
