/*
 * Checks the power unbalance chart, which has loads on the left axis and their angles on the
 * right. Tests add records with matching counts, check boxes or leave the choice to the builder,
 * and then read series, titles and scale items from the chart. The default choice is also tested
 * on its own, from the counts alone, with no record in the log.
 */
#include "charts/PowerUnbalance.h"

#include "BuilderTestLog.h"
#include "logview/PageTable.h"
#include "logview/RecordSurvey.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartReservedTitles.h"

#include <gtest/gtest.h>

namespace {

using namespace buildertest;
using charts::PowerUnbalanceOptions;

class PowerUnbalancePage : public ::testing::Test {
protected:
    // Ten records of `tag` a minute apart holding only the system channel, as the instruments
    // write them.
    void addKind(std::uint8_t tag, float base, std::uint8_t mask = 0x08)
    {
        for (int i = 0; i < 10; ++i)
            log.add(measurement(tag, at(i), mask, base));
        // There is no fallback here: a kind without an overall counter would turn a negative index
        // into a huge one.
        counts[std::size_t(CountersOfKind(tag).all)] += 10;
    }

    // Channel 3 is the one that mask 0x08 fills, so build() without an argument finds the records
    // of addKind.
    charts::ScaleMenuItems build(int channel = 3)
    {
        charts::BuilderContext& context = log.context(at(0), at(9));
        context.recordCounts = &counts;
        context.pageSeries = pageSeries;
        return charts::GraficarPowerUnbalance(chart, context, options, channel, at(0), at(9), true);
    }

    const platform::ChartSeries* find(const char* title) const
    {
        return findSeries(chart, QString::fromUtf8(title));
    }

    TestLog log;
    RecordCountArray counts {};
    std::array<charts::SeriesFlags, LogPage::Count> pageSeries {};
    PowerUnbalanceOptions options {};
    platform::Chart chart;
};

TEST_F(PowerUnbalancePage, AllBoxesListPrefixedLoadsAndDegreesAndDivideOnlyTheLoads)
{
    // Ten kinds, five loads and five angles, at three series each make the 30 series below.
    for (std::uint8_t tag = 20; tag <= 29; ++tag)
        addKind(tag, 3000);
    options.fill(true);
    log.panel.Exponentes[0][3] = 3;
    build();
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("Total (kW, kvar, kvar, kvar, kVA)"));
    EXPECT_EQ(chart.rightAxis().title(), QString::fromUtf8("Total (º,º,º,º,º)"));
    EXPECT_EQ(platform::valueSeriesIndices(chart).size(), 30u);
    ASSERT_TRUE(find("Act Unbal Avg"));
    EXPECT_DOUBLE_EQ(find("Act Unbal Avg")->y(0), 3.03); // channel 3: base + 30, in kW
    ASSERT_TRUE(find("Act Unbal Angle Avg"));
    // The angle uses the same channel and exponent, yet stays at 3000 + 30.
    EXPECT_DOUBLE_EQ(find("Act Unbal Angle Avg")->y(0), 3030);
}

TEST_F(PowerUnbalancePage, SeriesFollowThePagesOwnChoice)
{
    addKind(20, 100);
    options[charts::CheckActUnb] = true;
    // The minimum is still built, just inactive, so both series are found below.
    pageSeries[LogPage::PowerUnbalance].min = false;
    build();
    ASSERT_TRUE(find("Act Unbal Min") && find("Act Unbal Max"));
    EXPECT_FALSE(find("Act Unbal Min")->isActive());
    EXPECT_TRUE(find("Act Unbal Max")->isActive());
}

// A load and its angle are tried before the next pair: with 21 and 22 counted, the angle of the
// first pair wins over the load of the second.
TEST_F(PowerUnbalancePage, DefaultChoiceTakesEachLoadBeforeItsAngle)
{
    struct Case {
        std::initializer_list<std::uint8_t> kinds;
        int checked;
    } cases[] = {
        { { 20, 21, 22 }, charts::CheckActUnb },
        { { 21, 22 }, charts::CheckActUnbAngle },
        { { 22, 29 }, charts::CheckReactUnb },
        { { 29 }, charts::CheckTotalUnbAngle },
    };
    for (const Case& c : cases) {
        // A count of kind 20 left from the first case would win over 21 and 22 in the second.
        counts = {};
        for (std::uint8_t k : c.kinds)
            counts[std::size_t(CountersOfKind(k).all)] = 1;
        options = {};
        charts::BuilderContext& context = log.context();
        context.recordCounts = &counts;
        EXPECT_TRUE(charts::choosePowerUnbalanceDefault(options, context));
        // Compares the other options too, so a second checked box fails.
        for (int i = 0; i < charts::PowerUnbalanceOptionCount; ++i)
            EXPECT_EQ(options[std::size_t(i)], i == c.checked) << i;
    }
}

TEST_F(PowerUnbalancePage, RebuildWithDefaultKeepsOneSetOfSeries)
{
    addKind(24, 50);
    build();
    EXPECT_TRUE(options[charts::CheckIndUnb]);
    // The default from the first build is now an ordinary choice; keeping the old series would
    // give 6.
    build();
    EXPECT_EQ(platform::valueSeriesIndices(chart).size(), 3u);
}

TEST_F(PowerUnbalancePage, AnUnusedAxisLosesTitleAndLabelsAndItsScaleItem)
{
    addKind(20, 100);
    addKind(21, 30);
    struct Case {
        std::initializer_list<int> boxes;
        const char* left;
        const char* right;
        bool leftLabels;
        bool rightLabels;
    } cases[] = {
        { { charts::CheckActUnb, charts::CheckActUnbAngle }, "Total (W)", "Total (º)", true, true },
        { { charts::CheckActUnbAngle }, " ", "Total (º)", false, true },
        { { charts::CheckActUnb }, "Total (W)", " ", true, false },
    };
    // The chart is reused, so an axis must come back as well as go: the left labels are hidden in
    // the second case and shown again in the third.
    for (const Case& c : cases) {
        options = {};
        for (int b : c.boxes)
            options[std::size_t(b)] = true;
        const charts::ScaleMenuItems items = build();
        EXPECT_EQ(chart.leftAxis().title(), QString::fromUtf8(c.left));
        EXPECT_EQ(chart.rightAxis().title(), QString::fromUtf8(c.right));
        EXPECT_EQ(chart.leftAxis().labelsVisible(), c.leftLabels);
        EXPECT_EQ(chart.rightAxis().labelsVisible(), c.rightLabels);
        EXPECT_EQ(items.left, c.leftLabels);
        EXPECT_EQ(items.right, c.rightLabels);
    }
}

TEST_F(PowerUnbalancePage, PhaseChartsWithoutRecordsStillListUnitsAndTotalIgnoresTheClampMeter)
{
    // Both kinds fill channel 3 alone, so channel 1 draws nothing; its title follows the checked
    // boxes instead.
    addKind(22, 100);
    addKind(28, 100);
    options[charts::CheckReactUnb] = true;
    options[charts::CheckTotalUnb] = true;
    build(1);
    EXPECT_TRUE(platform::valueSeriesIndices(chart).empty());
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("L2N (var, VA)"));
    log.config.instrumentType = Instrument::ClampMeter582;
    build(3);
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("Total (var, VA)"));
}

} // namespace
