#include "charts/BuilderFrame.h"

#include "BuilderTestLog.h"
#include "model/Medida.h"
#include "model/RecordList.h"
#include "platform/chart/Chart.h"
#include "tests/support/AxisLabels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace buildertest;

struct AxisCase {
    double length;
    double logSpan;
    double increment;
    const char* format;
};

class TimeAxisTable : public ::testing::TestWithParam<AxisCase> { };

TEST_P(TimeAxisTable, StepAndPatternFollowWindowAndLogSpan)
{
    const AxisCase& c = GetParam();
    const charts::TimeAxisStep step = charts::timeAxisStep(c.length, c.logSpan);
    EXPECT_NEAR(step.incrementDays, c.increment, 1e-12) << c.length;
    EXPECT_STREQ(step.format, c.format) << c.length;
}

INSTANTIATE_TEST_SUITE_P(Windows, TimeAxisTable,
    ::testing::Values(AxisCase { 20 * kSecond, 0.5, 5 * kSecond, "hh:mm:ss" },
        AxisCase { 60 * kSecond, 0.5, 10 * kSecond, "hh:mm:ss" },
        AxisCase { 5 * kMinute, 0.5, 30 * kSecond, "hh:mm:ss" },
        AxisCase { 30 * kMinute, 0.5, kMinute, "hh:mm" },
        // 59.95 minutes count as 60: the 5-minute step, not the hour's.
        AxisCase { 59.95 * kMinute, 0.5, 5 * kMinute, "hh:mm" },
        AxisCase { kHour, 0.5, 10 * kMinute, "hh:mm" },
        AxisCase { 3 * kHour, 0.5, 15 * kMinute, "hh:mm" },
        AxisCase { 6 * kHour, 0.5, 30 * kMinute, "hh:mm" },
        AxisCase { 11 * kHour, 0.5, kHour, "h'h'" },
        AxisCase { 12 * kHour, 23 * kHour + 59 * kMinute, 2 * kHour, "h'h'" },
        AxisCase { 12 * kHour, 1.0, 2 * kHour, "d/m hh:mm" },
        AxisCase { 5 * kMinute, 3.0, 30 * kSecond, "d/m hh:mm" },
        AxisCase { 1.5, 3.0, 6 * kHour, "d/m h'h'" }, AxisCase { 2.0, 3.0, 12 * kHour, "d/m h'h'" },
        AxisCase { 3.0, 3.0, 1.0, "d/m" }, AxisCase { 364.0, 400.0, 1.0, "d/m" },
        // A window of a year or more names the year.
        AxisCase { 365.0, 400.0, 1.0, "d/m/yyyy" }, AxisCase { 3653.0, 3653.0, 1.0, "d/m/yyyy" }));

TEST(BuilderFrame, TimeAxisGetsStepAndDateLabels)
{
    platform::Chart chart;
    charts::AjustarEjeTiempo(chart, 46000.0, 46002.0, 3.0);
    EXPECT_NEAR(chart.bottomAxis().increment(), 0.5, 1e-12);
    EXPECT_FALSE(chart.bottomAxis().isAutomatic());
    EXPECT_EQ(chart.bottomAxis().minimum(), 46000.0);
    EXPECT_EQ(chart.bottomAxis().maximum(), 46002.0);
    // 46000.25 is 9 December 2025, 06:00.
    EXPECT_EQ(chart.bottomAxis().labelText(46000.25), QStringLiteral("9/12 6h"));
}

