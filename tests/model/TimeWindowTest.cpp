#include "model/TimeWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr long long msPerDay = 86'400'000;
// 1 January 0001 to 31 December 9999.
constexpr long long longestSpanMs = 3'652'059LL * msPerDay;

} // namespace

TEST(TimeWindow, DamagedSpansAreHeldAtTheLongestCalendarSpan)
{
    const struct {
        double span;
        long long ms;
    } cases[] = {
        { 1e12, longestSpanMs },
        { -1e12, -longestSpanMs },
        { std::numeric_limits<double>::max(), longestSpanMs },
        { std::numeric_limits<double>::infinity(), 0 },
        { std::nan(""), 0 },
        { 1.5, msPerDay * 3 / 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeSpanMs(c.span), c.ms) << c.span;
}

TEST(TimeWindow, DamagedRecordTimesAndIntervalsGiveAFiniteWindow)
{
    const double first = 45000.0;
    const TimeWindow window = UpdatedTimeWindow(first, 1e300, 1, first, 1e300);
    EXPECT_TRUE(std::isfinite(window.start));
    EXPECT_TRUE(std::isfinite(window.end));
    EXPECT_GE(window.start, first);
}

// Times summed from a ten-minute interval, as a recorder's memory gives them, lie a rounding
// step off the times a window's edges are given at; they still name their own second, and a
// millisecond apart is apart.
TEST(TimeWindow, RecordTimesMeetWindowEdgesAtTheMillisecond)
{
    constexpr double interval = 10.0 / 1440;
    double summed = 45370.0 + 8.0 / 24;
    int offStep = 0;
    for (long long n = 0; n < 200; ++n, summed += interval) {
        const long long ms = 45370 * msPerDay + (8 * 60 + 10 * n) * 60'000;
        const double edge = DateTimeFromMs(ms);
        offStep += summed != edge;
        SCOPED_TRACE(n);
        EXPECT_TRUE(TimeInWindow(summed, edge, edge));
        EXPECT_TRUE(SameMillisecond(summed, edge));
        EXPECT_FALSE(TimeBefore(summed, edge));
        EXPECT_FALSE(TimeAfter(summed, edge));
        EXPECT_TRUE(TimeAtOrAfter(edge, summed) && TimeAtOrBefore(edge, summed));
        const double beside[] = { std::nextafter(edge, 0.0), std::nextafter(edge, 1e9) };
        for (const double step : beside)
            EXPECT_TRUE(TimeInWindow(summed, step, step));
        const double before = DateTimeFromMs(ms - 1);
        const double after = DateTimeFromMs(ms + 1);
        EXPECT_TRUE(TimeAfter(summed, before) && TimeBefore(summed, after));
        EXPECT_FALSE(TimeInWindow(summed, after, after + interval));
        EXPECT_FALSE(TimeInWindow(summed, before - interval, before));
    }
    // The fixture is worth its name only when sums do lie off their second.
    EXPECT_GT(offStep, 100);
}

TEST(TimeWindow, TimesThatAreNoNumbersLieInNoWindowAndOpenEdgesTakeAll)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(TimeInWindow(nan, 0, 1e6));
    EXPECT_FALSE(TimeInWindow(45000, nan, 1e6));
    EXPECT_FALSE(TimeBefore(nan, 1) || TimeAfter(nan, 1) || SameMillisecond(nan, nan));
    EXPECT_TRUE(TimeInWindow(45000, -inf, inf));
    EXPECT_TRUE(TimeBefore(45000, inf) && TimeAfter(45000, -inf));
    EXPECT_FALSE(TimeInWindow(inf, 0, 1e6));
}
