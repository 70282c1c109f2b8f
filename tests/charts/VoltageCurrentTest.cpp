/*
 * Fills logs with measurements and events, draws one channel with GraficarVoltsAmps and checks the
 * series, axes and option boxes that come out. VoltsAmpsData says which quantities the log holds,
 * and VoltsAmpsOptions goes both ways: the builder reads the boxes already checked and writes back
 * which are checked, visible and enabled. Most checks look series up by title; the tests of
 * one-instant and zoomed windows also render the chart and look for the curve's colour in the
 * pixels.
 */
#include "charts/VoltageCurrent.h"

#include "BuilderTestLog.h"
#include "platform/chart/Chart.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using namespace buildertest;
using charts::VoltsAmpsOptions;

// Measurements of channels V1-V3 and I1-I3 every minute for ten minutes, a dip and a swell on
// V1, an interruption of V1 and of V2, a rapid voltage change and a transient on V1.
class VoltageCurrentPage : public ::testing::Test {
protected:
    VoltageCurrentPage()
    {
        // Mask 0x77 covers channels 0-2 and 4-6. Channel 0 averages the value passed, with a
        // minimum 2 below and a maximum 2 above it; each further channel lies 10 higher, so
        // channel 4 starts at 240.
        for (int i = 0; i < 10; ++i)
            log.add(measurement(77, at(i), 0x77, 200.0f + float(i)));
        auto* dip = event<Dip>(68, at(3), 0);
        dip->extremeValue = 150;
        log.add(dip);
        auto* swell = event<Dip>(80, at(5), 0);
        swell->extremeValue = 260;
        log.add(swell);
        auto* interruption = event<Interrupcion>(73, at(6), 0);
        // Durations count in days: 30 / 86400 is the half minute that the label writes as
        // "0m:30s".
        interruption->duration = 30.0 / 86400.0;
        log.add(interruption);
        // The interruption of V2 gives the chart of channel 1 a band of its own, which the test of
        // manual limits relies on.
        log.add(event<Interrupcion>(73, at(6), 1));
        log.add(event<VRT>(83, at(7), 0));
        auto* transient = static_cast<Transitorio*>(MakeRecord(84).release());
        transient->time = at(8);
        transient->channelMask = 0x01;
        transient->extra1 = 1;
        log.add(transient);
        // Without these flags the builder draws no measurement curves, even though the records are
        // in the log.
        data.medidaV = data.medidaA = true;
    }

    // Returns the first series of that title, or null. The pointer belongs to the chart as last
    // built, so look it up again after each build.
    const platform::ChartSeries* find(const QString& title) const
    {
        for (int i = 0; i < chart.seriesCount(); ++i)
            if (chart.series(i).title() == title)
                return &chart.series(i);
        return nullptr;
    }

    // The window goes to the context and to the builder alike, and the two must agree. By default
    // it takes in every record of the fixture.
    void build(int channel, double from = at(0), double to = at(9))
    {
        charts::GraficarVoltsAmps(
            chart, log.context(from, to), options, data, channel, from, to, true);
    }

    TestLog log;
    charts::VoltsAmpsData data;
    VoltsAmpsOptions options {};
    platform::Chart chart;
};

TEST_F(VoltageCurrentPage, VoltageChartHoldsStairsAndEveryMark)
{
    build(0);
    // The options start out empty, so it is the builder that has checked this box.
    EXPECT_TRUE(options[charts::RBNormalPeriod].checked);
    const platform::ChartSeries* avg = find(QStringLiteral("200ms Period Avg"));
    const platform::ChartSeries* min = find(QStringLiteral("200ms Period Min"));
    const platform::ChartSeries* max = find(QStringLiteral("200ms Period Max"));
    ASSERT_TRUE(avg && min && max);
    ASSERT_EQ(avg->count(), 10u);
    EXPECT_EQ(avg->x(4), at(4));
    EXPECT_EQ(avg->y(4), 204);
    EXPECT_EQ(max->y(9), 211);
    EXPECT_EQ(min->y(0), 198);
    EXPECT_EQ(avg->color(), platform::colorFromBgr(log.colors[1]));
    EXPECT_EQ(max->color(), platform::colorFromBgr(log.colors[0]));
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("L1N (V)"));

    // Values 198-211 and the events' 150 to 260: steps of 50 give 150-300, widened by half
    // the increment of 30.
    EXPECT_NEAR(chart.leftAxis().minimum(), 135, 1e-9);
    EXPECT_NEAR(chart.leftAxis().maximum(), 315, 1e-9);

    const platform::ChartSeries* band = find(QStringLiteral("Interr"));
    ASSERT_TRUE(band);
    EXPECT_EQ(band->minX(), at(6));
    EXPECT_EQ(find(QStringLiteral("LabelDuracion"))->label(0), QStringLiteral("0m:30s"));
    EXPECT_EQ(find(QStringLiteral("Dip"))->y(0), 150);
    EXPECT_EQ(find(QStringLiteral("Swell"))->y(0), 260);
    EXPECT_EQ(find(QStringLiteral("VRT_Cross"))->y(0), 230);
    const platform::ChartSeries* trans = find(QStringLiteral("Trans"));
    ASSERT_TRUE(trans);
    EXPECT_EQ(trans->x(0), at(8));
}