// Every window shows its times: one instant, a window the pickers show as one (To holding the
// milliseconds of the log's last record) and windows shorter than the finest label step, in
// logs of ten-minute and of 200 ms records and in a log without an interval. The axis takes
// in the window and holds at least two labels.
TEST(BuilderFrame, EveryWindowShowsTimesAroundIt)
{
    const double eleven = 46000.0 + 11 * kHour;
    for (const double interval : { 10 * kMinute, 0.2 * kSecond, 0.0 })
        for (const double length : { 0.0, kMillisecond, 345 * kMillisecond, 999 * kMillisecond,
                 kSecond, 3 * kSecond, 4999 * kMillisecond, 5 * kSecond, 40 * kSecond }) {
            SCOPED_TRACE("interval " + std::to_string(interval / kSecond) + " s, window " +
                std::to_string(length / kSecond) + " s");
            platform::Chart chart;
            chart.resize(600, 200);
            charts::AjustarEjeTiempo(chart, eleven, eleven + length, 0.5, interval);
            const platform::ChartAxis& bottom = chart.bottomAxis();
            EXPECT_LE(bottom.minimum(), eleven);
            EXPECT_GE(bottom.maximum(), eleven + length);
            EXPECT_GE(ShownAxisLabels(bottom, QString::fromUtf8(chart.toSvg(chart.size()))), 2);
        }
}

TEST(BuilderFrame, PrefixesRatesAndPhaseToPhaseWirings)
{
    EXPECT_EQ(charts::PrefijoUnidad(0), QStringLiteral(" "));
    EXPECT_EQ(charts::PrefijoUnidad(3), QStringLiteral(" k"));
    EXPECT_EQ(charts::PrefijoUnidad(6), QStringLiteral(" M"));
    EXPECT_EQ(charts::PrefijoUnidad(9), QStringLiteral(" G"));
    EXPECT_EQ(charts::PrefijoUnidad(12), QStringLiteral(" "));
    EXPECT_EQ(charts::FrecuenciaMuestreo(59.9), 38400);
    EXPECT_EQ(charts::FrecuenciaMuestreo(55.0), 32000);
    EXPECT_EQ(charts::FrecuenciaMuestreo(50.0), 32000);
    for (int w : { 1, 4, 6, 7, 8 })
        EXPECT_TRUE(charts::IsPhaseToPhaseWiring(w)) << w;
    for (int w : { 0, 2, 3, 5, 9 })
        EXPECT_FALSE(charts::IsPhaseToPhaseWiring(w)) << w;
}

TEST(BuilderFrame, LineFrequencyIsTheLastFrequencyRecordAtOrBeforeThePosition)
{
    TestLog log;
    EXPECT_EQ(charts::BuscarFrecuencia(log.records, 0), 50.0);
    log.add(measurement(77, at(0), 0x01, 230));
    auto* f = static_cast<UnbalanceVn*>(MakeRecord(70).release());
    f->time = at(1);
    f->avgValue = 60.0f;
    log.add(f);
    log.add(measurement(77, at(2), 0x01, 230));
    EXPECT_EQ(charts::BuscarFrecuencia(log.records, 0), 50.0);
    EXPECT_EQ(charts::BuscarFrecuencia(log.records, 2), 60.0);
    EXPECT_EQ(charts::FrecuenciaMuestreo(charts::BuscarFrecuencia(log.records, 0)), 32000);
}

TEST(BuilderFrame, ReportUsesTheWindowCacheOnlyForTheSameWindow)
{
    qz::vector records;
    CacheManager own(10.0, 20.0, &records);
    CacheManager report(0.0, 5.0, &records);
    EXPECT_EQ(charts::activeCache(&own, false, 0, 5, &report), &own);
    EXPECT_EQ(charts::activeCache(&own, true, 10, 20, &report), &own);
    EXPECT_EQ(charts::activeCache(&own, true, 0, 5, &report), &report);
    EXPECT_EQ(charts::activeCache(&own, true, std::nan(""), 20, &report), &report);
}

TEST(BuilderFrame, LegendIsReadableOnlyOnTheFlaggedChart)
{
    platform::Chart chart;
    chart.addSeries(platform::SeriesKind::Line);
    charts::startBuild(chart, false, true);
    EXPECT_EQ(chart.seriesCount(), 0);
    EXPECT_TRUE(chart.legend().isVisible());
    charts::startBuild(chart, true, false);
    EXPECT_FALSE(chart.legend().isVisible());
}

} // namespace

