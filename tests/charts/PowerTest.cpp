/*
 * Builds the power page's chart from made-up logs and checks the boxes, axis titles, ranges,
 * series and scale items the builder leaves behind. A test fills the log and its record counts,
 * may check boxes, and then hands them to GraficarPower, usually through build(). With no box
 * checked the builder writes a default choice into the shared options, so tests with several cases
 * reset them. A new build replaces the series that the last one put into the shared chart.
 */
#include "charts/Power.h"

#include "BuilderTestLog.h"
#include "logview/RecordSurvey.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartReservedTitles.h"

#include <gtest/gtest.h>

namespace {

using namespace buildertest;
using charts::PowerOptions;

// Bit n of a record's mask stands for channel n, with 0 to 2 the phases and 3 the total: 0x0F
// fills all four, 0x07 leaves out the total.
class PowerPage : public ::testing::Test {
protected:
    // Records of `tag` for phases 1-3 and the total every minute for ten minutes.
    void addKind(std::uint8_t tag, float base, std::uint8_t mask = 0x0F)
    {
        for (int i = 0; i < 10; ++i)
            log.add(measurement(tag, at(i), mask, base));
        const KindCounters c = CountersOfKind(tag);
        // The builder is given these counts apart from the log, so they must match the records
        // added. A negative overall index means that the kind is counted under its voltage
        // counter.
        counts[std::size_t(c.all >= 0 ? c.all : c.voltage)] += 10;
    }

    const platform::ChartSeries* find(const QString& title) const
    {
        return findSeries(chart, title);
    }

    charts::ScaleMenuItems build(int channel)
    {
        charts::BuilderContext& context = log.context(at(0), at(9));
        context.recordCounts = &counts;
        context.colors = colors;
        context.voltageExponents = voltageExponents;
        return charts::GraficarPower(chart, context, options, channel, at(0), at(9), true);
    }

    // Adds to the boxes already checked and clears none.
    void check(std::initializer_list<int> boxes)
    {
        for (int b : boxes)
            options[std::size_t(b)] = true;
    }

    TestLog log;
    RecordCountArray counts {};
    std::array<std::int32_t, 30> colors {};
    std::int32_t voltageExponents[8] {};
    PowerOptions options {};
    platform::Chart chart;
};

TEST_F(PowerPage, DefaultChoiceChecksWattsAndCosPhiOnlyForWiringFiveLogStores)
{
    addKind(87, 5000);
    addKind(51, 0.9f);
    struct Case {
        Instrument instrument;
        std::int32_t wiring;
        bool cosPhi;
    } cases[] = {
        { Instrument::AnalyserLogStore, 5, true },
        { Instrument::AnalyserLogStore, 3, false },
        { Instrument::Logger6280, 5, false },
    };
    for (const Case& c : cases) {
        log.config.instrumentType = c.instrument;
        log.config.Topol = c.wiring;
        // The last build wrote its choice here; left in place, cos phi from the first case would
        // still be checked in the second.
        options = {};
        build(0);
        EXPECT_TRUE(options[charts::CheckPActiva]);
        EXPECT_EQ(options[charts::CheckCosPhi], c.cosPhi);
        EXPECT_EQ(find(QStringLiteral("Cos Phi Avg")) != nullptr, c.cosPhi);
        // A second build keeps one set of series.
        build(0);
        // Minimum, average and maximum make three series a kind. A build that kept the old ones
        // would give 12 or 6.
        EXPECT_EQ(platform::valueSeriesIndices(chart).size(), c.cosPhi ? 6u : 3u);
    }
}

TEST_F(PowerPage, DistortionPowerAloneIsTheDefaultAndDividedByItsPrefix)
{
    addKind(101, 4000);
    // Exponent 3 on channel 0 divides by 1000, so 4000 VA is drawn as 4.0 kVA.
    log.panel.Exponentes[0][0] = 3;
    build(0);
    EXPECT_TRUE(options[charts::CheckDistPower]);
    EXPECT_EQ(chart.rightAxis().title(), QStringLiteral("L1N (kVA)"));
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral(" "));
    const platform::ChartSeries* avg = find(QStringLiteral("DP Avg"));
    ASSERT_TRUE(avg);
    EXPECT_DOUBLE_EQ(avg->y(0), 4.0);
}

