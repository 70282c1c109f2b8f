/*
 * Runs charts::GraficarEnergyLosses on a log built in memory and checks what it leaves behind:
 * axis title, series, value range, checked boxes and the returned scale menu state. A test adds
 * records with matching counts, sets the mode and boxes in the options, builds, then reads the
 * chart. Log, counts, options and chart live in the fixture, so a second build within a test
 * starts from what the first one left, and several tests rely on that.
 */
#include "charts/EnergyLosses.h"

#include "BuilderTestLog.h"
#include "logview/PageTable.h"
#include "logview/RecordSurvey.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartReservedTitles.h"

#include <gtest/gtest.h>

namespace {

using namespace buildertest;
using charts::EnergyLossesOptions;

class EnergyLossesPage : public ::testing::Test {
protected:
    // Loss records hold the system channel only, their value at slot 0.
    void addKind(std::uint8_t tag, int records, float base, float rise = 0)
    {
        // Mask 0x08 is bit 3, the channel build() asks for. Record i stands at minute i, so base
        // 5000 with rise 1000 runs from 5000 to 14000.
        for (int i = 0; i < records; ++i)
            log.add(measurement(tag, at(i), 0x08, base + rise * float(i)));
        // The builder gets the counts apart from the log, so the two are kept in step here.
        counts[std::size_t(CountersOfKind(tag).all)] += records;
    }

    charts::ScaleMenuItems build(double from = at(0), double to = at(9))
    {
        charts::BuilderContext& context = log.context(from, to);
        context.recordCounts = &counts;
        context.pageSeries = pageSeries;
        // The builder can check a box in options itself; a test reads that choice back from
        // options after the call.
        return charts::GraficarEnergyLosses(chart, context, options, 3, from, to, true);
    }

    const platform::ChartSeries* find(const char* title) const
    {
        return findSeries(chart, QString::fromUtf8(title));
    }

    TestLog log;
    RecordCountArray counts {};
    std::array<charts::SeriesFlags, LogPage::Count> pageSeries {};
    EnergyLossesOptions options {};
    platform::Chart chart;
};

TEST_F(EnergyLossesPage, TitleListsTheUnitsOfTheModeByTheCheckedBoxes)
{
    for (std::uint8_t tag : { 32, 33, 37, 60 })
        addKind(tag, 10, 100);
    // Units follow the checked boxes one for one, so two boxes in watts give "W, W". Mode 3 takes
    // its unit from the configured currency, empty when none is set, and mode -1 has no unit.
    struct Case {
        int mode;
        std::initializer_list<int> boxes;
        const char* currency;
        const char* title;
    } cases[] = {
        { 0, { charts::CheckELActive, charts::CheckELReactive }, "", "Total (W, VA)" },
        { 0, { charts::CheckELTotal }, "", "Total (W)" },
        { 0, { charts::CheckELActive, charts::CheckELTotal }, "", "Total (W, W)" },
        { 3, { charts::CheckELActive }, "", "Total ()" },
        { 3, { charts::CheckELActive }, "\u20AC", "Total (\u20AC)" },
        { -1, { charts::CheckELActive }, "", "Total ()" },
    };
    for (const Case& c : cases) {
        // Without this reset the boxes of the case before would stay checked and add their units
        // to the title.
        options = {};
        options.mode = c.mode;
        for (int b : c.boxes)
            options.checked[std::size_t(b)] = true;
        log.config.curr = c.currency;
        build();
        EXPECT_EQ(chart.leftAxis().title(), QString::fromUtf8(c.title)) << c.title;
    }
}

TEST_F(EnergyLossesPage, DefaultChecksTheFirstKindWithRecordsAndNeverUnchecks)
{
    // No box is checked yet and the log holds this kind alone, so the build has to check index 2
    // by itself.
    addKind(46, 10, 100);
    options.mode = 2;
    build();
    EXPECT_EQ(options.checked, (std::array<bool, 6> { false, false, true, false, false, false }));
    EXPECT_TRUE(find("Unbalance Avg"));
    // A checked kind the log lacks stays checked and adds neither series nor unit.
    options.checked = { true, false, false, false, false, false };
    build();
    EXPECT_TRUE(options.checked[charts::CheckELActive]);
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("Total ()"));
    EXPECT_TRUE(platform::valueSeriesIndices(chart).empty());
}

