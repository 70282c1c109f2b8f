/*
 * Checks the inrush chart builder on records with two ramp traces, so every plotted point has a
 * predictable value. The fixture adds records to a log, copies the series flags into the context
 * and builds the chart for one record index. The tests read back the time scale, the titles, the
 * regional formats and the series drawn, and also the builder's result: a selector item, or -1
 * when the index holds no inrush record.
 */
#include "charts/Inrush.h"

#include "BuilderTestLog.h"
#include "logview/PageTable.h"
#include "model/InrushCurrent.h"
#include "platform/chart/Chart.h"
#include "platform/core/RegionalFormats.h"

#include <gtest/gtest.h>

namespace {

using namespace buildertest;

class InrushPage : public ::testing::Test {
protected:
    // The trace number goes into extra1, the time base code into extra3 and the trigger into
    // extra4. The returned record is the one in the log, so a test can change it between builds.
    InrushCurrent& addInrush(int code, int number = 1, float trigger = 10.0f)
    {
        auto* r = static_cast<InrushCurrent*>(MakeRecord(InrushCurrent::KindTag).release());
        r->time = kStart;
        r->extra1 = number;
        r->extra3 = code;
        r->extra4 = trigger;
        r->byte1 = r->byte2 = 1;
        // Two ramps 50 apart: Max runs from 100 to 339 and Min from 50 to 289, so swapped traces
        // or a shifted point would show.
        for (std::size_t k = 0; k < 240; ++k) {
            r->trace1[k] = 100.0f + float(k);
            r->trace2[k] = 50.0f + float(k);
        }
        log.add(r);
        return *r;
    }

    int build(int index)
    {
        charts::BuilderContext& context = log.context();
        // Copied at each build, so a changed flag counts from the next build on.
        context.pageSeries[LogPage::Inrush] = flags;
        return charts::GraficarInrush(chart, context, index, true);
    }

    TestLog log;
    charts::SeriesFlags flags;
    platform::Chart chart;
};

TEST_F(InrushPage, TimeBaseCodesSetTheStepAndTheLabels)
{
    // The increment is 12 steps and the last point lies 239 steps from the start. Code 5 has a
    // step of 300 / 240 = 1.25, giving 15 and 298.75; code 0 uses the rounded step 0.004, giving
    // 0.048 and 0.956.
    struct Case {
        int code;
        double lastX;
        double increment;
        const char* bottom;
    } cases[] = {
        { 0, 0.956, 0.048, "     T = 0.004sec     TimeBase = 1sec" },
        { 5, 298.75, 15.0, "     T = 1sec250msec     TimeBase = 300sec" },
        // No time base: one unit per point and the code itself.
        { 9, 239.0, 12.0, "     T = 9" },
    };
    for (const Case& c : cases)
        addInrush(c.code);
    int index = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(build(index++), 0);
        ASSERT_EQ(chart.seriesCount(), 2) << c.code;
        const platform::ChartSeries& max = chart.series(1);
        EXPECT_EQ(max.title(), QStringLiteral("Max"));
        ASSERT_EQ(max.count(), 240u);
        EXPECT_NEAR(max.x(239), c.lastX, 1e-9);
        EXPECT_EQ(max.y(239), 339.0);
        EXPECT_NEAR(chart.bottomAxis().increment(), c.increment, 1e-9);
        EXPECT_EQ(chart.bottomAxis().title(), QString::fromUtf8(c.bottom));
        EXPECT_EQ(chart.series(0).title(), QStringLiteral("Min"));
        EXPECT_EQ(chart.series(0).y(0), 50.0);
    }
}

TEST_F(InrushPage, TitleNamesTraceDateAndTrigger)
{
    addInrush(1, 1);
    addInrush(1, 3, 12.5f);
    // Index 1 is the second record, but the result follows its trace number.
    EXPECT_EQ(build(1), 2); // the selector item of trace 3
    const QString title = chart.title();
    EXPECT_TRUE(title.startsWith(QStringLiteral("Trace No. 3      "))) << title.toStdString();
    EXPECT_TRUE(title.endsWith(QStringLiteral("      Trigger = 12.5A"))) << title.toStdString();
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("Peak Current (A)"));
}

// A German desktop: a comma in every number, as on the axes, and its short date with a
// two-digit year, as the time axes and read-outs write it.
TEST_F(InrushPage, NumbersAndDateFollowTheRegionLikeTheAxes)
{
    // The context holds only a pointer to these formats, so they must outlive the builds.
    platform::RegionalFormats german;
    german.decimalSeparator = ',';
    german.dateTime.dateSeparator = '.';
    // The slashes stand for dateSeparator, so the title shows dots.
    german.dateTime.shortDate = "dd/mm/yy";
    log.context().formats = &german;
    struct Case {
        int code;
        float trigger;
        const char* bottom;
        const char* triggerText;
    } cases[] = {
        { 0, 191.101f, "     T = 0,004sec     TimeBase = 1sec", "Trigger = 191,101A" },
        { 1, 12.5f, "     T = 0,0125sec     TimeBase = 3sec", "Trigger = 12,5A" },
        { 4, 40.0f, "     T = 0,416sec     TimeBase = 100sec", "Trigger = 40A" },
    };
    for (const Case& c : cases)
        addInrush(c.code, 1, c.trigger);
    int index = 0;
    for (const Case& c : cases) {
        build(index++);
        EXPECT_EQ(chart.bottomAxis().title(), QString::fromUtf8(c.bottom)) << c.code;
        const QString title = chart.title();
        EXPECT_TRUE(title.endsWith(QString::fromUtf8(c.triggerText))) << title.toStdString();
        EXPECT_TRUE(title.contains(QStringLiteral(" 09.12.25 "))) << title.toStdString();
    }
}

TEST_F(InrushPage, TracesFollowTheirBytesAndFlags)
{
    InrushCurrent& r = addInrush(0);
    // A cleared flag hides the line but keeps its series, whereas a zero byte leaves the series
    // out.
    flags.max = false;
    build(0);
    ASSERT_EQ(chart.seriesCount(), 2);
    EXPECT_FALSE(chart.series(1).isActive());
    EXPECT_TRUE(chart.series(0).isActive());

    r.byte1 = r.byte2 = 0;
    build(0);
    EXPECT_EQ(chart.seriesCount(), 0);
    EXPECT_FALSE(chart.title().isEmpty());

    // A count beyond the capacity draws the stored trace only.
    r.byte2 = 1;
    r.trace1.resize(300);
    build(0);
    ASSERT_EQ(chart.seriesCount(), 1);
    EXPECT_EQ(chart.series(0).count(), 240u);
}

TEST_F(InrushPage, NoInrushRecordLeavesTheChartAsItWas)
{
    addInrush(0);
    // Index 1 now holds another kind of record, -1 and 2 lie outside the log, and the two series
    // of the first build must survive all three calls.
    log.add(measurement(77, kStart, 0x01, 230.0f));
    build(0);
    for (int index : { -1, 1, 2 }) {
        EXPECT_EQ(build(index), -1);
        EXPECT_EQ(chart.seriesCount(), 2);
    }
}

} // namespace
