#include "charts/VoltageCurrent.h"

#include "BuilderTestLog.h"
#include "platform/chart/Chart.h"

#include <gtest/gtest.h>

namespace {

using namespace buildertest;
using charts::VoltsAmpsOptions;

// Measurements of channels V1-V3 and I1-I3 every minute for ten minutes, a dip and a swell on
// V1, an interruption of V1 and of V2, a rapid voltage change and a transient on V1.
class VoltageCurrentPage : public ::testing::Test {
protected:
    VoltageCurrentPage()
    {
        for (int i = 0; i < 10; ++i)
            log.add(measurement(77, at(i), 0x77, 200.0f + float(i)));
        auto* dip = event<Dip>(68, at(3), 0);
        dip->extremeValue = 150;
        log.add(dip);
        auto* swell = event<Dip>(80, at(5), 0);
        swell->extremeValue = 260;
        log.add(swell);
        auto* interruption = event<Interrupcion>(73, at(6), 0);
        interruption->duration = 30.0 / 86400.0;
        log.add(interruption);
        log.add(event<Interrupcion>(73, at(6), 1));
        log.add(event<VRT>(83, at(7), 0));
        auto* transient = static_cast<Transitorio*>(MakeRecord(84).release());
        transient->time = at(8);
        transient->channelMask = 0x01;
        transient->extra1 = 1;
        log.add(transient);
        data.medidaV = data.medidaA = true;
    }

    const platform::ChartSeries* find(const QString& title) const
    {
        for (int i = 0; i < chart.seriesCount(); ++i)
            if (chart.series(i).title() == title)
                return &chart.series(i);
        return nullptr;
    }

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

    // Values 198-211 (the dip mark is laid on after the scale): steps of 5 give 195-215,
    // widened by half the increment of 4.
    EXPECT_NEAR(chart.leftAxis().minimum(), 193, 1e-9);
    EXPECT_NEAR(chart.leftAxis().maximum(), 217, 1e-9);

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
    data.medidaV = data.medidaA = false;
    build(0, at(1), at(9));
    ASSERT_TRUE(find(QStringLiteral("Trans")));
    EXPECT_EQ(chart.bottomAxis().minimum(), at(1));
    EXPECT_EQ(chart.bottomAxis().maximum(), at(9));
}

TEST_F(VoltageCurrentPage, ManualLimitsAreKeptExactly)
{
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
    build(0, at(2), at(4));
    EXPECT_EQ(find(QStringLiteral("200ms Period Avg"))->count(), 3u);
    EXPECT_EQ(find(QStringLiteral("Dip"))->count(), 1u);
    EXPECT_FALSE(find(QStringLiteral("Swell")) && find(QStringLiteral("Swell"))->count() > 0);
    EXPECT_FALSE(find(QStringLiteral("Trans")));
}

TEST_F(VoltageCurrentPage, SeriesChoiceAndRebuildKeepNoStaleSeries)
{
    log.ctx.pageSeries[2].min = false;
    build(0);
    const int first = chart.seriesCount();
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
    options[charts::CBCrestFactor].checked = true;
    options[charts::CBVoltTol].checked = true;
    build(0);
    EXPECT_EQ(chart.rightAxis().title(), QStringLiteral("L1N (Crest Factor)V tol%"));
    const platform::ChartSeries* crest = find(QStringLiteral("Crest Factor Avg"));
    ASSERT_TRUE(crest);
    EXPECT_EQ(crest->verticalAxis(), platform::ChartAxisId::Right);
    EXPECT_TRUE(chart.rightAxis().labelsVisible());
    EXPECT_TRUE(find(QStringLiteral("V tol% Max")));
    // With a right-axis quantity the bands keep the left range and leave the right axis alone;
    // their labels stand on the left axis, whose range they are placed in.
    EXPECT_EQ(find(QStringLiteral("LabelDuracion"))->verticalAxis(), platform::ChartAxisId::Left);
    EXPECT_FALSE(options[charts::CBVoltMod].visible);
}

TEST(VoltageCurrentDefaults, HalfCycleOnlyLogChecksHalfCycleAndHidesTheRest)
{
    TestLog log;
    log.add(measurement(71, at(0), 0x01, 230));
    charts::VoltsAmpsData data;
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
    EXPECT_EQ(charts::voltsAmpsExponentBlock(options), 2);
}

TEST(VoltageCurrentDefaults, KiloampereTitleAndValuesAgreeForHalfCycleAndPeak)
{
    struct Case {
        std::uint8_t tag;
        int option;
        int block;
    };
    for (const Case c : { Case { 71, charts::RBHalfCycle, 2 }, Case { 81, charts::RBPeak, 1 } }) {
        TestLog log;
        log.add(measurement(c.tag, at(0), 0x10, 1960)); // channel 4 averages 2000 A
        log.panel.Exponentes[c.block][4] = 3;
        charts::VoltsAmpsData data;
        data.halfCycleA = data.peakA = true;
        VoltsAmpsOptions options {};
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
    chart.addSeries(platform::SeriesKind::Line).setTitle(QStringLiteral("kept"));
    charts::GraficarVoltsAmps(chart, log.context(), options, data, 2, at(0), at(1), true);
    ASSERT_EQ(chart.seriesCount(), 1);
    EXPECT_EQ(chart.series(0).title(), QStringLiteral("kept"));
    charts::GraficarVoltsAmps(chart, log.context(), options, data, 1, at(0), at(1), true);
    EXPECT_GT(chart.seriesCount(), 1);
}

} // namespace