TEST_F(PowerPage, AxisTitlesJoinPrefixedUnitsByTheCommaRule)
{
    addKind(87, 5000);
    addKind(86, 1000);
    addKind(67, 6000);
    addKind(49, 0.9f);
    addKind(50, 0.95f);
    addKind(148, 100);
    addKind(149, 100);
    struct Case {
        std::initializer_list<int> boxes;
        int channel;
        int exponent;
        const char* left;
        const char* right;
    } cases[] = {
        { { charts::CheckPActiva, charts::CheckPReactiva, charts::CheckPF, charts::CheckDPF }, 0, 3,
            "L1N (kW, kvar)", "L1N (PF,DPF)" },
        { { charts::CheckPActiva, charts::CheckPAparente }, 3, 0, "Total (W, VA)", " " },
        // In/out power is drawn on the Total chart only, yet its boxes count for commas.
        { { charts::CheckWin, charts::CheckWout, charts::CheckPF }, 0, 0, "L1N ()", "L1N (PF)" },
        { { charts::CheckWin, charts::CheckWout }, 3, 3, "Total (kW, kW)", " " },
        { { charts::CheckWout, charts::CheckPActiva }, 3, 0, "Total (W W)", " " },
    };
    for (const Case& c : cases) {
        options = {};
        check(c.boxes);
        // The panel carries over between cases, so channel 0 has to go back from 3 to 0 for the
        // third.
        log.panel.Exponentes[0][c.channel] = c.exponent;
        build(c.channel);
        EXPECT_EQ(chart.leftAxis().title(), QString::fromUtf8(c.left));
        EXPECT_EQ(chart.rightAxis().title(), QString::fromUtf8(c.right));
    }
    options = {};
    check({ charts::CheckWin });
    // Watt records are in the log, so the empty chart also shows that a checked box which draws
    // nothing does not bring in the default choice.
    build(0);
    EXPECT_TRUE(platform::valueSeriesIndices(chart).empty());
}

TEST_F(PowerPage, ClampMeterTotalChartIsNamedTotal)
{
    log.config.instrumentType = Instrument::ClampMeter582;
    addKind(87, 500);
    build(3);
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("Total (W)"));
}

TEST_F(PowerPage, LoggerTotalChartSpansCosPhiZeroToOneWithoutLegendEntries)
{
    log.config.Topol = 3;
    addKind(51, 0.8f, 0x07);
    check({ charts::CheckCosPhi });
    build(3);
    EXPECT_EQ(chart.rightAxis().title(), QStringLiteral("Total ()"));
    // No record has a total, yet the builder adds three series, kept inactive and out of the
    // legend.
    ASSERT_EQ(platform::valueSeriesIndices(chart).size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(chart.series(i).title().startsWith(QStringLiteral("ignorar")));
        EXPECT_FALSE(chart.series(i).showsInLegend());
        EXPECT_FALSE(chart.series(i).isActive());
    }
    EXPECT_LE(chart.rightAxis().minimum(), 0.0);
    EXPECT_GE(chart.rightAxis().maximum(), 1.0);
    EXPECT_LT(chart.rightAxis().maximum(), 1.5);
}

TEST_F(PowerPage, DipMarksInVoltsDoNotStretchTheKilowattAxis)
{
    addKind(87, 5000);
    log.panel.Exponentes[0][0] = 3;
    auto* dip = event<Dip>(68, at(3), 0);
    // The watts reach about 5 kW. If these 150 V counted towards the left axis, its maximum would
    // pass the limit of 10 checked below.
    dip->extremeValue = 150;
    log.add(dip);
    counts[std::size_t(CountersOfKind(68).all)] = 1;
    build(0);
    ASSERT_TRUE(find(QStringLiteral("Dip")));
    EXPECT_LT(chart.leftAxis().maximum(), 10);
}

