/*
 * Checks how a report's chosen dates, hours and step become a period, and how that period is cut
 * into intervals over the records of a log. Times are days held as doubles with the clock time as
 * the fraction, so sums of minutes carry rounding and many comparisons allow 1e-9 of a day. The
 * period tests give reportPeriod a choice and the log's first and last times; the interval tests
 * also build a record list and walk it through intervalsOf.
 */
#include "print/core/ReportPeriod.h"
#include "model/MapaDeBits.h"
#include "model/RecordKinds.h"
#include "model/RecordList.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kDay = 45000; // a Monday
constexpr double kMinute = 1.0 / 1440;
constexpr double kSecond = 1.0 / 86400;

double at(int hour, int minute, double second = 0)
{
    return kDay + hour / 24.0 + minute * kMinute + second * kSecond;
}

void addAt(qz::vector& list, double time, std::uint8_t tag = 'M')
{
    RecordPtr record = MakeRecord(tag);
    record->time = time;
    list.Add(std::move(record));
}

// One record every `every` minutes from `from` to `to` inclusive.
void fill(qz::vector& list, double from, double to, int every)
{
    // Each time is worked out from the index and not by adding up steps, so rounding does not
    // build up. The extra second lets the record at `to` in even when the sum lands a hair above
    // it: 10:00 to 13:00 every 10 minutes gives 19 records.
    for (int k = 0; from + k * every * kMinute <= to + kSecond; ++k)
        addAt(list, from + k * every * kMinute);
}

std::vector<std::pair<double, double>> intervalsOf(
    const qz::vector& list, const print::ReportPeriod& period)
{
    print::ReportIntervals intervals(list, period);
    std::vector<std::pair<double, double>> found;
    while (auto interval = intervals.next()) {
        found.emplace_back(interval->start, interval->end);
        // Breaks off a walk that does not end, so that it shows as a failed comparison and not as
        // a hanging test.
        if (found.size() > 10000)
            break;
    }
    return found;
}

} // namespace

TEST(ReportPeriod, HourItemsReadTheirNumberOrGiveOne)
{
    EXPECT_EQ(print::hourOfItem("7 h."), 7);
    EXPECT_EQ(print::hourOfItem("23 h."), 23);
    EXPECT_EQ(print::hourOfItem("h."), 1);
    EXPECT_EQ(print::hourOfItem("x h."), 1);
    EXPECT_EQ(print::hourOfItem(""), 1);
}

TEST(ReportPeriod, FirstIntervalEndFollowsStepAndClockGrid)
{
    struct Case {
        const char* name;
        double start;
        int step;
        bool force;
        double firstEnd;
    };
    // Step 5 is an hour, 1 a day and 0 a week. Unforced, the end is the start plus the step;
    // forced, it is the next clock or day boundary, so 10:30 gives 11:00 and not 11:30. A start on
    // the hour goes a full step on. A start 0.3 s short of 10:00 counts as 10:00 and ends at
    // 11:00, while one 0.6 s short ends at 10:00.
    const Case cases[] = {
        { "10:30, 1 hour", at(10, 30), 5, false, at(11, 30) },
        { "10:30, 1 hour, forced", at(10, 30), 5, true, at(11, 0) },
        { "10:30, 1 day, forced", at(10, 30), 1, true, kDay + 1 },
        { "10:30, 1 week, forced", at(10, 30), 0, true, kDay + 7 },
        { "10:00, 1 hour, forced", at(10, 0), 5, true, at(11, 0) },
        { "09:59:59.7 within tolerance", at(9, 59, 59.7), 5, true, at(11, 0) },
        { "09:59:59.4 outside tolerance", at(9, 59, 59.4), 5, true, at(10, 0) },
    };
    for (const Case& c : cases) {
        print::ReportPeriodChoice choice;
        choice.initialDate = kDay;
        choice.initialHour = 0;
        choice.finalDate = kDay + 30;
        choice.finalHour = 23;
        choice.stepIndex = c.step;
        choice.forceLimit = c.force;
        // The log starts at the wanted start, so S moves onto it.
        const print::ReportPeriod period = print::reportPeriod(choice, c.start, kDay + 30);
        EXPECT_NEAR(period.start, c.start, 1e-9) << c.name;
        EXPECT_NEAR(period.firstEnd, c.firstEnd, 1e-9) << c.name;
    }
}

