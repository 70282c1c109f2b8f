/*
 * Checks the minute and second texts shown after either edit is left, and the texts the pair
 * starts with. Each row gives both typed texts and the log's interval, and both resulting texts
 * are compared, because leaving one edit can change the other.
 */
#include "logview/AggregationEdits.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace aggregation;

// Intervals are fractions of a day, so 600 * Second is about 0.00694.
constexpr double Second = 1.0 / 86400;

TEST(AggregationEdits, LeavingAnEditHoldsItAtFiftyNineAndRaisesItToTheInterval)
{
    struct Case {
        const char* name;
        bool minutesEdit;
        const char* minutes;
        const char* seconds;
        double interval;
        EditTexts shown;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Typed 5 and 0 make 300 s, below a 600 s interval, so the texts become 10 and 0. The limit of
    // 59 binds typed values, not the raise: 3900 s shows 65.
    const Case cases[] = {
        { "minutes held", true, "75", "10", 60 * Second, { "59", "10" } },
        { "seconds held", false, "1", "80", 60 * Second, { "1", "59" } },
        { "raised to 10 min", true, "5", "0", 600 * Second, { "10", "0" } },
        { "raised on seconds", false, "5", "0", 600 * Second, { "10", "0" } },
        { "sub-second interval", false, "0", "0", 0.2 * Second, { "0", "0,5" } },
        { "an hour is 60 minutes", true, "0", "30", 3600 * Second, { "60", "0" } },
        { "65 minutes", false, "1", "0", 3900 * Second, { "65", "0" } },
        { "not a number", true, "abc", "x", 30 * Second, { "0", "30" } },
        { "negative minutes", true, "-5", "40", 30 * Second, { "0", "40" } },
        { "damaged interval", true, "2", "3", nan, { "2", "3" } },
    };
    for (const Case& c : cases) {
        const EditTexts t = c.minutesEdit ? MinutesLeft(c.minutes, c.seconds, c.interval)
                                          : SecondsLeft(c.minutes, c.seconds, c.interval, "0,5");
        EXPECT_EQ(t.minutes, c.shown.minutes) << c.name;
        EXPECT_EQ(t.seconds, c.shown.seconds) << c.name;
    }
    EXPECT_EQ(FirstTexts(3900 * Second, "0.5").minutes, "65");
    EXPECT_EQ(FirstTexts(0.2 * Second, "0.5").seconds, "0.5");
}

} // namespace
