// Event marks by the hundred thousand: what is drawn of them, their labels, and that every
// single mark stays reachable through its series.
#include "platform/chart/ChartMarkPlottable.h"
#include "platform/chart/Chart.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using platform::ChartMarkPlottable;
using platform::makeChartColumn;

const QSize kMarkImage(700, 300);

struct Marks {
    std::vector<double> x;
    std::vector<float> y;
};

// 200,000 marks a unit apart, values between 100 and 189, one far deeper than the rest.
Marks dense()
{
    Marks m;
    for (int i = 0; i < 200'000; ++i) {
        m.x.push_back(i);
        m.y.push_back(100.0f + float(i * 7 % 90));
    }
    m.y[123'457] = 20.0f;
    return m;
}

struct Plot {
    QSize size = kMarkImage;
    QCustomPlot plot;
    ChartMarkPlottable* marks = new ChartMarkPlottable(plot.xAxis, plot.yAxis);
    platform::MarkLayout placed;

    explicit Plot(const Marks& m)
    {
        plot.resize(size);
        plot.yAxis->setRange(0, 200);
        plot.xAxis->setRange(m.x.front(), m.x.back());
        marks->setData(makeChartColumn(m.x), makeChartColumn(m.y), m.x.size());
        marks->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssTriangleInverted, 9));
        marks->setLowestFirst(true);
        platform::MarkLabelLook look;
        look.visible = true;
        look.font.setPointSize(7);
        marks->setLabelLook(look);
        marks->setLabelText([this](std::size_t i) { return QString::number(marks->y(i)); });
        marks->setLayout(&placed);
    }
    void draw()
    {
        placed.clear();
        plot.resize(size);
        QImage image(size, QImage::Format_RGB32);
        QCPPainter painter(&image);
        plot.toPainter(&painter, size.width(), size.height());
    }
};