// Each stair value holds until its next record: while the log goes on after the window, the
// window's last value is drawn up to the window's end however far the next record lies (a
// stretch of lost records); past the log's last record it holds for an interval. The log's
// end is compared at the millisecond.
TEST(BuilderFrame, AWindowsLastValueHoldsUpToItsEndWhileTheLogGoesOn)
{
    constexpr double minute = 1.0 / 1440;
    const double noon = 46000.5;
    qz::vector records;
    double summed = noon;
    for (int n = 0; n < 7; ++n, summed += 10 * minute) {
        if (n == 2 || n == 3) // 12:20 and 12:30 lost
            continue;
        auto* r = new Medida();
        r->time = summed;
        records.Add(RecordPtr(r));
    }
    const double last = records.LastTime(); // 13:00, summed
    struct Case {
        const char* name;
        double lastPoint;
        double end;
        double step;
    };
    const Case cases[] = {
        { "into the stretch", noon + 10 * minute, noon + 30 * minute, 20 * minute },
        { "just after a record", noon, noon + minute, 10 * minute },
        { "the log's end given exactly", noon + 60 * minute, noon + 60 * minute, 10 * minute },
        { "past the log's end", noon + 60 * minute, noon + 90 * minute, 10 * minute },
        { "one instant in the stretch", noon + 10 * minute, noon + 25 * minute, 15 * minute },
    };
    EXPECT_NE(last, noon + 60 * minute);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Chart chart;
        platform::ChartSeries& s = chart.addSeries(platform::SeriesKind::Line);
        s.setStairs(platform::StairStyle::InvertedStairs);
        s.setData({ c.lastPoint - 10 * minute, c.lastPoint }, { 1.0, 2.0 });
        charts::AjustarEjeTiempo(chart, c.lastPoint - 10 * minute, c.end, 1.0, 10 * minute,
            charts::logGoesOnAfter(&records, c.end));
        EXPECT_NEAR(s.lastStep(), c.step, 1e-9);
    }
    EXPECT_FALSE(charts::logGoesOnAfter(nullptr, noon));
    EXPECT_FALSE(charts::logGoesOnAfter(&records, std::nextafter(last, 0.0)));
}

// An axis spans more than a short window to show its times; a value of the window holds up to
// the window's end and no further, also where the log goes on, or ends, inside that room.
TEST(BuilderFrame, NoValueHoldsIntoTheRoomAroundAShortWindow)
{
    constexpr double second = 1.0 / 86400;
    constexpr double minute = 60 * second;
    const double noon = 46000.5;
    struct Case {
        const char* name;
        std::vector<double> points;
        double start;
        double end;
        double interval;
        bool logGoesOn;
        double step;
    };
    const Case cases[] = {
        { "one instant, the log going on", { noon }, noon, noon, 10 * minute, true, 0 },
        { "one instant at the log's last record", { noon }, noon, noon, 10 * minute, false, 0 },
        { "an instant whose end holds milliseconds", { noon }, noon, noon + 0.345 * second,
            10 * minute, true, 0.345 * second },
        { "three seconds of 200 ms records", { noon, noon + 0.2 * second, noon + 2.8 * second },
            noon, noon + 3 * second, 0.2 * second, true, 0.2 * second },
        { "a point a rounding step past the window's end", { std::nextafter(noon, 1e9) }, noon,
            noon, minute, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Chart chart;
        platform::ChartSeries& s = chart.addSeries(platform::SeriesKind::Line);
        s.setStairs(platform::StairStyle::InvertedStairs);
        s.setData(c.points, std::vector<double>(c.points.size(), 230.0));
        charts::AjustarEjeTiempo(chart, c.start, c.end, 1.0, c.interval, c.logGoesOn);
        EXPECT_GT(chart.bottomAxis().maximum(), c.end);
        EXPECT_NEAR(s.lastStep(), c.step, 1e-10);
    }
}
