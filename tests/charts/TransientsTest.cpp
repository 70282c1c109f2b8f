/*
 * Adds records to a log in memory, draws the transient ones into a chart and checks the series,
 * titles, colours and axes that result. TransientsPage holds the log, the record counts and the
 * chart. A test adds a record with transient(), sets drawing options through context(), and passes
 * chart and context to GraficarTransients for the page or to RedibujarTransitorio for the redrawn
 * capture. Both find the record by its position in the log, counted from 0, and return -1 where
 * that record is no transient.
 */
#include "charts/Transients.h"

#include "BuilderTestLog.h"
#include "logview/RecordCounters.h"
#include "model/UnbalanceVn.h"
#include "platform/chart/Chart.h"
#include "platform/core/RegionalFormats.h"
#include "prefs/core/ColorSlots.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace buildertest;

constexpr float kOne = 45.254833f; // a stored sample of 1 V or 1 A

class TransientsPage : public ::testing::Test {
protected:
    // The total in the title is read from these counts and not from the log, so a log with one
    // transient still gives "No. 1 of 2".
    TransientsPage() { counts[CountTransitorio] = 2; }

    // Channel c holds `counts[c]` samples of value (c + 1) × i, with currents alternating in
    // sign.
    Transitorio* transient(std::uint8_t mask, std::array<int, 8> sampleCounts, int number = 1)
    {
        // The log gets this very object and not a copy: tests go on writing samples through the
        // returned pointer after add(), and the next drawing shows the new values.
        auto* t = static_cast<Transitorio*>(MakeRecord(Transitorio::KindTag).release());
        // Times count in days, so 0.25 / 86400 is a quarter of a second, the " 250msec" that ends
        // the title.
        t->time = at(1) + 0.25 / 86400.0;
        t->channelMask = mask;
        t->extra1 = number;
        for (int c = 0; c < 8; ++c) {
            auto& s = t->samples[std::size_t(c)];
            s.resize(std::size_t(sampleCounts[std::size_t(c)]));
            // Channel 4 stores -5 × kOne at i = 1 and 10 × kOne at i = 2, that is -5 A and 10 A.
            // Sample 0 is zero on each channel, so a check of the scaling needs a later sample.
            for (std::size_t i = 0; i < s.size(); ++i)
                s[i] = kOne * float(c + 1) * float(i) * (c >= 4 && i % 2 ? -1.0f : 1.0f);
        }
        log.add(t);
        return t;
    }
    charts::BuilderContext& context()
    {
        // A reference, so a test can change formats, colours or channels in place before it draws.
        charts::BuilderContext& c = log.context();
        c.recordCounts = &counts;
        return c;
    }

    TestLog log;
    RecordCountArray counts {};
    platform::Chart chart;
};

TEST_F(TransientsPage, SamplesArePlacedInMillisecondsAndVolts)
{
    // Mask 0x11 sets bits 0 and 4, the first voltage and the first current, which become series 0
    // and 1.
    transient(0x11, { 100, 0, 0, 0, 100 });
    const int item = charts::GraficarTransients(chart, context(), 0, 0, 0, 32000, true);
    EXPECT_EQ(item, 0);
    ASSERT_EQ(chart.seriesCount(), 2);
    const platform::ChartSeries& v1 = chart.series(0);
    EXPECT_EQ(v1.title(), QStringLiteral("L1N(V)"));
    // At 32000 samples a second one millisecond holds 32 of them, so sample 64 lies at 64 / 32 = 2
    // ms.
    EXPECT_DOUBLE_EQ(v1.x(64), 2.0);
    EXPECT_NEAR(v1.y(1), 1.0, 1e-8); // the stored float of 45.254833 is 45.2548332...
    EXPECT_EQ(v1.color(), platform::colorFromBgr(log.colors[0]));
    EXPECT_EQ(chart.series(1).verticalAxis(), platform::ChartAxisId::Right);
    EXPECT_EQ(chart.series(1).title(), QStringLiteral("L1(A)"));
    EXPECT_TRUE(chart.title().startsWith(QStringLiteral("Transient No. 1 of 2      ")));
    EXPECT_TRUE(chart.title().endsWith(QStringLiteral(" 250msec"))) << chart.title().toStdString();
    EXPECT_EQ(chart.bottomAxis().title(), QStringLiteral("msec"));
}

// A desktop whose short date has a two-digit year: the title writes two, as the time axes and
// read-outs beside it do.
TEST_F(TransientsPage, TitleDateFollowsTheDesktopShortDate)
{
    platform::RegionalFormats formats;
    formats.dateTime.shortDate = "d/m/yy";
    transient(0x01, { 10 });
    charts::BuilderContext& c = context();
    // The context keeps only a pointer, so the formats must outlive both drawings.
    c.formats = &formats;
    charts::GraficarTransients(chart, c, 0, 0, 0, 32000, true);
    EXPECT_TRUE(chart.title().contains(QStringLiteral(" 9/12/25 00:01:00 250msec")))
        << chart.title().toStdString();
    charts::RedibujarTransitorio(chart, c, 0, 32000);
    EXPECT_TRUE(chart.title().contains(QStringLiteral(" 9/12/25 ")))
        << chart.title().toStdString();
}