TEST(ChartMarkPlottable, DrawsOneMarkAPixelColumnTheExtremeOfIt)
{
    const Marks m = dense();
    Plot p(m);
    p.draw();
    const std::vector<std::size_t> drawn = p.marks->drawnPoints();
    const int width = p.plot.axisRect()->width();
    ASSERT_FALSE(drawn.empty());
    EXPECT_LE(drawn.size(), std::size_t(width + 1));
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), 123'457u), drawn.end());
    // Each drawn mark is the lowest of the marks in its pixel column.
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        const std::size_t from = k == 0 ? 0 : drawn[k - 1] + 1;
        const auto column = [&](std::size_t i) {
            return int(std::floor(p.plot.xAxis->coordToPixel(m.x[i])));
        };
        for (std::size_t i = from; i < m.x.size() && column(i) <= column(drawn[k]); ++i) {
            if (column(i) == column(drawn[k])) {
                ASSERT_LE(m.y[drawn[k]], m.y[i]) << "column " << column(i);
            }
        }
    }

    // Zoomed in, only the visible marks, and each of them.
    p.plot.xAxis->setRange(1000, 1100);
    p.draw();
    const std::vector<std::size_t> near = p.marks->drawnPoints();
    ASSERT_EQ(near.size(), 101u);
    EXPECT_EQ(near.front(), 1000u);
    EXPECT_EQ(near.back(), 1100u);

    // The deepest mark below the value axis leaves its column to the lowest one in sight.
    p.plot.xAxis->setRange(m.x.front(), m.x.back());
    p.plot.yAxis->setRange(30, 200);
    p.draw();
    const std::vector<std::size_t> seen = p.marks->drawnPoints();
    EXPECT_EQ(seen.size(), drawn.size());
    EXPECT_EQ(std::find(seen.begin(), seen.end(), 123'457u), seen.end());
}

TEST(ChartMarkPlottable, LabelsNeverOverlapAndTheExtremesGetTheirs)
{
    Plot p(dense());
    p.draw();
    const auto& labels = p.marks->drawnLabels();
    ASSERT_FALSE(labels.empty());
    // A dense stretch: far fewer labels than marks, none over another, all inside the plot.
    EXPECT_LT(labels.size(), p.marks->drawnPoints().size());
    const QRectF area(p.plot.axisRect()->rect());
    for (std::size_t a = 0; a < labels.size(); ++a) {
        EXPECT_TRUE(area.contains(labels[a].second)) << a;
        for (std::size_t b = a + 1; b < labels.size(); ++b)
            ASSERT_FALSE(labels[a].second.intersects(labels[b].second)) << a << " " << b;
    }
    EXPECT_EQ(labels.front().first, 123'457u);

    // A second series of the same chart avoids the boxes the first one placed.
    auto* other = new ChartMarkPlottable(p.plot.xAxis, p.plot.yAxis);
    const Marks m = dense();
    other->setData(makeChartColumn(m.x), makeChartColumn(m.y), m.x.size());
    platform::MarkLabelLook look;
    look.visible = true;
    other->setLabelLook(look);
    other->setLabelText([](std::size_t) { return QStringLiteral("250.5"); });
    other->setLayout(&p.placed);
    p.draw();
    for (const auto& [i, box] : other->drawnLabels())
        for (const auto& [j, mine] : p.marks->drawnLabels())
            ASSERT_FALSE(box.intersects(mine)) << i << " " << j;
}

// A chart too low for a box above or below a mark, or whose rows other boxes took: the few
// labels stand level with their marks, beside them, clear of the boxes already there.
TEST(ChartMarkPlottable, ALabelWithNoRowAboveOrBelowStandsBesideItsMark)
{
    // Halfway up a plot of 33 pixels: 4 and 13 pixels fit neither above nor below.
    const Marks m { { 0, 40, 100 }, { 100.0f, 100.0f, 100.0f } };
    for (const int height : { 70, 120 }) {
        SCOPED_TRACE(height);
        Plot p(m);
        p.size = QSize(700, height);
        p.plot.xAxis->setRange(-20, 120);
        p.draw();
        std::vector<QRectF> taken;
        if (height > 100) {
            // Tall enough for rows: fill them, as max/min values placed first would.
            for (std::size_t i = 0; i < m.x.size(); ++i) {
                const QPointF at = p.marks->coordsToPixels(m.x[i], m.y[i]);
                taken.push_back(QRectF(at.x() - 20, at.y() - 60, 40, 56));
                taken.push_back(QRectF(at.x() - 20, at.y() + 4, 40, 56));
            }
        }
        p.placed.clear();
        for (const QRectF& box : taken)
            p.placed.addBox(box, box.center());
        QImage image(p.size, QImage::Format_RGB32);
        QCPPainter painter(&image);
        p.plot.toPainter(&painter, p.size.width(), p.size.height());
        const auto& labels = p.marks->drawnLabels();
        ASSERT_EQ(labels.size(), m.x.size());
        for (const auto& [i, box] : labels) {
            const QPointF at = p.marks->coordsToPixels(m.x[i], m.y[i]);
            EXPECT_TRUE(box.top() <= at.y() && at.y() <= box.bottom()) << i;
            EXPECT_FALSE(box.left() <= at.x() && at.x() <= box.right()) << i;
            for (const QRectF& other : taken)
                EXPECT_FALSE(box.intersects(other)) << i;
        }
    }
}

// A crowd of labels whose places near their marks other boxes took: each stands further off,
// where the plot still has room that names its mark; none where the plot has none.
TEST(ChartMarkPlottable, EveryLabelWithNoPlaceNearStandsWhereRoomIsLeft)
{
    Marks m;
    for (int i = 0; i < 40; ++i) {
        m.x.push_back(i);
        m.y.push_back(20.0f + float(i % 3));
    }
    for (const bool roomLeft : { true, false }) {
        SCOPED_TRACE(roomLeft);
        Plot p(m);
        p.size = QSize(1700, 600);
        p.plot.xAxis->setRange(-1, 40);
        p.draw();
        // Boxes over everything within far more than a label's reach of the marks, or over the
        // whole plot.
        const QRectF plot(p.plot.axisRect()->rect());
        const double top = p.marks->markPixel(0).y() - 90;
        const QRectF taken = roomLeft ? plot.adjusted(0, top - plot.top(), 0, 0) : plot;
        p.placed.clear();
        p.placed.addBox(taken, taken.center());
        QImage image(p.size, QImage::Format_RGB32);
        QCPPainter painter(&image);
        p.plot.toPainter(&painter, p.size.width(), p.size.height());
        const auto& labels = p.marks->drawnLabels();
        ASSERT_EQ(labels.size() + p.marks->unplaced().size(), m.x.size());
        if (!roomLeft) {
            EXPECT_TRUE(labels.empty());
            continue;
        }
        ASSERT_EQ(labels.size(), m.x.size());
        for (const auto& [i, box] : labels) {
            EXPECT_FALSE(box.intersects(taken)) << i;
            const QPointF own = p.marks->markPixel(i);
            for (std::size_t j = 0; j < m.x.size(); ++j) {
                const QPointF other = p.marks->markPixel(j);
                if (j == i)
                    continue;
                EXPECT_FALSE(box.contains(other)) << i << " " << j;
                EXPECT_LT(
                    std::abs(box.center().x() - own.x()), std::abs(box.center().x() - other.x()))
                    << i << " " << j;
            }
            for (const auto& [j, mine] : labels)
                EXPECT_TRUE(j == i || !box.intersects(mine)) << i << " " << j;
        }
    }
}

TEST(ChartMarkPlottable, SeriesOfColumnsReachEveryMark)
{
    platform::Chart chart;
    chart.resize(kMarkImage);
    const Marks m = dense();
    auto& dips = chart.addSeries(platform::SeriesKind::Points);
    dips.setTitle(QStringLiteral("Dip"));
    dips.setPointer(platform::PointerStyle::DownTriangle);
    dips.setMarksVisible(true);
    dips.setColumns(makeChartColumn(m.x), makeChartColumn(m.y));
    ASSERT_EQ(dips.count(), m.x.size());
    EXPECT_EQ(dips.minY(), 20.0);
    EXPECT_EQ(dips.maxY(), 189.0);
    // Marks that share a pixel with a deeper one are not drawn, yet found by their time.
    EXPECT_EQ(dips.locateX(123'456.0), 123'456);
    EXPECT_EQ(dips.y(123'456), double(m.y[123'456]));
    chart.bottomAxis().setMinMax(123'450, 123'460);
    chart.leftAxis().setMinMax(0, 200);
    (void)chart.toImage(kMarkImage);
    const QRect plot = chart.plotRect();
    const double x = plot.left() + plot.width() * 0.6;
    const double y = plot.bottom() - plot.height() * (m.y[123'456] / 200.0);
    EXPECT_EQ(dips.pointAt(QPointF(x, y)), 123'456);

    // A point added by hand keeps the order of time.
    dips.addPoint(0.5, 50.0);
    EXPECT_EQ(dips.x(1), 0.5);
    EXPECT_EQ(dips.count(), m.x.size() + 1);
}

} // namespace
