/*
 * Checks the mains signalling chart builder: which option boxes it leaves ticked, which axis the
 * lines, band labels and transient marks use, and how titles and units are chosen. The fixture
 * keeps a log together with a count of records per kind, and a build hands both to the builder
 * along with the options, which it may change. Tests therefore compare the options after a build
 * as well as the chart.
 */
#include "charts/MainsSign.h"

#include "BuilderTestLog.h"
#include "model/Interrupcion.h"
#include "model/Transitorio.h"
#include "platform/chart/Chart.h"

#include <gtest/gtest.h>

namespace {

using namespace buildertest;
using charts::MainsSignOptions;
using platform::ChartAxisId;

class MainsSignPage : public ::testing::Test {
protected:
    void addKind(std::uint8_t tag, float base)
    {
        // The mask 0x0F fills channels 0 to 3. The counts have to grow along with the log, because
        // the builder goes by them when it decides which lines to draw.
        for (int i = 0; i < 10; ++i)
            log.add(measurement(tag, at(i), 0x0F, base));
        countKind(counts, tag, 10);
    }

    void addInterruption(int channel)
    {
        // An interruption puts a band with a duration label on the chart; the axis of that label
        // shows which mode the bands use.
        auto* r = event<Interrupcion>(Interrupcion::KindTag, at(2), channel);
        r->duration = kMinute;
        log.add(r);
    }

    void build(int channel)
    {
        charts::BuilderContext& context = log.context(at(0), at(9));
        context.recordCounts = &counts;
        charts::GraficarMainsSign(chart, context, options, channel, at(0), at(9), true);
    }

    const platform::ChartSeries* find(const char* title) const
    {
        return findSeries(chart, QString::fromUtf8(title));
    }

    TestLog log;
    RecordCountArray counts {};
    MainsSignOptions options {};
    platform::Chart chart;
};

TEST_F(MainsSignPage, PerCentRecordsAloneUseTheRightAxis)
{
    addKind(78, 2.0f);
    addKind(110, 1.0f);
    addInterruption(0);
    build(0);
    // No box was ticked before the build, so the builder chose the third one itself.
    EXPECT_EQ(options, (MainsSignOptions { false, false, true, false }));
    EXPECT_EQ(chart.rightAxis().title(), QStringLiteral("L1N (%)"));
    EXPECT_TRUE(chart.rightAxis().labelsVisible());
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral(" "));
    EXPECT_FALSE(chart.leftAxis().labelsVisible());
    const platform::ChartSeries* avg = find("Mains Signaling 1% Avg");
    ASSERT_TRUE(avg);
    EXPECT_EQ(avg->verticalAxis(), ChartAxisId::Right);
    // Mode 1: the bands take the right axis' range, their labels go left.
    const platform::ChartSeries* labels = find("LabelDuracion");
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->verticalAxis(), ChartAxisId::Left);
}

TEST_F(MainsSignPage, BoxesOfAbsentKindsAreCleared)
{
    addKind(78, 2.0f);
    // Only kind 78 is present, so the first and last boxes must be cleared while the third stays.
    options = { true, false, true, true };
    build(0);
    EXPECT_EQ(options, (MainsSignOptions { false, false, true, false }));
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral(" "));
}

TEST_F(MainsSignPage, VoltageAndPerCentTitlesNameTheChannelAlike)
{
    addKind(79, 230.0f);
    addKind(78, 2.0f);
    addInterruption(0);
    // These settings make channel 0 read L12 instead of the L1N it has by default.
    log.config.Topol = 5;
    log.config.NomFa = 'E';
    options = { true, false, true, false };
    build(0);
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("L12 (V)"));
    EXPECT_EQ(chart.rightAxis().title(), QStringLiteral("L12 (%)"));
    const platform::ChartSeries* labels = find("LabelDuracion");
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->verticalAxis(), ChartAxisId::Right); // mode 0
}

TEST_F(MainsSignPage, ThreeSecondVoltagesAreShownInTheUnitOfTheTitle)
{
    addKind(79, 23000.0f);
    // An exponent of 3 for channel 1 makes its title read kV, so the values must be divided by
    // 1000 to match.
    log.panel.Exponentes[0][1] = 3;
    options = { true, false, false, false };
    build(1);
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("L2N (kV)"));
    const platform::ChartSeries* max = find("Mains Signaling 1V3s Max");
    ASSERT_TRUE(max);
    EXPECT_DOUBLE_EQ(max->y(0), 23.012); // (23000 + 10 + 2) V
}

TEST_F(MainsSignPage, TransientMarksSitUnderTheLinesAndAtZeroWithoutThem)
{
    for (int minute : { 3, 6 }) {
        auto* t = static_cast<Transitorio*>(MakeRecord(Transitorio::KindTag).release());
        t->time = at(minute);
        t->extra1 = minute;
        log.add(t);
    }
    addKind(78, 12.0f);
    build(0);
    const platform::ChartSeries* marks = find("Trans");
    ASSERT_TRUE(marks);
    EXPECT_EQ(marks->count(), 2u);
    // The lowest value drawn, the minimum 12 - 2, on the axis that holds it.
    EXPECT_DOUBLE_EQ(marks->y(0), 10.0);
    EXPECT_EQ(marks->verticalAxis(), ChartAxisId::Right);
    addKind(79, 230.0f);
    options = { true, false, true, false };
    build(0);
    // Looked up again, because the earlier pointer refers to a series of the previous build.
    marks = find("Trans");
    ASSERT_TRUE(marks);
    EXPECT_DOUBLE_EQ(marks->y(0), 228.0); // the left axis' lowest
    EXPECT_EQ(marks->verticalAxis(), ChartAxisId::Left);

    // The records stay in the log and only the counts go. That removes the lines but not the
    // transient marks, which fall back to 0.
    counts = {};
    options = {};
    build(0);
    marks = find("Trans");
    ASSERT_TRUE(marks);
    EXPECT_DOUBLE_EQ(marks->y(1), 0.0);
    // Marks never stretch an axis: with no lines the axes keep their range.
    EXPECT_LT(chart.leftAxis().maximum(), 1e6);
}

} // namespace
