/*
 * Checks charts::GraficarEnergy on an hour of rising counters, and the parsing of the interval
 * texts by charts::energyInterval. The fixture fills log and counts together, and each build reads
 * them through the context and may change the checked boxes in the options. Later builds in a test
 * therefore start from the boxes the earlier ones left.
 */
#include "charts/Energy.h"

#include "BuilderTestLog.h"
#include "logview/RecordSurvey.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartReservedTitles.h"

#include <gtest/gtest.h>

namespace {

using namespace buildertest;

class EnergyPage : public ::testing::Test {
protected:
    // A counter of `tag` on all four channels rising by `step` each minute for an hour.
    void addCounter(std::uint8_t tag, float step)
    {
        // Both ends are included: minutes 0 to 60 make 61 readings, the number added to the counts
        // below. Mask 0x0F sets bits 0 to 3, one for each channel.
        for (int i = 0; i <= 60; ++i)
            log.add(measurement(tag, at(i), 0x0F, step * float(i)));
        counts[std::size_t(CountersOfKind(tag).all)] += 61;
    }

    const platform::ChartSeries* find(const QString& title) const
    {
        return findSeries(chart, title);
    }

    charts::ScaleMenuItems build(int channel)
    {
        charts::BuilderContext& context = log.context(at(0), at(60));
        context.recordCounts = &counts;
        return charts::GraficarEnergy(chart, context, options, channel, at(0), at(60), true);
    }

    TestLog log;
    RecordCountArray counts {};
    charts::EnergyOptions options;
    platform::Chart chart;
};

TEST_F(EnergyPage, AggregatedCountersShowTheEnergyOfEachInterval)
{
    addCounter(119, 1000);
    options.checked[charts::CheckActEnergy] = true;
    options.minutes = QStringLiteral("15");
    options.seconds = QStringLiteral("0");
    log.panel.Exponentes[8][1] = 3;
    build(1);
    const platform::ChartSeries* avg = find(QStringLiteral("Active Energy Avg"));
    ASSERT_TRUE(avg);
    // Four quarter hours, the first without a reading before it.
    ASSERT_EQ(avg->count(), 4u);
    // 15 minutes at 1000 Wh each are 15000 Wh, or 15 with the exponent of 3.
    EXPECT_DOUBLE_EQ(avg->y(0), 15.0);
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("L2N (kWh)"));

    options.aggregate = false;
    build(1);
    // The plain counter: the last reading is 60 * 1000, plus 10 on channel 1, so 60010 Wh show as
    // 60.01.
    EXPECT_DOUBLE_EQ(find(QStringLiteral("Active Energy Avg"))->maxY(), 60.01);
}

TEST_F(EnergyPage, BoxesWithoutRecordsAreUncheckedAndOneWithRecordsIsChecked)
{
    addCounter(118, 10);
    addCounter(31, 10);
    options.checked[charts::CheckActEnergy] = true;
    // The checked box has no records, so it is cleared and the reactive one is checked in its
    // place. Reverse energy has records too but stays unchecked, as one box is enough.
    build(0);
    EXPECT_FALSE(options.checked[charts::CheckActEnergy]);
    EXPECT_TRUE(options.checked[charts::CheckReactEnergy]);
    EXPECT_FALSE(options.checked[charts::CheckWhReverse]);

    options.checked[charts::CheckWhReverse] = true;
    // This exponent prefixes the reactive unit alone, hence kVARh beside a plain Wh in one title.
    log.panel.Exponentes[7][4] = 3;
    charts::ScaleMenuItems items = build(0);
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("L1N (kVARh, Wh)"));
    EXPECT_EQ(platform::valueSeriesIndices(chart).size(), 2u);
    EXPECT_EQ(items.left, true);
    EXPECT_EQ(items.right, false);

    // Reverse energy alone cannot be scaled from the pop-up.
    options.checked[charts::CheckReactEnergy] = false;
    items = build(0);
    EXPECT_EQ(items.left, false);
}

TEST_F(EnergyPage, TotalChartTitles)
{
    addCounter(119, 1);
    options.checked[charts::CheckActEnergy] = true;
    log.config.Topol = 1;
    build(3);
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("Total (Wh)"));
    // Topol is still 1 here, so the second build tests the instrument type on top of it.
    log.config.instrumentType = Instrument::ClampMeter582;
    build(3);
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("Total (Wh)"));
}

TEST(EnergyInterval, EditTextsThatAreNotWholeNumbers)
{
    const double second = 1.0 / 86400.0;
    // The result is a fraction of a day: 2 * 60 + 5 = 125 seconds.
    EXPECT_DOUBLE_EQ(
        charts::energyInterval(QStringLiteral("2"), QStringLiteral("5")), 125 * second);
    // Unreadable minutes fall back to 15 and unreadable seconds to 0, which gives 900 seconds.
    EXPECT_DOUBLE_EQ(
        charts::energyInterval(QStringLiteral("x"), QStringLiteral("0.5")), 900 * second);
    // Zeros are valid numbers and bring no fallback, so an interval of 0 can come out.
    EXPECT_DOUBLE_EQ(charts::energyInterval(QStringLiteral("0"), QStringLiteral("0")), 0.0);
}

} // namespace