TEST_F(VoltageCurrentPage, CurrentChartTakesCurrentValuesAndNoVoltageMarks)
{
    // An exponent of 3 shows the channel in thousands, which changes the values and the unit in
    // the title together: 240 A becomes 0.24 with "kA".
    log.panel.Exponentes[0][4] = 3;
    build(4);
    const platform::ChartSeries* avg = find(QStringLiteral("200ms Period Avg"));
    ASSERT_TRUE(avg);
    EXPECT_DOUBLE_EQ(avg->y(0), 0.24); // channel 4 of 240 A in kA
    EXPECT_EQ(avg->color(), platform::colorFromBgr(log.colors[4]));
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("L1 (kA)"));
    EXPECT_FALSE(find(QStringLiteral("Dip")));
    EXPECT_FALSE(find(QStringLiteral("Trans")));
    EXPECT_FALSE(find(QStringLiteral("Interr")));
}

TEST_F(VoltageCurrentPage, ChartWithOnlyMarksSpansTheTimeWindow)
{
    // With no curves drawn, the marks alone must not set the time axis: it keeps the window from
    // minute 1 to minute 9, though the last mark stands at minute 8.
    data.medidaV = data.medidaA = false;
    build(0, at(1), at(9));
    ASSERT_TRUE(find(QStringLiteral("Trans")));
    EXPECT_EQ(chart.bottomAxis().minimum(), at(1));
    EXPECT_EQ(chart.bottomAxis().maximum(), at(9));
}

// Whether the image shows `color` within a pixel of chart coordinates (x, y).
bool inked(platform::Chart& chart, const QImage& image, double x, double y, const QColor& color)
{
    const int px = int(std::lround(chart.bottomAxis().pixelOf(x)));
    const int py = int(std::lround(chart.leftAxis().pixelOf(y)));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.pixelColor(px + dx, py + dy) == color)
                return true;
    return false;
}

// A window of one instant, as a log of one record opens or From = To shows it: the time axis
// spans an interval around it and the record's values show as marks with their values, at the
// instant alone. The window's bounds met, the axis spanned nothing and stairs drew nothing for
// a lone point.
TEST(VoltageCurrentWindow, WindowOfOneInstantShowsItsRecordAsMarksWithValues)
{
    // One record alone, and then the middle one of three, which has neighbours ten minutes before
    // and after it that must stay out.
    for (const int records : { 1, 3 }) {
        TestLog log;
        log.config.interval = 10 * kMinute;
        for (int i = 0; i < records; ++i)
            log.add(measurement(77, at(10.0 * i), 0x01, 230.0f + float(i)));
        const double instant = at(records == 1 ? 0 : 10);
        const double value = records == 1 ? 230 : 231;
        charts::VoltsAmpsData data;
        data.medidaV = true;
        VoltsAmpsOptions options {};
        platform::Chart chart;
        // Pixel positions are compared below, so the chart needs a definite size.
        chart.resize(600, 200);
        charts::GraficarVoltsAmps(
            chart, log.context(instant, instant), options, data, 0, instant, instant, true);
        const std::string where = std::to_string(records) + " records";
        // The axis reaches half a recording interval to each side: 10 minutes give 5 before the
        // instant and 5 after it.
        EXPECT_NEAR(chart.bottomAxis().minimum(), instant - 5 * kMinute, 1e-9) << where;
        EXPECT_NEAR(chart.bottomAxis().maximum(), instant + 5 * kMinute, 1e-9) << where;
        const platform::ChartSeries* avg = findSeries(chart, QStringLiteral("200ms Period Avg"));
        ASSERT_TRUE(avg) << where;
        ASSERT_EQ(avg->count(), 1u) << where;
        // The record's minimum and maximum lie 2 below and above its average, and both need room
        // inside the axis.
        EXPECT_LT(chart.leftAxis().minimum(), value - 2);
        EXPECT_GT(chart.leftAxis().maximum(), value + 2);

        for (int i = 0; i < chart.seriesCount(); ++i)
            chart.series(i).setLineWidth(3);
        const QImage image = chart.toImage(chart.size());
        // The symbol at the point, and nothing either side: the room around the instant holds
        // the log's later records and events, not the instant's value.
        EXPECT_TRUE(inked(chart, image, instant, value, avg->color())) << where;
        // Four minutes away is still inside the five shown, so a stair drawn on from the point
        // would leave its colour here.
        EXPECT_FALSE(inked(chart, image, instant + 4 * kMinute, value, avg->color())) << where;
        EXPECT_FALSE(inked(chart, image, instant - 4 * kMinute, value, avg->color())) << where;
        // The box must lie wholly within the chart, or the mark would be cut off at its edge.
        const std::optional<QRectF> mark = avg->markBox(0);
        ASSERT_TRUE(mark.has_value()) << where;
        EXPECT_TRUE(QRectF(chart.rect()).contains(*mark)) << where;
    }
}

