/*
 * Draws event profile charts from hand-made RMS profiles and checks the resulting series, titles
 * and time labels. The fixture fills a log with two profiles, and draw() passes the builder a
 * context whose profile list points at those same records. The tests vary sample count, channel,
 * profile index, wiring and phase naming, then read the outcome back from the one chart, which is
 * redrawn by each call.
 */
#include "charts/EventProfiles.h"

#include "BuilderTestLog.h"
#include "logview/PageTable.h"
#include "platform/chart/Chart.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace buildertest;

// One sample step as a fraction of a day, the unit of the chart's x values: sample 299 lies at 299
// steps, and x times 86400 gives 2.99 seconds.
constexpr double kTenMs = 10.0 / 86'400'000.0; // days

class EventProfilesPage : public ::testing::Test {
protected:
    EventProfilesPage()
    {
        // Only the first profile reports averages. The arrays are filled for both, so it is the
        // flag and not an empty array that tells the builder to leave them out.
        for (int n = 0; n < 2; ++n) {
            auto p = std::make_unique<PerfilRMS>();
            p->time = at(n);
            p->sampleInterval = kTenMs;
            p->profileMask = 0x23; // V1, V2, I2
            p->hasValues = p->hasMinima = 1;
            p->hasAverages = n == 0;
            for (int c : { 0, 1, 5 }) {
                p->maxima[std::size_t(c)].assign(300, 240.0f + float(c));
                p->averages[std::size_t(c)].assign(300, 230.0f + float(c));
                p->minima[std::size_t(c)].assign(300, 220.0f + float(c));
            }
            // The raw pointer is taken before release() empties p; the log receives the record on
            // the next line.
            profiles.push_back(p.get());
            log.add(p.release());
        }
    }
    int draw(int channel, int profile)
    {
        charts::BuilderContext& c = log.context();
        c.profiles = profiles;
        return charts::GraficarEventProf(chart, c, channel, profile, true);
    }

    TestLog log;
    std::vector<PerfilRMS*> profiles;
    platform::Chart chart;
};

TEST_F(EventProfilesPage, ChannelGetsMaxAvgMinAgainstElapsedTime)
{
    EXPECT_EQ(draw(0, 0), 0);
    ASSERT_EQ(chart.seriesCount(), 3);
    const platform::ChartSeries& max = chart.series(0);
    EXPECT_EQ(max.title(), QStringLiteral("Max"));
    EXPECT_EQ(chart.series(1).title(), QStringLiteral("Avg"));
    ASSERT_EQ(max.count(), 300u);
    EXPECT_NEAR(max.x(299) * 86400.0, 2.99, 1e-9);
    // 2.99 seconds reads 0:02: the label cuts the fraction off and does not round up to 0:03.
    EXPECT_EQ(chart.bottomAxis().labelText(max.x(299)), QStringLiteral("0:02"));
    EXPECT_EQ(chart.series(2).y(0), 220.0);
    EXPECT_EQ(max.color(), platform::colorFromBgr(log.colors[0]));
    EXPECT_TRUE(chart.title().startsWith(QStringLiteral("Event Profile No. 1 of 2     ")));
    EXPECT_TRUE(chart.title().endsWith(QStringLiteral("0msec")));
}

// A short profile gets labels enough to read its time by: at least three that differ, in
// whole seconds from two seconds on, else with the milliseconds.
TEST_F(EventProfilesPage, AShortProfileHasSeveralDistinctTimeLabels)
{
    struct Case {
        std::size_t samples; // 10 ms apart
        const char* at300ms;
    };
    // The cases close in on the change of format: 151 samples span 1.5 s and still show
    // milliseconds, 201 samples span exactly 2 s and show whole seconds.
    for (const Case c : { Case { 2, "0:00.300" }, Case { 21, "0:00.300" }, Case { 67, "0:00.300" },
             Case { 101, "0:00.300" }, Case { 151, "0:00.300" }, Case { 201, "0:00" },
             Case { 300, "0:00" } }) {
        for (int ch : { 0, 1, 5 }) {
            auto& p = *profiles[0];
            p.maxima[std::size_t(ch)].assign(c.samples, 240.0f);
            p.averages[std::size_t(ch)].assign(c.samples, 230.0f);
            p.minima[std::size_t(ch)].assign(c.samples, 220.0f);
        }
        ASSERT_EQ(draw(0, 0), 0);
        const platform::ChartAxis& bottom = chart.bottomAxis();
        const double span = double(c.samples - 1) * kTenMs;
        std::set<QString> labels;
        // Steps through the axis as its labels would stand. The small tolerance keeps a last step
        // that rounding puts just beyond the span.
        for (double x = 0; x <= span * (1 + 1e-9); x += bottom.increment())
            labels.insert(bottom.labelText(x));
        // Two samples have only two instants to label, so the demand drops from three to two
        // there.
        EXPECT_GE(labels.size(), std::min<std::size_t>(3, c.samples)) << c.samples;
        EXPECT_EQ(bottom.labelText(30 * kTenMs), QString::fromLatin1(c.at300ms)) << c.samples;
    }
}

TEST_F(EventProfilesPage, MissingPartsAndSwitchedOffSeries)
{
    log.ctx.pageSeries[LogPage::EventProf].min = false;
    draw(1, 1); // no averages in the second profile
    // A missing average removes the series, whereas the switched-off minimum is still added and
    // merely inactive.
    ASSERT_EQ(chart.seriesCount(), 2);
    EXPECT_EQ(chart.series(1).title(), QStringLiteral("Min"));
    EXPECT_FALSE(chart.series(1).isActive());
    draw(2, 0); // a channel the profile does not hold
    EXPECT_EQ(chart.seriesCount(), 0);
    EXPECT_EQ(chart.leftAxis().title(), QStringLiteral("L3N (V)"));
}

TEST_F(EventProfilesPage, IndexOutsideTheListClearsTheChart)
{
    // A filled chart comes first, so that an empty one afterwards proves it was cleared. Index 2
    // is one past the last of the two profiles.
    draw(0, 0);
    for (int profile : { -1, 2 }) {
        EXPECT_EQ(draw(0, profile), -1);
        EXPECT_EQ(chart.seriesCount(), 0);
    }
}

TEST_F(EventProfilesPage, ChannelNamesFollowWiringAndNaming)
{
    // Wiring 4 and 5 name voltages between two phases, wiring 0 against neutral; 'E' writes L1 to
    // L3 and 'U' writes A to C. Currents carry the single phase under either wiring.
    const struct {
        std::int32_t wiring;
        char naming;
        int channel;
        const char* title;
    } cases[] = { { 4, 'E', 1, "L23 (V)" }, { 4, 'U', 1, "BC (V)" }, { 0, 'E', 1, "L2N (V)" },
        { 0, 'U', 1, "BN (V)" }, { 5, 'E', 1, "L23 (V)" }, { 4, 'E', 5, "L2 (A)" },
        { 0, 'U', 5, "B (A)" } };
    for (const auto& c : cases) {
        log.config.Topol = c.wiring;
        log.config.NomFa = c.naming;
        draw(c.channel, 0);
        EXPECT_EQ(chart.leftAxis().title(), QString::fromLatin1(c.title)) << c.wiring << c.naming;
    }
}

} // namespace