TEST_F(PowerPage, ThinsLongLogsIntoBuckets)
{
    // One record a second for an hour: 250 ms buckets are raised to the 1 s interval, a day's
    // window would give 30 s buckets.
    for (int i = 0; i < 3600; ++i)
        log.add(measurement(87, at(0) + i / 86400.0, 0x0F, float(i % 100)));
    counts[std::size_t(CountersOfKind(87).all)] = 3600;
    log.config.interval = 1.0 / 86400.0;
    check({ charts::CheckPActiva });
    // build() covers nine minutes; 30 s buckets need a window of one day, so the builder is called
    // directly.
    charts::BuilderContext& context = log.context(at(0), at(0) + 1);
    context.recordCounts = &counts;
    charts::GraficarPower(chart, context, options, 0, at(0), at(0) + 1, true);
    const platform::ChartSeries* max = find(QStringLiteral("W Max"));
    ASSERT_TRUE(max);
    // 3600 s in buckets of 30 s give 120 points. A record's maximum lies 2 above its base, so the
    // highest base, 99, must survive as 101.
    EXPECT_EQ(max->count(), 120u);
    EXPECT_EQ(max->maxY(), 99 + 2);
}

} // namespace

namespace {

TEST_F(PowerPage, SeriesTakeTheDialogsColoursAndPollutionTheTable)
{
    addKind(87, 5000);
    addKind(19, 2);
    // The watts maximum takes the first of the dialog's colours.
    colors[0] = 0x123456;
    check({ charts::CheckPActiva, charts::CheckHarmPollution });
    build(0);
    ASSERT_TRUE(find(QStringLiteral("W Max")));
    EXPECT_EQ(find(QStringLiteral("W Max"))->color(), platform::colorFromBgr(0x123456));
    ASSERT_TRUE(find(QStringLiteral("Harmonic Pollution Max")));
    EXPECT_EQ(find(QStringLiteral("Harmonic Pollution Max"))->color(), QColor(Qt::black));
}

} // namespace

namespace {

TEST_F(PowerPage, ScaleItemsFollowTheCheckedAxesAndRatioLabelsTurnBlack)
{
    addKind(87, 5000);
    addKind(49, 0.9f);
    addKind(148, 100);
    struct Case {
        std::initializer_list<int> boxes;
        bool left;
        bool right;
        bool leftBlack;
        bool rightBlack;
    } cases[] = {
        { { charts::CheckPActiva }, true, false, false, false },
        { { charts::CheckPF }, false, true, false, true },
        // W in is drawn on the Total chart only, yet counts for the item on every chart.
        { { charts::CheckWin, charts::CheckPF }, true, true, false, true },
    };
    for (const Case& c : cases) {
        options = {};
        check(c.boxes);
        // Both labels start red, so black afterwards comes from the build and red shows that it
        // left the colour alone.
        chart.leftAxis().setLabelColor(Qt::red);
        chart.rightAxis().setLabelColor(Qt::red);
        const charts::ScaleMenuItems items = build(0);
        EXPECT_EQ(items.left, c.left);
        EXPECT_EQ(items.right, c.right);
        EXPECT_EQ(chart.leftAxis().labelColor() == QColor(Qt::black), c.leftBlack);
        EXPECT_EQ(chart.rightAxis().labelColor() == QColor(Qt::black), c.rightBlack);
    }
    options = {};
    check({ charts::CheckWin });
    chart.leftAxis().setLabelColor(Qt::red);
    // On the Total chart, where in-power is drawn, the left labels turn black; on channel 0 above
    // they stayed red.
    build(3);
    EXPECT_EQ(chart.leftAxis().labelColor(), QColor(Qt::black));
}

} // namespace
