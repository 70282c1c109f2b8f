/*
 * Zooms a shown chart by pixel rectangles and compares the ranges of its three axes after each
 * zoom and each undo. The fixture fills and shows the chart, over() turns axis values into pixels,
 * and ranges() takes the snapshots that undo has to restore. Pixels depend on the current ranges,
 * so a rectangle has to be built after the zoom before it, not in advance. The last test needs no
 * chart and checks the magnifier cursor.
 */
#include "platform/chart/Chart.h"
#include "platform/chart/ChartInteraction.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using platform::ChartAxisId;

struct Ranges {
    // Axis i has its minimum at 2 * i and its maximum at 2 * i + 1, counting bottom, left, right;
    // automatic uses the same i.
    std::array<double, 6> values;
    std::array<bool, 3> automatic;
    // Compares the doubles exactly, so bounds worked out again from pixels, off by a rounding,
    // would not pass as undone.
    friend bool operator==(const Ranges&, const Ranges&) = default;
};

// A line 0..100 on the bottom axis and 0..50 on the automatic left axis; the right axis is
// set by hand to -5..55.
class ChartZoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<double> x, y;
        for (int i = 0; i <= 100; ++i) {
            x.push_back(i);
            y.push_back(i / 2.0);
        }
        chart.addSeries(platform::SeriesKind::Line).setData(x, y);
        chart.rightAxis().setVisible(true);
        chart.rightAxis().setMinMax(-5, 55);
        // Pixel positions depend on the size, so it is set before the chart is shown; pending
        // events are then handled before a test reads an axis.
        chart.resize(640, 320);
        chart.show();
        QApplication::processEvents();
    }

    Ranges ranges()
    {
        Ranges r {};
        const ChartAxisId ids[] = { ChartAxisId::Bottom, ChartAxisId::Left, ChartAxisId::Right };
        for (std::size_t i = 0; i < 3; ++i) {
            r.values[2 * i] = chart.axis(ids[i]).minimum();
            r.values[2 * i + 1] = chart.axis(ids[i]).maximum();
            r.automatic[i] = chart.axis(ids[i]).isAutomatic();
        }
        return r;
    }

    // The pixel rectangle over bottom values x0..x1 and left values y0..y1.
    QRectF over(double x0, double x1, double y0, double y1)
    {
        // Pixel y grows downwards, so the top left corner takes the higher value y1. Swapped
        // arguments give a negative width and height, like a rectangle drawn backwards.
        return QRectF(QPointF(chart.bottomAxis().pixelOf(x0), chart.leftAxis().pixelOf(y1)),
            QPointF(chart.bottomAxis().pixelOf(x1), chart.leftAxis().pixelOf(y0)));
    }

    platform::Chart chart;
};

TEST_F(ChartZoom, EachZoomTakesItsRectangleAndUndoStepsBackExactly)
{
    const Ranges original = ranges();
    ASSERT_TRUE(chart.zoomToRect(over(20, 60, 10, 40)));
    EXPECT_NEAR(chart.bottomAxis().minimum(), 20, 1e-9);
    EXPECT_NEAR(chart.bottomAxis().maximum(), 60, 1e-9);
    EXPECT_NEAR(chart.leftAxis().minimum(), 10, 1e-9);
    EXPECT_NEAR(chart.leftAxis().maximum(), 40, 1e-9);
    EXPECT_FALSE(chart.leftAxis().isAutomatic());
    // The right axis shows what lies under the same pixels on its own scale.
    EXPECT_GT(chart.rightAxis().minimum(), -5);
    EXPECT_LT(chart.rightAxis().maximum(), 55);
    const Ranges first = ranges();

    ASSERT_TRUE(chart.zoomToRect(over(30, 35, 20, 25)));
    EXPECT_EQ(chart.zoomDepth(), 2);
    EXPECT_NEAR(chart.bottomAxis().minimum(), 30, 1e-9);
    EXPECT_NEAR(chart.bottomAxis().maximum(), 35, 1e-9);

    EXPECT_TRUE(chart.undoZoom());
    EXPECT_EQ(ranges(), first);
    EXPECT_TRUE(chart.undoZoom());
    EXPECT_EQ(ranges(), original);
    EXPECT_TRUE(chart.leftAxis().isAutomatic());
    EXPECT_FALSE(chart.rightAxis().isAutomatic());
    EXPECT_FALSE(chart.undoZoom());
}

TEST_F(ChartZoom, EmptyRectangleChangesNothingAndARebuildForgetsTheZooms)
{
    const Ranges original = ranges();
    // Zero width, zero height, then a NaN height, which a plain "height <= 0" would let through,
    // as comparisons with NaN are false.
    EXPECT_FALSE(chart.zoomToRect(QRectF(100, 50, 0, 80)));
    EXPECT_FALSE(chart.zoomToRect(QRectF(100, 50, 80, 0)));
    EXPECT_FALSE(chart.zoomToRect(QRectF(100, 50, 80, std::nan(""))));
    EXPECT_EQ(chart.zoomDepth(), 0);
    EXPECT_EQ(ranges(), original);

    // A rectangle drawn right to left is the same rectangle.
    ASSERT_TRUE(chart.zoomToRect(over(60, 20, 40, 10)));
    EXPECT_NEAR(chart.bottomAxis().minimum(), 20, 1e-9);
    EXPECT_NEAR(chart.bottomAxis().maximum(), 60, 1e-9);
    chart.clearSeries();
    EXPECT_EQ(chart.zoomDepth(), 0);
    EXPECT_FALSE(chart.undoZoom());
}

TEST(ChartMagnifier, CursorComesFromTheProgramsOwnPicture)
{
    const QCursor cursor = platform::magnifierCursor();
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(cursor.hotSpot(), QPoint(12, 12));
}

} // namespace