TEST_F(EnergyLossesPage, AggregatedEnergyLossIsTheRiseOfEachIntervalInThePrefixedUnit)
{
    // 1000 Wh more a minute, in 2-minute intervals: 2 kWh each, the first interval dropped.
    addKind(44, 10, 5000, 1000);
    log.config.interval = kMinute;
    // Exponent 3 divides by 1000 and puts the k in the title: a rise of 2000 Wh reads 2.0.
    log.panel.Exponentes[0][3] = 3;
    options.mode = 2;
    options.checked[charts::CheckELActive] = true;
    options.aggregate = true;
    options.minutes = QStringLiteral("2");
    options.seconds = QStringLiteral("0");
    build();
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("Total (kWh)"));
    const platform::ChartSeries* avg = find("Active Avg");
    ASSERT_TRUE(avg);
    ASSERT_EQ(avg->count(), 4u);
    for (std::size_t i = 0; i < avg->count(); ++i)
        EXPECT_DOUBLE_EQ(avg->y(i), 2.0) << i;
    // Without aggregation each of the ten records is a point with its plain reading: 5030 / 1000 =
    // 5.03.
    options.aggregate = false;
    build();
    ASSERT_TRUE(find("Active Avg"));
    EXPECT_EQ(find("Active Avg")->count(), 10u);
    EXPECT_DOUBLE_EQ(find("Active Avg")->y(0), 5.03); // channel 3 holds base + 30
}

TEST_F(EnergyLossesPage, RebuildsWithAnInterruptionKeepOneRange)
{
    addKind(37, 10, 100);
    auto* cut = event<Interrupcion>(Interrupcion::KindTag, at(3), 3);
    cut->duration = 2 * kMinute;
    log.add(cut);
    // Set by hand, since addKind counts only the measurements it adds.
    counts[std::size_t(CountersOfKind(Interrupcion::KindTag).all)] = 1;
    options.mode = 0;
    options.checked[charts::CheckELTotal] = true;
    build();
    // The first build gives the reference range. The band reaches from the axis' bottom to its
    // top, so a rebuild that scaled to the old band could widen the range each time.
    const double top = chart.leftAxis().maximum();
    const double bottom = chart.leftAxis().minimum();
    for (int i = 0; i < 2; ++i) {
        build();
        EXPECT_DOUBLE_EQ(chart.leftAxis().maximum(), top);
        EXPECT_DOUBLE_EQ(chart.leftAxis().minimum(), bottom);
    }
    const platform::ChartSeries* band = find("Interr");
    ASSERT_TRUE(band);
    EXPECT_DOUBLE_EQ(band->maxY(), top);
    EXPECT_DOUBLE_EQ(band->minY(), bottom);
}

TEST_F(EnergyLossesPage, ScaleItemFollowsTheKindBoxesAndTheRightOneIsLeftAlone)
{
    addKind(32, 10, 100);
    options.mode = 0;
    options.checked[charts::CheckELActive] = true;
    charts::ScaleMenuItems items = build();
    EXPECT_EQ(items.left, true);
    // An empty optional differs from false: it carries no state at all for the right item.
    EXPECT_FALSE(items.right.has_value());
    // A window without records still has its axes and the checked kinds' units.
    items = build(at(20), at(30));
    EXPECT_EQ(items.left, true);
    EXPECT_TRUE(platform::valueSeriesIndices(chart).empty());
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("Total (W)"));
}

} // namespace
