/*
 * Checks how vertical axes get their limits. scaleAxis turns a maximum and a minimum into rounded
 * limits, a label increment and the wider limits shown; seriesRange collects those two values from
 * the series of one axis. computeVerticalScales works out the scales of both axes and
 * setVerticalScales puts them on a chart, while applyVerticalScale does it in one call. Limits
 * entered by hand come from a GraficosPanel and are shown without widening.
 */
#include "charts/VerticalScale.h"
#include "charts/GraficosPanel.h"
#include "platform/chart/Chart.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using charts::scaleAxis;
using platform::ChartAxisId;

// One row of the table. The maximum stands before the minimum, as in scaleAxis, but the expected
// results give the minimum first.
struct ScaleTableCase {
    const char* what;
    double maximum;
    double minimum;
    bool manual;
    double expectedMinimum;
    double expectedMaximum;
    double increment;
    double shownMinimum;
    double shownMaximum;
};

class VerticalScaleTable : public ::testing::TestWithParam<ScaleTableCase> { };

TEST_P(VerticalScaleTable, RoundsWidensAndSpacesLabels)
{
    const ScaleTableCase& c = GetParam();
    const charts::AxisScale s = scaleAxis(c.maximum, c.minimum, c.manual);
    EXPECT_NEAR(s.minimum, c.expectedMinimum, 1e-12) << c.what;
    EXPECT_NEAR(s.maximum, c.expectedMaximum, 1e-12) << c.what;
    EXPECT_NEAR(s.increment, c.increment, 1e-12) << c.what;
    EXPECT_NEAR(s.shownMinimum(), c.shownMinimum, 1e-12) << c.what;
    EXPECT_NEAR(s.shownMaximum(), c.shownMaximum, 1e-12) << c.what;
}

// The increment is a fifth of the rounded range, and automatic scales show half an increment more
// at each end: 237 rounds to 250, the step is 50 and the axis shows -25 to 275. Manual limits are
// shown as they are. Equal limits are first moved 1 apart on each side, so 230 becomes 229 to 231,
// and a range without values becomes 0 to 1.
INSTANTIATE_TEST_SUITE_P(Rule, VerticalScaleTable,
    ::testing::Values(ScaleTableCase { "step 50", 237, 0, false, 0, 250, 50, -25, 275 },
        ScaleTableCase { "tiny range", 0.004, 0, false, 0, 0.004, 0.0008, -0.0004, 0.0044 },
        ScaleTableCase { "step 0.01", 0.04, 0.001, false, 0, 0.04, 0.008, -0.004, 0.044 },
        ScaleTableCase { "symmetric", 5, -5, false, -5, 5, 2, -6, 6 },
        ScaleTableCase {
            "no series", charts::kNoMaximum, charts::kNoMinimum, false, 0, 1, 0.2, -0.1, 1.1 },
        ScaleTableCase { "one value", 230, 230, false, 229, 231, 0.4, 228.8, 231.2 },
        ScaleTableCase { "manual exact", 300, 0, true, 0, 300, 60, 0, 300 },
        ScaleTableCase { "manual equal", 50, 50, true, 49, 51, 0.4, 49, 51 },
        ScaleTableCase {
            "manual empty", charts::kNoMaximum, charts::kNoMinimum, true, 0, 1, 0.2, 0, 1 }));

TEST(VerticalScale, SeriesRangeTakesFiniteEndsOfTheAxisOwnSeries)
{
    platform::Chart chart;
    const double inf = std::numeric_limits<double>::infinity();
    chart.addSeries(platform::SeriesKind::Line).setData({ 1, 2, 3 }, { 12, inf, -3 });
    chart.addSeries(platform::SeriesKind::Line).setData({ 1, 2 }, { 40, 7 });
    // A series without points must not disturb the range.
    chart.addSeries(platform::SeriesKind::Line);
    auto& right = chart.addSeries(platform::SeriesKind::Line);
    right.setVerticalAxis(ChartAxisId::Right);
    right.setData({ 1 }, { 1000 });

    const charts::SeriesRange left = charts::seriesRange(chart, ChartAxisId::Left);
    EXPECT_EQ(left.maximum, 40) << "the infinite maximum is left out, its minimum counts";
    EXPECT_EQ(left.minimum, -3);
    EXPECT_EQ(charts::seriesRange(chart, ChartAxisId::Right).maximum, 1000);
}

TEST(VerticalScale, AppliesManualLimitsPerAxisAndLeavesChartsWithoutSeries)
{
    charts::GraficosPanel panel;
    platform::Chart chart;
    // An odd range that no scaling here would give, so it shows whether the axis was touched.
    chart.leftAxis().setMinMax(3, 4);
    charts::applyVerticalScale(chart, panel, 2);
    EXPECT_EQ(chart.leftAxis().minimum(), 3) << "no series: axes kept";

    chart.addSeries(platform::SeriesKind::Line).setData({ 1, 2 }, { 0, 237 });
    panel.ManualDerecha[2] = true;
    // The limits lie in blocks of eight, one entry per chart: the right axis has its maximum from
    // 16 and its minimum from 24. Only the right side is manual here, so the left one is still
    // rounded and widened.
    panel.LimitesManuales[16 + 2] = 300;
    panel.LimitesManuales[24 + 2] = 0;
    charts::applyVerticalScale(chart, panel, 2);
    EXPECT_EQ(chart.leftAxis().minimum(), -25);
    EXPECT_EQ(chart.leftAxis().maximum(), 275);
    EXPECT_EQ(chart.leftAxis().increment(), 50);
    EXPECT_EQ(chart.rightAxis().minimum(), 0);
    EXPECT_EQ(chart.rightAxis().maximum(), 300);
    EXPECT_EQ(chart.rightAxis().increment(), 60);
    EXPECT_FALSE(chart.leftAxis().isAutomatic());
}

TEST(VerticalScale, ScalesComputedBeforeARebuildAreTheOnesSet)
{
    charts::GraficosPanel panel;
    platform::Chart chart;
    chart.addSeries(platform::SeriesKind::Line).setData({ 1, 2 }, { 0, 237 });
    const auto scales = charts::computeVerticalScales(chart, panel, 0);
    ASSERT_TRUE(scales);
    chart.clearSeries();
    // The new values lie far outside the old scale; the limits checked below can only come from
    // the scales computed before the series were cleared.
    chart.addSeries(platform::SeriesKind::Line).setData({ 1, 2 }, { 1000, 2000 });
    charts::setVerticalScales(chart, *scales);
    EXPECT_EQ(chart.leftAxis().minimum(), -25);
    EXPECT_EQ(chart.leftAxis().maximum(), 275);
    EXPECT_EQ(chart.rightAxis().minimum(), -0.1) << "no series on the right: [0, 1] widened";
    EXPECT_FALSE(charts::computeVerticalScales(platform::Chart(), panel, 0));
    // Chart numbers run from 0 to 7, so 8 gives no scales even though the chart has series.
    EXPECT_FALSE(charts::computeVerticalScales(chart, panel, 8));
}

} // namespace