// Zoomed to 09:19:58-09:39:58 of a log of ten-minute records from 09:00: the record of 09:30
// holds to the window's end, not to its own time stamp, and the dip of 09:38:28 at 40.8 V,
// far below every record, lies on the chart.
TEST(VoltageCurrentWindow, ZoomedWindowDrawsItsLastIntervalAndTakesInItsDip)
{
    TestLog log;
    log.config.interval = 10 * kMinute;
    for (int i = 0; i <= 6; ++i)
        log.add(measurement(77, at(10.0 * i), 0x01, 230.0f + 2 * float(i)));
    // The dip comes 28 seconds after minute 38, inside the window but between two records, so only
    // the event itself can pull the axis down to 40.8.
    auto* dip = event<Dip>(68, at(38 + 28.0 / 60), 0);
    dip->extremeValue = 40.8f;
    log.add(dip);
    const double from = at(19 + 58.0 / 60);
    const double to = at(39 + 58.0 / 60);
    charts::VoltsAmpsData data;
    data.medidaV = true;
    VoltsAmpsOptions options {};
    platform::Chart chart;
    chart.resize(600, 300);
    charts::GraficarVoltsAmps(chart, log.context(from, to), options, data, 0, from, to, true);
    const platform::ChartSeries* dips = findSeries(chart, QStringLiteral("Dip"));
    ASSERT_TRUE(dips);
    ASSERT_EQ(dips->count(), 1u);
    EXPECT_LE(chart.leftAxis().minimum(), 40.8);
    // The highest value in the window is the maximum of the record at minute 30: 230 + 2 × 3 = 236
    // on average, and 2 more.
    EXPECT_GE(chart.leftAxis().maximum(), 238);

    for (int s = 0; s < chart.seriesCount(); ++s)
        chart.series(s).setLineWidth(3);
    const platform::ChartSeries* avg = findSeries(chart, QStringLiteral("200ms Period Avg"));
    ASSERT_TRUE(avg);
    // The record of 09:10 holds from the window's start, then those of 09:20 and 09:30.
    ASSERT_EQ(avg->count(), 3u);
    // The record of minute 10 began before the window, so its first point is moved to the window's
    // start and keeps its value, 230 + 2 = 232.
    EXPECT_DOUBLE_EQ(avg->x(0), from);
    EXPECT_DOUBLE_EQ(avg->y(0), 232);
    const QImage image = chart.toImage(chart.size());
    EXPECT_TRUE(inked(chart, image, at(25), 234, avg->color())) << "09:20 to 09:30";
    // Minute 39 is nine minutes past the last record drawn and just short of the window's end, so
    // colour here shows that the stair runs on.
    EXPECT_TRUE(inked(chart, image, at(39), 236, avg->color())) << "09:30 to the end";
}

TEST_F(VoltageCurrentPage, ManualLimitsAreKeptExactly)
{
    // Chart 1 has its left maximum at entry 1 and its left minimum at entry 8 + 1. Automatic
    // scaling would widen the range; limits set by hand are not to move.
    log.panel.ManualIzquierda[1] = true;
    log.panel.LimitesManuales[1] = 300;
    log.panel.LimitesManuales[8 + 1] = 0;
    build(1);
    EXPECT_EQ(chart.leftAxis().minimum(), 0);
    EXPECT_EQ(chart.leftAxis().maximum(), 300);
    // The interruption band of channel 1 spans the manual range.
    EXPECT_EQ(find(QStringLiteral("Interr"))->maxY(), 300);
}