TEST_F(TransientsPage, ChannelsTakeTheirColourTableSlots)
{
    transient(0x11, { 10, 0, 0, 0, 10 });
    std::array<std::uint32_t, prefs::kColorSlotCount> table {};
    // A slot left unset falls back to the channel's default colour, blue for the first voltage;
    // with only one slot filled, the two series show both paths.
    table.fill(prefs::kUnsetColor);
    table[205] = 0x123456; // channel 5, the first current
    charts::BuilderContext& c = context();
    c.colorTable = table;
    charts::GraficarTransients(chart, c, 0, 0, 0, 32000, true);
    EXPECT_EQ(chart.series(0).color(), platform::colorFromBgr(std::int32_t(prefs::kBlue)));
    EXPECT_EQ(chart.series(1).color(), platform::colorFromBgr(0x123456));
}

TEST_F(TransientsPage, SixtyHertzLogsSampleFasterAndUnknownRatesAreDerived)
{
    // The rate is derived from this 60 Hz record when 0 is passed: sample 384 at 10 ms means 38400
    // samples a second, or 640 a cycle. The record takes index 0, which puts the transient at
    // index 1.
    auto* f = static_cast<UnbalanceVn*>(MakeRecord(70).release());
    f->time = at(0);
    f->avgValue = 60;
    log.add(f);
    transient(0x01, { 400 });
    // The go-to-time command passes no rate.
    charts::GraficarTransients(chart, context(), 1, 0, 0, 0, true);
    EXPECT_DOUBLE_EQ(chart.series(0).x(384), 10.0);
}

