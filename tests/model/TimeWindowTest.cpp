#include "model/TimeWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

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

// The time bar's ends show the log's first and last records at every zoom: its last position
// is the first whose window ends at the last record, and the one before ends short of it. Logs
// whose span is a whole number of steps and logs whose last record lies between steps; stamps
// a count of intervals from the first or summed from the interval, either a rounding step off
// their millisecond; an interval of 12.5 ms; an analyser's window held to its limit; a log of
// one record; and a log longer than a bar counts in steps at its finest zoom.
TEST(TimeWindow, TheBarsEndsShowTheFirstAndLastRecordAtEveryZoom)
{
    constexpr double ms = 1.0 / msPerDay;
    constexpr double second = 1000 * ms;
    constexpr double minute = 60 * second;
    const double eight = 45370.0 + 8.0 / 24;
    struct Log {
        const char* name;
        double first;
        double interval;
        int steps; // intervals from the first record to the last, summed
        double tail; // past the last interval, to the last record
        std::optional<double> analyserInterval;
        bool summed = true; // else the first's time plus the intervals
    };
    const Log logs[] = {
        { "ten minutes, 08:00 to 17:50", eight, 10 * minute, 59, 0, std::nullopt, false },
        { "ten minutes summed", eight, 10 * minute, 59, 0, std::nullopt },
        { "an event after the last record", eight, 10 * minute, 59, 201.4 * second,
            std::nullopt },
        { "one record", eight, 10 * minute, 0, 0, std::nullopt },
        { "200 ms from a quarter second", eight + 250 * ms, 200 * ms, 1000, 0, std::nullopt },
        { "12.5 ms", eight + 17 * ms, 12.5 * ms, 777, 3 * ms, std::nullopt },
        { "an analyser held to four hours", eight + 500 * ms, second, 5 * 3600 + 7, 0, second },
        { "a month of seconds", eight, second, 30 * 86400, 0.4 * second, std::nullopt },
    };
    for (const Log& log : logs) {
        SCOPED_TRACE(log.name);
        double last = log.first;
        for (int i = 0; i < log.steps; ++i)
            last += log.interval;
        if (!log.summed)
            last = log.first + log.steps * log.interval;
        last += log.tail;
        const auto scrolled = [&](unsigned zoom, int position) {
            const double start = WindowStartAt(log.first, last, log.interval, int(zoom), position);
            return UpdatedTimeWindow(log.first, last, zoom, start, log.analyserInterval);
        };
        for (unsigned zoom = 1;; zoom *= 2) {
            SCOPED_TRACE("zoom " + std::to_string(zoom));
            const TimeWindow home =
                UpdatedTimeWindow(log.first, last, zoom, log.first, log.analyserInterval);
            const TimeBar atHome =
                TimeBarFor(log.first, last, home.start, home.end, log.interval, int(zoom));
            EXPECT_EQ(atHome.position, 0);
            EXPECT_EQ(scrolled(zoom, 0).start, log.first);
            const TimeWindow end = scrolled(zoom, atHome.lastPosition);
            EXPECT_TRUE(SameMillisecond(end.end, last))
                << DateTimeSpanMs(last - end.end) << " ms short";
            const TimeBar atEnd =
                TimeBarFor(log.first, last, end.start, end.end, log.interval, int(zoom));
            EXPECT_EQ(atEnd.lastPosition, atHome.lastPosition);
            EXPECT_EQ(atEnd.position, atHome.lastPosition);
            EXPECT_EQ(atHome.enabled, TimeBefore(home.end, last));
            // Short of it, if only by a fraction of the millisecond the span is counted in.
            if (atHome.lastPosition > 0) {
                EXPECT_LT(scrolled(zoom, atHome.lastPosition - 1).end, last);
            }
            if (!(home.end - home.start > 2 * log.interval))
                break;
        }
    }
}