TEST_F(VoltageCurrentPage, NarrowerWindowDrawsOnlyItsRecords)
{
    // Both ends of the window count, so minutes 2, 3 and 4 give three points. The dip of minute 3
    // is inside, while the swell of minute 5 and the transient of minute 8 are not.
    build(0, at(2), at(4));
    EXPECT_EQ(find(QStringLiteral("200ms Period Avg"))->count(), 3u);
    EXPECT_EQ(find(QStringLiteral("Dip"))->count(), 1u);
    // An empty swell series is accepted as well as none.
    EXPECT_FALSE(find(QStringLiteral("Swell")) && find(QStringLiteral("Swell"))->count() > 0);
    EXPECT_FALSE(find(QStringLiteral("Trans")));
}

TEST_F(VoltageCurrentPage, SeriesChoiceAndRebuildKeepNoStaleSeries)
{
    log.ctx.pageSeries[2].min = false;
    build(0);
    const int first = chart.seriesCount();
    // A minimum that is switched off keeps its series and is only made inactive, so the number of
    // series is the same after it is switched on again. A larger number would mean that the first
    // build's series had been left in the chart.
    EXPECT_FALSE(find(QStringLiteral("200ms Period Min"))->isActive());
    log.ctx.pageSeries[2].min = true;
    build(0);
    EXPECT_EQ(chart.seriesCount(), first);
    EXPECT_TRUE(find(QStringLiteral("200ms Period Min"))->isActive());
}

TEST_F(VoltageCurrentPage, RightAxisQuantitiesAndTheirTitle)
{
    for (int i = 0; i < 10; ++i) {
        log.add(measurement(74, at(i), 0x07, 1.4f));
        log.add(measurement(127, at(i), 0x07, 2.0f));
    }
    data.crestFactorV = data.voltTol = true;
    // A right-axis quantity is drawn when the log holds it and its box is checked, so both the
    // data flags and the options are set.
    options[charts::CBCrestFactor].checked = true;
    options[charts::CBVoltTol].checked = true;
    build(0);
    // One axis serves both quantities, so their names are joined in a single title.
    EXPECT_EQ(chart.rightAxis().title(), QStringLiteral("L1N (Crest Factor)V tol%"));
    const platform::ChartSeries* crest = find(QStringLiteral("Crest Factor Avg"));
    ASSERT_TRUE(crest);
    EXPECT_EQ(crest->verticalAxis(), platform::ChartAxisId::Right);
    EXPECT_TRUE(chart.rightAxis().labelsVisible());
    EXPECT_TRUE(find(QStringLiteral("V tol% Max")));
    // With a right-axis quantity the bands keep the left range and leave the right axis alone;
    // their labels stand on the left axis, whose range they are placed in.
    EXPECT_EQ(find(QStringLiteral("LabelDuracion"))->verticalAxis(), platform::ChartAxisId::Left);
    // The log's data has no flag set for this quantity, so its box is hidden.
    EXPECT_FALSE(options[charts::CBVoltMod].visible);
}

TEST(VoltageCurrentDefaults, HalfCycleOnlyLogChecksHalfCycleAndHidesTheRest)
{
    TestLog log;
    log.add(measurement(71, at(0), 0x01, 230));
    charts::VoltsAmpsData data;
    // With half-cycle values as the only data, the builder checks their box itself, and hides and
    // disables those that would have nothing to draw.
    data.halfCycleV = true;
    VoltsAmpsOptions options {};
    platform::Chart chart;
    charts::GraficarVoltsAmps(chart, log.context(), options, data, 0, at(0), at(1), true);
    EXPECT_TRUE(options[charts::RBHalfCycle].checked);
    for (int o : { charts::RBNormalPeriod, charts::RBPeak, charts::RBDC, charts::RBFundamental,
             charts::RBPhi, charts::CBCrestFactor, charts::CBVoltTol, charts::CBVoltMod }) {
        EXPECT_FALSE(options[std::size_t(o)].visible) << o;
        EXPECT_FALSE(options[std::size_t(o)].enabled) << o;
    }
    ASSERT_EQ(chart.seriesCount() >= 3, true);
    EXPECT_EQ(chart.series(0).title(), QStringLiteral("Half Cycle Voltage Min"));
    // The exponents are kept in blocks by kind of value; half-cycle values use block 2, the same
    // block the next test fills.
    EXPECT_EQ(charts::voltsAmpsExponentBlock(options), 2);
}

