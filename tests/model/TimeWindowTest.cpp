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