TEST(ReportPeriod, PeriodIsHeldInsideTheLogAndCutsTheFirstEnd)
{
    // Hours 8 to 9 of one day with a step of a day. The final hour counts whole, up to 9:59:59, as
    // the last check shows.
    print::ReportPeriodChoice choice { kDay, 8, kDay, 9, 1, false };
    // Start before the first record moves S to it; end after the last moves E to it.
    print::ReportPeriod period = print::reportPeriod(choice, at(8, 20), at(9, 30));
    EXPECT_DOUBLE_EQ(period.start, at(8, 20));
    EXPECT_DOUBLE_EQ(period.end, at(9, 30));
    // The chosen end before the first interval end cuts F to E.
    EXPECT_DOUBLE_EQ(period.firstEnd, period.end);
    period = print::reportPeriod(choice, at(0, 0), kDay + 2);
    EXPECT_DOUBLE_EQ(period.start, at(8, 0));
    EXPECT_NEAR(period.end, at(9, 59, 59), 1e-9);
}

TEST(ReportIntervals, EachIntervalStartsAfterThePreviousEnd)
{
    qz::vector list;
    fill(list, at(10, 0), at(13, 0), 10);
    print::ReportPeriodChoice choice { kDay, 10, kDay, 23, 5, false };
    const auto period = print::reportPeriod(choice, list.FirstTime(), list.LastTime());
    const auto found = intervalsOf(list, period);
    // The second interval starts at the first record after 11:00, which is 11:10, and takes its
    // hour from there. The third would run to 13:20 and is cut at the last record.
    const std::vector<std::pair<double, double>> expected {
        { at(10, 0), at(11, 0) },
        { at(11, 10), at(12, 10) },
        { at(12, 20), at(13, 0) },
    };
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_NEAR(found[i].first, expected[i].first, 1e-9) << i;
        EXPECT_NEAR(found[i].second, expected[i].second, 1e-9) << i;
    }
}

TEST(ReportIntervals, RecordsAtTheEndOrOnlyScreensGiveNoInterval)
{
    qz::vector list;
    fill(list, at(10, 0), at(11, 0), 10);
    // S and E both on the last record: it does not start the run (t < E).
    print::ReportPeriodChoice late { kDay, 11, kDay, 23, 5, false };
    auto period = print::reportPeriod(late, list.FirstTime(), list.LastTime());
    // Takes the last record's exact time, since 11:00 as built by at() and as summed up by fill()
    // can differ in the last bits.
    period.start = list.LastTime();
    EXPECT_FALSE(print::ReportIntervals(list, period).window());
    EXPECT_TRUE(intervalsOf(list, period).empty());

    qz::vector screens;
    addAt(screens, at(10, 0), MapaDeBits::KindTag);
    addAt(screens, at(10, 5), MapaDeBits::KindTag);
    addAt(screens, at(10, 10), MapaDeBits::KindTag);
    print::ReportPeriodChoice all { kDay, 0, kDay, 23, 5, false };
    period = print::reportPeriod(all, screens.FirstTime(), screens.LastTime());
    EXPECT_TRUE(intervalsOf(screens, period).empty());
}

TEST(ReportIntervals, GapAfterTheStartNeverEndsAnIntervalBeforeItStarts)
{
    qz::vector list;
    addAt(list, at(8, 0));
    addAt(list, at(12, 0)); // nothing between 8:00 and 12:00
    addAt(list, at(12, 30));
    // An hour from 9:00 ends at 10:00, inside the gap and before 12:00, the first record an
    // interval can start on.
    print::ReportPeriodChoice choice { kDay, 9, kDay, 23, 5, false };
    const auto period = print::reportPeriod(choice, list.FirstTime(), list.LastTime());
    const auto found = intervalsOf(list, period);
    ASSERT_FALSE(found.empty());
    for (const auto& [start, end] : found)
        EXPECT_LE(start, end);
    EXPECT_NEAR(found.back().second, at(12, 30), 1e-9);
    EXPECT_LE(found.size(), 2u);
}