TEST(VoltageCurrentDefaults, KiloampereTitleAndValuesAgreeForHalfCycleAndPeak)
{
    struct Case {
        std::uint8_t tag;
        int option;
        int block;
    };
    // Values and title must take their exponent from the same block, 2 for half cycles and 1 for
    // peaks. Were they to differ, the title would say kA over values in A, or the other way round.
    for (const Case c : { Case { 71, charts::RBHalfCycle, 2 }, Case { 81, charts::RBPeak, 1 } }) {
        TestLog log;
        log.add(measurement(c.tag, at(0), 0x10, 1960)); // channel 4 averages 2000 A
        log.panel.Exponentes[c.block][4] = 3;
        charts::VoltsAmpsData data;
        data.halfCycleA = data.peakA = true;
        VoltsAmpsOptions options {};
        // Both data flags are on in each case, so the box checked beforehand decides which
        // quantity is drawn.
        options[std::size_t(c.option)].checked = true;
        platform::Chart chart;
        charts::GraficarVoltsAmps(chart, log.context(), options, data, 4, at(0), at(1), true);
        EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("L1 (kA)")) << int(c.tag);
        ASSERT_GE(chart.seriesCount(), 3) << int(c.tag);
        EXPECT_DOUBLE_EQ(chart.series(2).y(0), 2.0) << int(c.tag); // the average, in kA
    }
}

TEST(VoltageCurrentDefaults, InOutLogChecksTheFourInOutBoxes)
{
    TestLog log;
    charts::VoltsAmpsData data;
    // One of the four quantities is enough to check all four boxes, even in a log without records.
    data.vin = true;
    VoltsAmpsOptions options {};
    platform::Chart chart;
    charts::GraficarVoltsAmps(chart, log.context(), options, data, 0, at(0), at(1), true);
    for (int o : { charts::CBVin, charts::CBVout, charts::CBAin, charts::CBAout })
        EXPECT_TRUE(options[std::size_t(o)].checked) << o;
}

TEST(VoltageCurrentDefaults, RecorderDrawsChannelZeroInterruptionsOnEveryChart)
{
    TestLog log;
    log.config.instrumentType = Instrument::Recorder6250;
    log.add(measurement(77, at(0), 0x09, 230));
    // The interruption belongs to channel 0 while the chart drawn is that of channel 3; with this
    // instrument the band is drawn there too, and just once.
    log.add(event<Interrupcion>(73, at(1), 0));
    charts::VoltsAmpsData data;
    data.medidaV = true;
    VoltsAmpsOptions options {};
    platform::Chart chart;
    charts::GraficarVoltsAmps(chart, log.context(), options, data, 3, at(0), at(2), true);
    int bands = 0;
    for (int i = 0; i < chart.seriesCount(); ++i)
        bands += chart.series(i).title() == QStringLiteral("Interr");
    EXPECT_EQ(bands, 1);
    // The curves come before the band, so the measurement's minimum is still the first series.
    EXPECT_EQ(chart.series(0).title(), QStringLiteral("200ms Period Min"));
}

TEST(VoltageCurrentDefaults, HiddenChartOfApplicationMode17IsLeftAlone)
{
    TestLog log;
    log.config.appMode = 17;
    log.panel.Visible[2] = false;
    log.add(measurement(77, at(0), 0x07, 230));
    charts::VoltsAmpsData data;
    data.medidaV = true;
    VoltsAmpsOptions options {};
    platform::Chart chart;
    // A series put in beforehand tells a chart that was left alone from one that was cleared and
    // built empty.
    chart.addSeries(platform::SeriesKind::Line).setTitle(QStringLiteral("kept"));
    charts::GraficarVoltsAmps(chart, log.context(), options, data, 2, at(0), at(1), true);
    ASSERT_EQ(chart.seriesCount(), 1);
    EXPECT_EQ(chart.series(0).title(), QStringLiteral("kept"));
    // Chart 1 is not hidden, so the same call does build it, in the same application mode.
    charts::GraficarVoltsAmps(chart, log.context(), options, data, 1, at(0), at(1), true);
    EXPECT_GT(chart.seriesCount(), 1);
}

} // namespace