TEST_F(TransientsPage, EachChannelDrawsItsOwnPartOfTheWindow)
{
    transient(0x13, { 100, 40, 0, 0, 70 });
    // The end is exclusive and each channel is cut to its own length: from 10 to 50, the channel
    // of 40 samples gives 40 - 10 = 30 and the others 40. An end of 0 means no end, whereas 80 to
    // 80 is an empty window that still gets its three series and a title.
    struct Case {
        int first, end;
        std::array<std::size_t, 3> counts;
    } cases[] = {
        { 0, 0, { 100, 40, 70 } }, // no end: each channel's own count
        { 10, 50, { 40, 30, 40 } },
        { -64, 200, { 100, 40, 70 } }, // a zoom widened past both ends
        { 80, 80, { 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        charts::GraficarTransients(chart, context(), 0, c.first, c.end, 32000, true);
        ASSERT_EQ(chart.seriesCount(), 3);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(chart.series(s).count(), c.counts[std::size_t(s)]) << c.first << " " << s;
        EXPECT_FALSE(chart.title().isEmpty());
    }
    EXPECT_EQ(chart.series(0).title(), QStringLiteral("L1N(V)"));
    EXPECT_EQ(chart.series(1).title(), QStringLiteral("L2N(V)"));
}

TEST_F(TransientsPage, ChannelsOffOrAbsentGetNoSeriesAndOtherRecordsNothing)
{
    // Channel 2 holds ten samples but its bit is not in the mask, and channel 1 is in the mask but
    // switched off below; a series needs both the bit and the switch.
    transient(0x03, { 10, 10, 10 });
    charts::BuilderContext& c = context();
    c.transientChannels[1] = false;
    charts::GraficarTransients(chart, c, 0, 0, 0, 32000, true);
    ASSERT_EQ(chart.seriesCount(), 1);
    EXPECT_EQ(chart.series(0).title(), QStringLiteral("L1N(V)"));

    // For a record of another kind both functions return -1, but the page's drawing leaves the
    // chart untouched while the redrawing empties it.
    log.add(measurement(77, at(2), 0x01, 230));
    EXPECT_EQ(charts::GraficarTransients(chart, c, 1, 0, 0, 32000, true), -1);
    EXPECT_EQ(chart.seriesCount(), 1); // left as it was
    EXPECT_EQ(charts::RedibujarTransitorio(chart, c, 1, 32000), -1);
    EXPECT_EQ(chart.seriesCount(), 0);
}

TEST(TransientCurrentAxis, DivisorPutsCurrentsWithinTheVoltageHalfRange)
{
    // The ratio of half range to current is rounded down to a round step: 400 / 3 = 133.3 gives
    // 100, 400 / 15 = 26.7 gives 20 and 400 / 0.5 = 800 gives 500. A zero on either side gives 1,
    // and so does 0.05 A, whose ratio is 8000.
    const struct {
        double halfRange, current, divisor;
    } cases[] = { { 400, 3, 100 }, { 400, 0.5, 500 }, { 400, 0.05, 1 }, { 400, 0, 1 }, { 0, 3, 1 },
        { 400, 40, 10 }, { 400, 15, 20 } };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(charts::currentAxisDivisor(c.halfRange, c.current), c.divisor)
            << c.halfRange << " " << c.current;
}

TEST_F(TransientsPage, BothZeroLinesMeetOnEveryDrawing)
{
    auto* t = transient(0x11, { 3, 0, 0, 0, 3 });
    const float volts[] = { -400, 400, 0 };
    const float amps[] = { 3, -1, 0 };
    for (std::size_t i = 0; i < 3; ++i) {
        t->samples[0][i] = volts[i] * kOne;
        t->samples[4][i] = amps[i] * kOne;
    }
    // The 400 V peak over the 3 A peak gives a divisor of 100, so the right axis ends at 400 / 100
    // = 4 on either side of zero.
    EXPECT_EQ(charts::RedibujarTransitorio(chart, context(), 0, 32000), 0);
    ASSERT_EQ(chart.seriesCount(), 2);
    EXPECT_EQ(chart.series(0).color(), platform::colorFromBgr(0xFF0000));
    EXPECT_NEAR(chart.leftAxis().maximum(), 400, 1e-3);
    EXPECT_NEAR(chart.rightAxis().maximum(), 4, 1e-5);
    EXPECT_NEAR(chart.rightAxis().minimum(), -4, 1e-5);

    // The page's own drawing with automatic scales: the current axis is the voltage axis
    // divided by one factor.
    t->samples[0][1] = 800 * kOne;
    charts::GraficarTransients(chart, context(), 0, 0, 0, 32000, true);
    // The voltages now run from -400 to 800, so the axis need not be symmetrical. Only an equal
    // ratio at the top and at the bottom puts both zeros at the same height.
    const double q = chart.leftAxis().maximum() / chart.rightAxis().maximum();
    EXPECT_GT(q, 1);
    EXPECT_NEAR(chart.leftAxis().minimum() / chart.rightAxis().minimum(), q, 1e-9);
}

// Where the voltages drawn never cross zero, the currents' axis divided from theirs would leave
// currents out of sight: every drawing keeps each sample on its own axis.
TEST_F(TransientsPage, EveryCurrentStaysInSightWhereTheVoltagesNeverCrossZero)
{
    const struct {
        const char* what;
        std::vector<float> volts, amps;
        bool voltsDrawn;
    } cases[] = {
        { "a window over one half-wave", { 100, 300, 200 }, { 3, -2, 1 }, true },
        { "small positive voltages, one current sample", { 1, 2, 3 }, { 4.5f }, true },
        { "negative voltages only", { -300, -100, -200 }, { 2, -3, 1 }, true },
        { "voltages switched off", { -400, 400, 0 }, { 3, -1, 0 }, false },
        { "voltages across zero", { -400, 400, 0 }, { 3, -1, 0 }, true },
    };
    for (const auto& c : cases) {
        auto* t = transient(0x11, { int(c.volts.size()), 0, 0, 0, int(c.amps.size()) });
        for (std::size_t i = 0; i < c.volts.size(); ++i)
            t->samples[0][i] = c.volts[i] * kOne;
        for (std::size_t i = 0; i < c.amps.size(); ++i)
            t->samples[4][i] = c.amps[i] * kOne;
        // Each case adds a record to the same log, so the one to draw is the last.
        const int index = int(log.records.Count()) - 1;
        context().transientChannels[0] = c.voltsDrawn;
        // Reads the chart as it stands, so it must run straight after the drawing it names. Each
        // series is held against the axis it is assigned to, since a current may fit the left
        // range and still be off the right one.
        const auto inSight = [&](const char* drawing) {
            for (int s = 0; s < chart.seriesCount(); ++s) {
                const platform::ChartSeries& series = chart.series(s);
                const platform::ChartAxis& axis = chart.axis(series.verticalAxis());
                for (std::size_t i = 0; i < series.count(); ++i) {
                    EXPECT_GE(series.y(i), axis.minimum() - 1e-9) << c.what << ", " << drawing;
                    EXPECT_LE(series.y(i), axis.maximum() + 1e-9) << c.what << ", " << drawing;
                }
            }
        };
        ASSERT_EQ(charts::GraficarTransients(chart, context(), index, 0, 0, 32000, true), 0);
        inSight("the page");
        ASSERT_EQ(charts::RedibujarTransitorio(chart, context(), index, 32000), 0);
        inSight("the redrawn capture");
    }
}

} // namespace
