/*
 * Runs the evaluator over logs made up in memory and compares its weeks, tallies, coverage and
 * event counts with answers worked out by hand; the report tests then search the RTF text written
 * from such an evaluation. A test fills a list with records, evaluates it under a configuration
 * derived from NominalConfig, and reads the result week by week. Limits are addressed by their
 * position in Limits(), which is also the position of their result in a week. Times and intervals
 * are in days, event durations in seconds. A limit's own verdict speaks for the values it tallied,
 * whereas the week's verdict also asks whether the values cover the week.
 */
#include "En50160Fixtures.h"

#include "print/core/En50160Evaluator.h"
#include "print/core/En50160Report.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace en50160;
using namespace en50160test;

namespace {

// Finds a limit's position by what it measures, so the tests don't depend on the order of the
// list. The last argument picks between two limits on the same quantity: true takes the one
// required 100 % of the time, false the one with a smaller share. The order matters for harmonics
// and is 0 elsewhere.
std::size_t IndexOf(Measure measure, int order = 0, bool always = false)
{
    const auto limits = Limits();
    for (std::size_t i = 0; i < limits.size(); ++i)
        if (limits[i].measure == measure && limits[i].order == order &&
            (limits[i].requiredShare == 100) == always)
            return i;
    // Marks the running test as failed but lets it go on, so the 0 returned is merely a valid
    // index and whatever is checked with it means nothing.
    ADD_FAILURE() << "no such limit";
    return 0;
}

// Takes the interval in days, so a minute is 1/1440. A 0 stands for a log that tells no interval,
// which leaves the evaluator to find it from the voltages.
Configuration AtInterval(double interval)
{
    Configuration config = NominalConfig();
    config.interval = interval;
    return config;
}

// The list lasts only for this call. Tests that need the same records for the report's header as
// well build a list of their own and call Evaluate directly.
Evaluation EvaluateLog(
    const std::function<void(qz::vector&)>& fill, const Configuration& config = NominalConfig())
{
    qz::vector list;
    fill(list);
    return Evaluate(list, config);
}

// 100 ten-minute means: `outside` of them at `outsideVolts`, one more at `oddVolts` when set.
std::function<void(qz::vector&)> Voltages(int outside, float outsideVolts, float oddVolts = 0)
{
    // Captures by value, because the function is called after Voltages has returned and its
    // arguments are gone.
    return [=](qz::vector& list) {
        for (int i = 0; i < 100; ++i) {
            float v = i < outside ? outsideVolts : 231.0f;
            // The odd value takes the place of the last mean, so the total stays 100 and each mean
            // weighs exactly 1 %.
            if (oddVolts != 0 && i == 99)
                v = oddVolts;
            // Phases 1 and 2 get the varying value while phase 3 stays at 230 V, which lets a test
            // tell a failing phase from a sound one.
            AddVoltages(list, Start + i * TenMinutes, { v, v, 230.0f });
        }
    };
}

// Calls the given function for 100 stamps ten minutes apart, the first at Start, so a constant
// value ends up with a share of either 0 or 100 %.
template<class F> std::function<void(qz::vector&)> Every(F add)
{
    return [add](qz::vector& list) {
        for (int i = 0; i < 100; ++i)
            add(list, Start + i * TenMinutes);
    };
}

// The limit is a position from IndexOf, and the share is the percentage of phase 1's values that
// lie within it.
struct VerdictCase {
    const char* name;
    std::function<void(qz::vector&)> fill;
    std::size_t limit;
    bool passes;
    double shareOfPhase1;
};

} // namespace

TEST(En50160Evaluator, WeeksOfKnownAnswersGetTheirVerdicts)
{
    // The voltage rows turn on two bands around 230 V. 200 V is 13 % low: outside +-10 % but
    // inside the wider band that must hold at all times. 193.2 V is 16 % low and outside both, so
    // a single such mean leaves 99 %, enough for the 95 % rule and too little for the 100 % rule.
    // Values exactly on a limit count as within.
    const VerdictCase cases[] = {
        { "96 % within +-10 %", Voltages(4, 200.0f), IndexOf(Measure::Voltage), true, 96 },
        { "94 % within +-10 %", Voltages(6, 200.0f), IndexOf(Measure::Voltage), false, 94 },
        { "-13 % keeps the always rule", Voltages(6, 200.0f), IndexOf(Measure::Voltage, 0, true),
            true, 100 },
        { "one mean at -16 %", Voltages(0, 0, 193.2f), IndexOf(Measure::Voltage, 0, true), false,
            99 },
        { "one mean at -16 % keeps 95 %", Voltages(0, 0, 193.2f), IndexOf(Measure::Voltage), true,
            99 },
        { "exactly +10 % is within", Voltages(100, 253.0f), IndexOf(Measure::Voltage), true, 100 },
        { "Plt 0.9", Every([](auto& l, double t) { AddPlt(l, t, 0.9f); }),
            IndexOf(Measure::Flicker), true, 100 },
        { "Plt 1.1", Every([](auto& l, double t) { AddPlt(l, t, 1.1f); }),
            IndexOf(Measure::Flicker), false, 0 },
        { "THD at exactly 8 %", Every([](auto& l, double t) { AddThd(l, t, 8.0f); }),
            IndexOf(Measure::Thd), true, 100 },
        { "THD at 8.1 %", Every([](auto& l, double t) { AddThd(l, t, 8.1f); }),
            IndexOf(Measure::Thd), false, 0 },
        { "5th harmonic at 6 %", Every([](auto& l, double t) { AddHarmonics(l, t, 5, 6.0f); }),
            IndexOf(Measure::Harmonic, 5), true, 100 },
        { "5th harmonic at 6.5 %", Every([](auto& l, double t) { AddHarmonics(l, t, 5, 6.5f); }),
            IndexOf(Measure::Harmonic, 5), false, 0 },
        { "15th harmonic at 0.6 %", Every([](auto& l, double t) { AddHarmonics(l, t, 15, 0.6f); }),
            IndexOf(Measure::Harmonic, 15), false, 0 },
        { "unbalance 2 %",
            Every([](auto& l, double t) { AddSystemValue<UnbalanceVn>(l, t, 2.0f); }),
            IndexOf(Measure::Unbalance), true, 100 },
        { "frequency 50.5 Hz is +1 %",
            Every([](auto& l, double t) { AddSystemValue<Frecuencia10s>(l, t, 50.5f); }),
            IndexOf(Measure::Frequency), true, 100 },
        { "frequency 52.1 Hz breaks +4 %",
            Every([](auto& l, double t) { AddSystemValue<Frecuencia10s>(l, t, 52.1f); }),
            IndexOf(Measure::Frequency, 0, true), false, 0 },
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Evaluation e = EvaluateLog(c.fill);
        // Has to stop the test when it fails, since the next line takes the first week without a
        // check.
        ASSERT_EQ(e.weeks.size(), 1u);
        const LimitResult& r = e.weeks[0].limits[c.limit];
        ASSERT_TRUE(r.Recorded());
        // The limit's own verdict is wanted here. A hundred means are far fewer than the 1008
        // ten-minute intervals of a week, so the week's verdict would have nothing to say.
        EXPECT_EQ(r.Verdict(Limits()[c.limit]), c.passes);
        EXPECT_DOUBLE_EQ(r.phases[0].Share(), c.shareOfPhase1);
    }
}

TEST(En50160Evaluator, AFailingPhaseFailsTheLimitWhileTheOthersPass)
{
    // Six means of 200 V leave phases 1 and 2 with 94 %, under the required 95 %, and phase 3 with
    // 100 %. The limit as a whole goes by the worst phase, not by an average of the three.
    const Evaluation e = EvaluateLog(Voltages(6, 200.0f));
    const std::size_t i = IndexOf(Measure::Voltage);
    const LimitResult& r = e.weeks[0].limits[i];
    EXPECT_FALSE(r.phases[0].Passes(95));
    EXPECT_TRUE(r.phases[2].Passes(95)); // phase 3 stays at 230 V
    EXPECT_EQ(r.Verdict(Limits()[i]), false);
}

TEST(En50160Evaluator, WhatTheLogLacksIsNotRecorded)
{
    // The log holds nothing but good voltages, so a characteristic without values must show up as
    // not recorded and not as a pass.
    const Evaluation e = EvaluateLog(Voltages(0, 0));
    const Week& week = e.weeks.at(0);
    EXPECT_TRUE(week.limits[IndexOf(Measure::Voltage)].Recorded());
    for (Measure m : { Measure::Flicker, Measure::Thd, Measure::Unbalance, Measure::Frequency })
        EXPECT_FALSE(week.limits[IndexOf(m)].Recorded());
    EXPECT_FALSE(
        week.limits[IndexOf(Measure::Flicker)].Verdict(Limits()[IndexOf(Measure::Flicker)]));
    EXPECT_EQ(e.frequency, FrequencySource::None);

    const std::string rtf = WriteReport(HeaderOf(qz::vector {}, NominalConfig()), e);
    const auto plt = rtf.find("Long-term flicker Plt");
    ASSERT_NE(plt, std::string::npos);
    EXPECT_NE(rtf.find("not recorded", plt), std::string::npos);
    // The text has to stand before the end of the Plt row; without this a later row that says the
    // same would satisfy the search.
    EXPECT_LT(rtf.find("not recorded", plt), rtf.find("\\row", plt));
}

TEST(En50160Report, ALogOfNothingTheReportReadsSaysSo)
{
    // The list is not empty: it holds 100 records of a type the evaluation doesn't read. They must
    // not open a week, or the report would show one with nothing in it.
    qz::vector list;
    for (int i = 0; i < 100; ++i)
        Add<PActiva>(list, Start + i * TenMinutes);
    const Evaluation e = Evaluate(list, NominalConfig());
    EXPECT_TRUE(e.weeks.empty());
    const std::string rtf = WriteReport(HeaderOf(list, NominalConfig()), e);
    EXPECT_NE(rtf.find("The log holds no records to evaluate."), std::string::npos);
    EXPECT_EQ(rtf.find("Week"), std::string::npos);
}

TEST(En50160Evaluator, ATwoWeekLogGivesTwoWeeksFromItsFirstRecord)
{
    const Evaluation e = EvaluateLog([](qz::vector& list) {
        // Stamps start half an interval after Start, so a week counted from Start itself would be
        // found out. A week has 7 x 144 = 1008 means; in the second one phase 1 drops to 200 V.
        for (int i = 0; i < 2 * 1008; ++i) // two weeks of ten-minute means
            AddVoltages(list, Start + 0.5 * TenMinutes + i * TenMinutes,
                { i < 1008 ? 230.0f : 200.0f, 230, 230 });
    });
    ASSERT_EQ(e.weeks.size(), 2u);
    const double first = Start + 0.5 * TenMinutes;
    EXPECT_DOUBLE_EQ(e.weeks[0].start, first);
    // Weeks follow each other at exactly seven days from the first record, wherever in the day
    // that lies.
    EXPECT_DOUBLE_EQ(e.weeks[1].start, first + 7);
    // The final week ends with the log and not seven days after its start. The last of 2016 means
    // has index 2015.
    EXPECT_DOUBLE_EQ(e.weeks[1].end, first + 2015 * TenMinutes); // the last record
    const std::size_t i = IndexOf(Measure::Voltage);
    EXPECT_EQ(e.weeks[0].limits[i].phases[0].intervals, 1008u);
    EXPECT_EQ(e.weeks[1].limits[i].phases[0].intervals, 1008u);
    // The same limit passes in one week and fails in the next, which shows that tallies are kept
    // per week and don't run on.
    EXPECT_EQ(e.weeks[0].limits[i].Verdict(Limits()[i]), true);
    EXPECT_EQ(e.weeks[1].limits[i].Verdict(Limits()[i]), false);
}

// A week is whole when every recording interval of its 7 days holds a mean; the interval is
// the configuration's, else the shortest step between the voltages.
TEST(En50160Evaluator, OnlyAWeekWithAMeanInEveryIntervalIsComplete)
{
    struct Case {
        const char* name;
        double interval; // of the configuration; 0 when it tells none
        double step; // between the means
        int means;
        std::function<double(int)> offset; // of the i-th mean's stamp
        int skipped; // a mean left out, or -1
        bool eventFirst; // a dip three minutes before the first mean
        bool tenSeconds; // 10-s frequencies through every interval, a skipped one's too
        std::uint32_t recorded, inWeek;
    };
    const auto exact = [](int) { return 0.0; };
    // Gives -2, 0 and +2 seconds in turn, little enough beside ten minutes that each stamp still
    // belongs to its own interval.
    const auto jitter = [](int i) { return (i % 3 - 1) * 2 * Second; };
    // A quarter of an hour in days. It makes 4 x 24 x 7 = 672 intervals in a week, the count to
    // expect when the interval has to be found from the voltages.
    const double quarter = 15.0 / 1440.0;
    const Case cases[] = {
        { "every interval", TenMinutes, TenMinutes, 1008, exact, -1, false, false, 1008, 1008 },
        { "stamps 2 s early or late", TenMinutes, TenMinutes, 1008, jitter, -1, false, false, 1008,
            1008 },
        { "one interval missing", TenMinutes, TenMinutes, 1008, exact, 500, false, false, 1007,
            1008 },
        { "the last interval missing", TenMinutes, TenMinutes, 1007, exact, -1, false, false, 1007,
            1008 },
        { "interval from the voltages", 0, quarter, 672, exact, -1, false, false, 672, 672 },
        { "an event before the first mean", TenMinutes, TenMinutes, 1008, exact, -1, true, false,
            1008, 1008 },
        { "means twice as far apart as the interval", TenMinutes, 2 * TenMinutes, 504, exact, -1,
            false, false, 504, 1008 },
        // The 10-s values are no interval's mean: they fill no gap in the means.
        { "10-s frequencies where a mean is missing", TenMinutes, TenMinutes, 1008, exact, 500,
            false, true, 1007, 1008 },
        { "10-s frequencies and no interval told", 0, TenMinutes, 1008, exact, 500, false, true,
            1007, 1008 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Evaluation e = EvaluateLog(
            [&](qz::vector& list) {
                // The dip lies three minutes before the first mean and is the earliest record of
                // the log. The count of intervals must still go by the means, or the week would
                // come out one short.
                if (c.eventFirst)
                    AddEvent<Dip>(list, Start + c.step - 3.0 / 1440.0, 0, 0.1, 200.0f);
                for (int i = 0; i < c.means; ++i) {
                    // A mean is stamped at the end of its interval, so the first one lies one step
                    // after Start.
                    const double at = Start + (i + 1) * c.step + c.offset(i);
                    // Counts down so that the sixty stamps rise, from 590 seconds before the mean
                    // to the mean's own time. They are written for a skipped mean too, which
                    // leaves the voltage gap as the only one in the week.
                    if (c.tenSeconds)
                        for (int k = 59; k >= 0; --k)
                            AddSystemValue<Frecuencia10s>(list, at - k * 10 * Second, 50.0f);
                    if (i != c.skipped)
                        AddVoltages(list, at, { 231, 231, 231 });
                }
            },
            AtInterval(c.interval));
        ASSERT_EQ(e.weeks.size(), 1u);
        // With no interval told and 10-s frequencies present, the count must still be 1008 and not
        // 60480: the step is taken between voltages and not between neighbouring records.
        EXPECT_EQ(e.weeks[0].intervalsRecorded, c.recorded);
        EXPECT_EQ(e.weeks[0].intervalsInWeek, c.inWeek);
        EXPECT_EQ(e.weeks[0].complete, c.recorded == c.inWeek);
    }
}

// Each characteristic must cover the week with its own means to be judged; the 10-s frequency
// counts in 10-s intervals, the voltage in the log's.
TEST(En50160Evaluator, EachCharacteristicIsJudgedOnlyWhereItsOwnMeansCoverTheWeek)
{
    struct Case {
        const char* name;
        int voltageGap; // ten-minute means missing from the second day on
        int frequencyGap; // 10-s values missing from the second day on
        double frequencyJitter; // seconds, alternately early and late
        std::uint32_t voltages, frequencies; // intervals recorded
    };
    // 7 x 8640 = 60480, the same number of steps as the loop over 1008 x 60 below makes.
    constexpr std::uint32_t TenSecondsInWeek = 7 * 8640;
    const Case cases[] = {
        { "both whole", 0, 0, 0, 1008, TenSecondsInWeek },
        { "10-s stamps 2 s early or late", 0, 0, 2, 1008, TenSecondsInWeek },
        { "four days of voltages missing", 576, 0, 0, 432, TenSecondsInWeek },
        { "ten minutes of 10-s values missing", 0, 60, 0, 1008, TenSecondsInWeek - 60 },
    };
    const std::size_t voltage = IndexOf(Measure::Voltage);
    const std::size_t frequency = IndexOf(Measure::Frequency);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Evaluation e = EvaluateLog(
            [&](qz::vector& list) {
                // One step is ten seconds, and every sixtieth step also closes a ten-minute
                // interval. Both characteristics thus come from one loop and cover exactly the
                // same week.
                for (int i = 0; i < 1008 * 60; ++i) {
                    // Even steps come early and odd ones late, so neighbouring stamps are 6 or 14
                    // seconds apart with a jitter of 2. Each value must still find its own 10-s
                    // interval.
                    const double jitter = (i % 2 ? 1 : -1) * c.frequencyJitter * Second;
                    // The first day, 144 x 60 = 8640 values, stays whole; the gap starts right
                    // after it, well inside the week.
                    if (i < 144 * 60 || i >= 144 * 60 + c.frequencyGap)
                        AddSystemValue<Frecuencia10s>(
                            list, Start + (i + 1) * 10 * Second + jitter, 50.0f);
                    // Step 59 closes the first interval and gives the stamp Start + 10 min. A gap
                    // of 576 means is four days of 144, which leaves 1008 - 576 = 432.
                    if (i % 60 == 59 && (i / 60 < 144 || i / 60 >= 144 + c.voltageGap))
                        AddVoltages(list, Start + (i / 60 + 1) * TenMinutes, { 231, 231, 231 });
                }
            },
            AtInterval(TenMinutes));
        ASSERT_EQ(e.weeks.size(), 1u);
        const Week& week = e.weeks[0];
        EXPECT_EQ(week.CoverageOf(Measure::Voltage).recorded, c.voltages);
        EXPECT_EQ(week.CoverageOf(Measure::Voltage).inWeek, 1008u);
        EXPECT_EQ(week.CoverageOf(Measure::Frequency).recorded, c.frequencies);
        EXPECT_EQ(week.CoverageOf(Measure::Frequency).inWeek, TenSecondsInWeek);
        // A characteristic the log lacks has no intervals to fill, so it doesn't keep the week
        // from being complete.
        EXPECT_EQ(week.CoverageOf(Measure::Thd).inWeek, 0u); // not in the log
        // Gaps give no verdict at all, neither pass nor fail, although the values that are there
        // meet the limit.
        EXPECT_EQ(week.Verdict(voltage), c.voltages == 1008 ? std::optional(true) : std::nullopt);
        EXPECT_EQ(week.Verdict(frequency),
            c.frequencies == TenSecondsInWeek ? std::optional(true) : std::nullopt);
        // One characteristic with gaps makes the week incomplete, while the other keeps its own
        // verdict.
        EXPECT_EQ(week.complete, c.voltages == 1008 && c.frequencies == TenSecondsInWeek);
    }
}

// A characteristic counts in its own intervals from its own first value: the voltages fill
// the week at the log's interval from its first record, the list beside them comes at its own
// rate and start.
TEST(En50160Evaluator, ACharacteristicCountsInItsOwnIntervalsFromItsOwnFirstValue)
{
    constexpr double Minute = 1.0 / 1440.0;
    constexpr double TwoHours = 120 * Minute;
    struct Case {
        const char* name;
        double interval; // the log's, of the voltages from Start
        Measure measure; // of the list beside them
        double period; // between its values
        double first; // its first value after Start
        std::function<bool(int)> missing; // its n-th value left out
        std::uint32_t recorded, inWeek;
    };
    const auto none = [](int) { return false; };
    // Two-hour values come twelve to a day, so numbers 12 to 59 are days two to five, and 84 - 48
    // = 36 remain.
    const auto daysTwoToFive = [](int n) { return n >= 12 && n < 60; };
    // A list whose first value comes at most one interval after the log's start counts from that
    // value: THD from the end of the first interval has 1007 of 1007. One that starts later owes
    // the intervals before it as well: two intervals late gives 1006 of 1008, and 18 give 990. A
    // single Plt has no neighbour to measure a step to, and the week is still counted in two-hour
    // intervals, 1 of 84.
    const Case cases[] = {
        { "THD with the voltages", TenMinutes, Measure::Thd, TenMinutes, 0, none, 1008, 1008 },
        { "THD from the end of the first interval", TenMinutes, Measure::Thd, TenMinutes,
            TenMinutes, none, 1007, 1007 },
        // A list that starts later than one of its intervals began late: the week's intervals
        // before it are empty, none of them left out of the count.
        { "THD two intervals late", TenMinutes, Measure::Thd, TenMinutes, 2 * TenMinutes, none,
            1006, 1008 },
        { "THD 3 h late", TenMinutes, Measure::Thd, TenMinutes, 18 * TenMinutes, none, 990, 1008 },
        { "harmonics 3 h late in a 1-min log", Minute, Measure::Harmonic, TenMinutes,
            18 * TenMinutes, none, 990, 1008 },
        { "Plt from the second day", TenMinutes, Measure::Flicker, TwoHours, 1 + 110 * Minute, none,
            72, 84 },
        { "THD every 20 min of a 10-min log", TenMinutes, Measure::Thd, 2 * TenMinutes, 0, none,
            504, 1008 },
        { "harmonics every 10 min of a 1-min log", Minute, Measure::Harmonic, TenMinutes,
            TenMinutes, none, 1007, 1007 },
        { "THD every 10 min of a 1-min log, one lost", Minute, Measure::Thd, TenMinutes, TenMinutes,
            [](int n) { return n == 500; }, 1006, 1007 },
        { "Plt every 2 h", TenMinutes, Measure::Flicker, TwoHours, 110 * Minute, none, 84, 84 },
        { "Plt every 2 h from the end of the first", TenMinutes, Measure::Flicker, TwoHours,
            TwoHours, none, 83, 83 },
        { "Plt every 2 h, one lost", TenMinutes, Measure::Flicker, TwoHours, 110 * Minute,
            [](int n) { return n == 40; }, 83, 84 },
        { "Plt every 2 h, days 2 to 5 lost", TenMinutes, Measure::Flicker, TwoHours, 110 * Minute,
            daysTwoToFive, 36, 84 },
        { "Plt every 2 h, the first day lost", TenMinutes, Measure::Flicker, TwoHours, 110 * Minute,
            [](int n) { return n < 12; }, 72, 84 },
        { "Plt every 10 min", TenMinutes, Measure::Flicker, TenMinutes, 0, none, 1008, 1008 },
        { "a single Plt", TenMinutes, Measure::Flicker, TwoHours, 110 * Minute,
            [](int n) { return n > 0; }, 1, 84 },
    };
    const std::size_t limit = IndexOf(Measure::Thd);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Evaluation e = EvaluateLog(
            [&](qz::vector& list) {
                // Half a second short of the week's end, because the loops add up their times and
                // rounding could otherwise slip in one more value on the edge, which would open a
                // second week.
                const double end = Start + WeekDays - 0.5 * Second;
                for (double t = Start; t < end; t += c.interval)
                    AddVoltages(list, t, { 231, 231, 231 });
                int n = 0;
                // The counter advances in the loop header, so a skipped value still uses up its
                // number and its time, and those after the gap stay on the grid.
                for (double t = Start + c.first; t < end; t += c.period, ++n) {
                    if (c.missing(n))
                        continue;
                    if (c.measure == Measure::Thd)
                        AddThd(list, t, 3.0f);
                    else if (c.measure == Measure::Flicker)
                        AddPlt(list, t, 0.5f);
                    else
                        AddHarmonics(list, t, 5, 1.0f);
                }
            },
            AtInterval(c.interval));
        ASSERT_EQ(e.weeks.size(), 1u);
        const Week& week = e.weeks[0];
        EXPECT_EQ(week.CoverageOf(c.measure).recorded, c.recorded);
        EXPECT_EQ(week.CoverageOf(c.measure).inWeek, c.inWeek);
        // The voltages never have gaps here, so whether the week is complete depends on the other
        // characteristic alone.
        EXPECT_TRUE(week.CoverageOf(Measure::Voltage).Whole());
        EXPECT_EQ(week.complete, c.recorded == c.inWeek);
        if (c.measure == Measure::Thd) {
            EXPECT_EQ(
                week.Verdict(limit), c.recorded == c.inWeek ? std::optional(true) : std::nullopt);
        }
    }
}

namespace {

// A characteristic the report counts, as one kind of record logs it every `period` in a log
// recorded at `interval` with the wiring `wiring`.
struct ValueKind {
    const char* name;
    Measure measure;
    double period;
    std::size_t limit;
    std::function<void(qz::vector&, double)> add;
    double interval = TenMinutes;
    int wiring = 0;
};

// Mean voltages of `T` on the channels of `mask`.
template<class T> void AddMeans(qz::vector& list, double time, std::uint8_t mask, float volts)
{
    // The record is already in the list and is filled in place through this reference.
    auto& r = Add<T>(list, time);
    r.channelMask = mask;
    // The count has to be set before the arrays are sized from it, and the arrays sized before the
    // values go in. Values are packed without holes: mask 0x11 has bits 0 and 4 set, and its two
    // means go to places 0 and 1.
    r.channelCount = std::popcount(mask);
    r.sizeArrays(r.channelCount);
    for (int i = 0; i < r.channelCount; ++i)
        r.avgValues[std::uint32_t(i)] = volts;
}

// The values are chosen to meet their limits, so a week that is covered passes and a missing
// verdict can only come from the counting. The line voltage is 401 V because it is measured
// between phases, near 230 V times the root of 3, about 398 V; held against 230 V it would be 74 %
// too high.
std::vector<ValueKind> ValueKinds()
{
    constexpr double Minute = 1.0 / 1440;
    constexpr double TwoHours = 2.0 / 24;
    return {
        { "analyser voltage", Measure::Voltage, TenMinutes, IndexOf(Measure::Voltage),
            [](qz::vector& l, double t) {
                AddVoltages(l, t, { 231, 231, 231 });
            } },
        { "analyser line voltage at 15 min", Measure::Voltage, 15 * Minute,
            IndexOf(Measure::Voltage),
            [](qz::vector& l, double t) { AddMeans<RMSVoltPhPh>(l, t, 0x07, 401); }, 15 * Minute,
            4 },
        { "logger and clamp meter voltage at 1 min", Measure::Voltage, Minute,
            IndexOf(Measure::Voltage),
            [](qz::vector& l, double t) { AddMeans<Medida>(l, t, 0x11, 231); }, Minute },
        { "recorder half-cycle voltage", Measure::Voltage, TenMinutes, IndexOf(Measure::Voltage),
            [](qz::vector& l, double t) { AddMeans<MedidaHalfCycle>(l, t, 0x01, 231); } },
        { "frequency", Measure::Frequency, TenMinutes, IndexOf(Measure::Frequency),
            [](qz::vector& l, double t) { AddSystemValue<Frecuencia>(l, t, 50.0f); } },
        { "10-s frequency", Measure::Frequency, 10 * Second, IndexOf(Measure::Frequency),
            [](qz::vector& l, double t) { AddSystemValue<Frecuencia10s>(l, t, 50.0f); } },
        { "unbalance", Measure::Unbalance, TenMinutes, IndexOf(Measure::Unbalance),
            [](qz::vector& l, double t) { AddSystemValue<UnbalanceVn>(l, t, 1.0f); } },
        { "THD", Measure::Thd, TenMinutes, IndexOf(Measure::Thd),
            [](qz::vector& l, double t) { AddThd(l, t, 3.0f); } },
        { "harmonics", Measure::Harmonic, TenMinutes, IndexOf(Measure::Harmonic, 5),
            [](qz::vector& l, double t) { AddHarmonics(l, t, 5, 1.0f); } },
        { "long-term flicker", Measure::Flicker, TwoHours, IndexOf(Measure::Flicker),
            [](qz::vector& l, double t) { AddPlt(l, t, 0.5f); } },
    };
}

// What week `w` of `e` counted of `kind`: its values in the limit's tally, the intervals that
// hold one and the week's intervals.
struct WeekCount {
    std::uint32_t values, recorded, inWeek;
    bool operator==(const WeekCount&) const = default;
};

// Lets GoogleTest print the counts in words when a comparison fails.
std::ostream& operator<<(std::ostream& out, const WeekCount& c)
{
    return out << c.values << " values, " << c.recorded << " of " << c.inWeek;
}

Configuration ConfigOf(const ValueKind& kind)
{
    Configuration config = AtInterval(kind.interval);
    config.Topol = kind.wiring;
    return config;
}

// Reads the tally of phase 1, which stands for the rest since a kind's channels get equal values.
// Asking for a week that isn't there throws.
WeekCount CountOf(const Evaluation& e, std::size_t w, const ValueKind& kind)
{
    const Week& week = e.weeks.at(w);
    return { week.limits[kind.limit].phases[0].intervals, week.CoverageOf(kind.measure).recorded,
        week.CoverageOf(kind.measure).inWeek };
}

} // namespace

// Values a gap set off the grid of the first value (long-term flicker counted afresh after a
// lost recorder block, means after a period without measurements) count in the week their own
// times lie in, each in its own interval: the week after the gap holds all its values and is
// judged, and the weeks on either side count exactly the values that lie in them, whatever
// part of an interval the values sit off the first one's grid.
TEST(En50160Evaluator, ValuesOffTheFirstValuesGridCountInTheWeekTheirTimesLieIn)
{
    for (const ValueKind& kind : ValueKinds()) {
        // Rounded because periods such as 1/144 of a day have no exact binary form and a plain
        // cast could lose an interval. It gives 1008 for ten minutes, 84 for two hours and 60480
        // for ten seconds, each divisible by 7, so n / 7 is exactly a day's worth.
        const auto n = std::uint32_t(std::llround(WeekDays / kind.period)); // a week's intervals
        // At 0.65 a value is nearer to the next line of the first value's grid. Rounding to that
        // grid would push the last value of the second week into the third, so the week must come
        // from the time itself.
        for (const double shift : { 0.1, 0.5, 0.65 }) {
            SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(shift) + " off");
            // On the grid from Start to three intervals before the first week ends; after the
            // gap `shift` off it, through the second week and a day into the third.
            const Evaluation e = EvaluateLog(
                [&](qz::vector& list) {
                    // Stops after number n - 3, which leaves the last two intervals of the first
                    // week empty.
                    for (std::uint32_t k = 0; k + 2 < n; ++k)
                        kind.add(list, Start + k * kind.period);
                    // Starts at the week's edge plus the shift, so none of these values falls into
                    // the first week. The second gets n of them and the third n / 7.
                    for (std::uint32_t k = n; k < 2 * n + n / 7; ++k)
                        kind.add(list, Start + (k + shift) * kind.period);
                },
                ConfigOf(kind));
            ASSERT_EQ(e.weeks.size(), 3u);
            // The empty intervals stay in the total: with ten-minute means the first week holds
            // 1006 of 1008.
            EXPECT_EQ(CountOf(e, 0, kind), (WeekCount { n - 2, n - 2, n }));
            EXPECT_EQ(CountOf(e, 1, kind), (WeekCount { n, n, n }));
            EXPECT_EQ(CountOf(e, 2, kind), (WeekCount { n / 7, n / 7, n }));
            // Holding n values isn't enough for this: each has to land in an interval of its own,
            // though the whole week lies off the first grid.
            EXPECT_TRUE(e.weeks[1].complete);
            EXPECT_EQ(e.weeks[1].Verdict(kind.limit), std::optional(true));
            EXPECT_FALSE(e.weeks[2].complete);
        }
    }
}

// The value that falls due on a week's edge begins that week, as a time a float step off it or
// a stamp a second early does; a value off the grid counts in the week its time lies in.
TEST(En50160Evaluator, AValueOnAWeeksEdgeBeginsThatWeek)
{
    const double edge = Start + WeekDays;
    struct Case {
        const char* name;
        std::function<double(double period)> time; // of the value due on the edge
        bool inFirstWeek;
    };
    // A second is a tenth of the shortest period used, and a third of it is more than three
    // seconds. Between the two lies the line where an early stamp stops being taken for the value
    // due on the edge.
    const Case cases[] = {
        { "on the edge", [=](double) { return edge; }, false },
        { "a float step before", [=](double) { return std::nextafter(edge, 0.0); }, false },
        { "a float step after", [=](double) { return std::nextafter(edge, 1e9); }, false },
        { "a second early", [=](double) { return edge - Second; }, false },
        { "a third of an interval early", [=](double p) { return edge - p / 3; }, true },
        { "a third of an interval late", [=](double p) { return edge + p / 3; }, false },
    };
    for (const ValueKind& kind : ValueKinds()) {
        const auto n = std::uint32_t(std::llround(WeekDays / kind.period));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
            // A week on the grid from Start, the value due on its edge, then a day.
            const Evaluation e = EvaluateLog(
                [&](qz::vector& list) {
                    // The time grows by repeated addition, so small rounding errors pile up over
                    // as many as 60480 steps. Counting must bear with stamps that are a little off
                    // their exact multiples.
                    double t = Start;
                    for (std::uint32_t k = 0; k < n; ++k, t += kind.period)
                        kind.add(list, t);
                    kind.add(list, c.time(kind.period));
                    for (std::uint32_t k = 1; k <= n / 7; ++k)
                        kind.add(list, edge + k * kind.period);
                },
                ConfigOf(kind));
            ASSERT_EQ(e.weeks.size(), 2u);
            // With ten-minute means an early value makes it 1009 values in 1008 intervals for the
            // first week and 144 for the second; otherwise it is 1008 and 145.
            const std::uint32_t early = c.inFirstWeek ? 1 : 0;
            // An early value shares the first week's last interval.
            EXPECT_EQ(CountOf(e, 0, kind), (WeekCount { n + early, n, n }));
            EXPECT_EQ(CountOf(e, 1, kind), (WeekCount { n / 7 + 1 - early, n / 7 + 1 - early, n }));
            EXPECT_EQ(e.weeks[0].Verdict(kind.limit), std::optional(true));
        }
    }
}

// Events have no interval to be early for: one on a week's edge, or a float step either side,
// begins that week; one a second before it is the week's before.
TEST(En50160Evaluator, AnEventOnAWeeksEdgeBeginsThatWeek)
{
    const double edge = Start + WeekDays;
    // The number beside each time is the index of the week it belongs to. A thousandth of a second
    // before the edge is already the earlier week, so events are allowed for rounding and no more,
    // unlike values, which may be a whole second early.
    const std::pair<double, std::size_t> cases[] = { { edge, 1 }, { std::nextafter(edge, 0.0), 1 },
        { std::nextafter(edge, 1e9), 1 }, { edge - 0.001 * Second, 0 }, { edge - Second, 0 } };
    for (const auto& [time, week] : cases) {
        SCOPED_TRACE(std::to_string((time - edge) / Second) + " s");
        const Evaluation e = EvaluateLog([time](qz::vector& list) {
            // A week and a day of means, so both weeks exist whichever of them the events fall
            // into.
            for (int k = 0; k < 1008 + 144; ++k)
                AddVoltages(list, Start + k * TenMinutes, { 231, 231, 231 });
            // 200 V is 87 % of 230 V and 260 V is 113 %; with 0.1 s they belong to the first dip
            // row and the second swell row, both in the first column. Ten seconds is a short
            // interruption.
            AddEvent<Dip>(list, time, 0, 0.1, 200.0f);
            AddEvent<Swell>(list, time, 1, 0.1, 260.0f);
            AddEvent<Interrupcion>(list, time, 2, 10, 0);
        });
        ASSERT_EQ(e.weeks.size(), 2u);
        const EventCounts& events = e.weeks[week].events;
        EXPECT_EQ(events.dips[0][0], 1u);
        EXPECT_EQ(events.swells[1][0], 1u);
        EXPECT_EQ(events.shortInterruptions, 1u);
        // Looks at the other week, so an event counted in both would be noticed.
        EXPECT_EQ(e.weeks[1 - week].events.shortInterruptions, 0u);
    }
}

TEST(En50160Evaluator, EveryDipSwellAndInterruptionLandsInItsCell)
{
    // One value from inside each row and column, away from the borders, which have a test of their
    // own.
    const double residual[] = { 85, 75, 50, 20, 2 }; // % of 230 V
    const double dipSeconds[] = { 0.1, 0.3, 0.7, 3, 30, 70 };
    const double swellLevel[] = { 125, 115 };
    const double swellSeconds[] = { 0.2, 2, 30, 90 };
    const Evaluation e = EvaluateLog([&](qz::vector& list) {
        double t = Start;
        // Cell r, c gets r x 6 + c + 1 dips, from 1 up to 30. As no two cells share a count,
        // swapped rows or columns can't cancel out. The phase changes from dip to dip and must not
        // matter.
        for (int r = 0; r < DipRows; ++r)
            for (int c = 0; c < DipColumns; ++c)
                for (int n = 0; n <= r * DipColumns + c; ++n) // a distinct count per cell
                    AddEvent<Dip>(
                        list, t += Second, n % 3, dipSeconds[c], float(2.3 * residual[r]));
        for (int r = 0; r < SwellRows; ++r)
            for (int c = 0; c < SwellColumns; ++c)
                for (int n = 0; n <= r * SwellColumns + c; ++n)
                    AddEvent<Swell>(
                        list, t += Second, n % 3, swellSeconds[c], float(2.3 * swellLevel[r]));
        // The border of three minutes is inclusive: 180 s and 60 s are short and 181 s is long,
        // which explains the two and the one expected below.
        AddEvent<Interrupcion>(list, t += Second, 0, 180, 0); // 3 min is still short
        AddEvent<Interrupcion>(list, t += Second, 1, 60, 0);
        AddEvent<Interrupcion>(list, t += Second, 2, 181, 0);
        AddEvent<Dip>(list, t += Second, 4, 1, 1.0f); // a current dip is no voltage dip
        AddEvent<Dip>(list, t += Second, 0, 1, -1.0f); // no residual voltage recorded
    });
    ASSERT_EQ(e.weeks.size(), 1u);
    const EventCounts& events = e.weeks[0].events;
    for (int r = 0; r < DipRows; ++r)
        for (int c = 0; c < DipColumns; ++c)
            EXPECT_EQ(events.dips[r][c], std::uint32_t(r * DipColumns + c + 1))
                << "dip cell " << r << "," << c;
    for (int r = 0; r < SwellRows; ++r)
        for (int c = 0; c < SwellColumns; ++c)
            EXPECT_EQ(events.swells[r][c], std::uint32_t(r * SwellColumns + c + 1))
                << "swell cell " << r << "," << c;
    EXPECT_EQ(events.shortInterruptions, 2u);
    EXPECT_EQ(events.longInterruptions, 1u);
    // Of the last two dips just one may appear here: the one whose residual voltage is unknown is
    // still reported, while the one on a current channel is left out altogether.
    EXPECT_EQ(events.unclassified, 1u);
}

TEST(En50160Evaluator, BandEdgesBelongToTheStandardsSide)
{
    struct Edge {
        // Row and column functions have the same signature, so a single table can check the four
        // of them.
        int (*classify)(double);
        double value;
        int cell;
    };
    // Levels belong to the row they are the lower end of, so 80 % is still row 0 and 79.9 % is row
    // 1. Durations belong to the column they are the upper end of, so 0.2 s is column 0 and 0.21 s
    // is column 1. Dips longer than a minute stay in the last column, 120 s included.
    const Edge edges[] = {
        { DipRow, 95, 0 },
        { DipRow, 80, 0 },
        { DipRow, 79.9, 1 },
        { DipRow, 40, 2 },
        { DipRow, 5, 3 },
        { DipRow, 4.9, 4 },
        { DipColumn, 0.2, 0 },
        { DipColumn, 0.21, 1 },
        { DipColumn, 5, 3 },
        { DipColumn, 60, 4 },
        { DipColumn, 60.5, 5 },
        { DipColumn, 120, 5 },
        { SwellRow, 120, 0 },
        { SwellRow, 119.9, 1 },
        { SwellColumn, 0.5, 0 },
        { SwellColumn, 5.1, 2 },
        { SwellColumn, 61, 3 },
    };
    for (const Edge& edge : edges)
        EXPECT_EQ(edge.classify(edge.value), edge.cell) << edge.value;
}

TEST(En50160Evaluator, WithoutNominalFrequencyTheFirstValueChoosesSixtyHertz)
{
    Configuration config = NominalConfig();
    // Without a nominal value the evaluator has to choose one from the log, and 60.2 Hz is nearest
    // to 60. Measured against that it is 0.3 % high and passes; against 50 Hz it would be 20 %
    // off.
    config.FNom = 0;
    const Evaluation e = EvaluateLog(
        Every([](auto& l, double t) { AddSystemValue<Frecuencia>(l, t, 60.2f); }), config);
    EXPECT_EQ(e.nominalFrequency, 60);
    EXPECT_EQ(e.frequency, FrequencySource::LogInterval);
    EXPECT_EQ(e.weeks[0].limits[IndexOf(Measure::Frequency)].Verdict(
                  Limits()[IndexOf(Measure::Frequency)]),
        true);
}

TEST(En50160Evaluator, ACancelledPassStopsAndSaysSo)
{
    qz::vector list;
    Voltages(0, 0)(list);
    // Set before the evaluation starts, so the pass has to look at the flag before it delivers a
    // week. The evaluator gets it as const and can read it but not reset it.
    const std::atomic<bool> cancel { true };
    const Evaluation e = Evaluate(list, NominalConfig(), &cancel);
    EXPECT_TRUE(e.cancelled);
    EXPECT_TRUE(e.weeks.empty());
}

TEST(En50160Report, TheDocumentIsBalancedAndCarriesHeaderAndVerdicts)
{
    qz::vector list;
    // 61 low means leave 947 of 1008, or 93.9 %, just under 95 %. The week has to be whole, or the
    // report would have no verdict to print.
    for (int i = 0; i < 1008; ++i) // a whole week, 61 means low: 93.9 % within
        AddVoltages(list, Start + (i + 1) * TenMinutes, { i < 61 ? 200.0f : 231.0f, 231, 230 });
    Configuration config = NominalConfig();
    config.interval = TenMinutes;
    // UTF-8 bytes for two umlauts around a backslash. In RTF they must turn into their code
    // points, 252 and 246, each followed by a question mark for readers without Unicode, and the
    // backslash must be doubled.
    config.client = "M\xC3\xBCller \\ S\xC3\xB6hne";
    const std::string rtf = WriteReport(HeaderOf(list, config), Evaluate(list, config));
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the prefix.
    ASSERT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        // Skips the character after a backslash, so escaped braces from names such as the site's
        // don't count as groups. Losing the first letter of a control word does no harm, since
        // only braces are counted.
        if (rtf[i] == '\\') {
            ++i; // an escaped brace or backslash
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        // Catches a group closed before it was opened, which a final depth of 0 alone would miss.
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
    for (const char* expected : { "Umspannwerk Nord \\{A\\}", "M\\u252?ller \\\\ S\\u246?hne",
             "SN 4711", "230 V", "50 Hz", "93.9 % fail", "FAIL", "Week 1: " })
        EXPECT_NE(rtf.find(expected), std::string::npos) << expected;
    // The last mean lies 1007 intervals after the first, still inside the first week, so no second
    // one may open.
    EXPECT_EQ(rtf.find("Week 2"), std::string::npos);
}

TEST(En50160Evaluator, HarmonicsLoggedInVoltsAreTakenAgainstTheirOwnFundamental)
{
    Configuration config = NominalConfig();
    config.Armon = 2; // volts
    const Evaluation e = EvaluateLog(Every([](auto& l, double t) {
        AddHarmonics(l, t, 5, 12.6f); // 6.3 % of 200 V, though only 5.5 % of the nominal 230 V
        // Takes the record AddHarmonics has just appended, so this must follow directly. The
        // fundamental, order 1, is lowered to 200 V on every channel.
        auto& r = static_cast<VHarm&>(*l.Last());
        for (auto& channel : r.orders)
            channel[1].average.magnitude = 200.0f;
    }),
        config);
    const std::size_t i = IndexOf(Measure::Harmonic, 5);
    // 12.6 V is over the 6 % limit only when divided by the recorded 200 V, so this fails exactly
    // when the right reference is used.
    EXPECT_EQ(e.weeks.at(0).limits[i].Verdict(Limits()[i]), false);
    // The 7th order keeps its limit in all 100 values, so the failure stays with the order that
    // caused it.
    EXPECT_EQ(e.weeks.at(0).limits[IndexOf(Measure::Harmonic, 7)].phases[0].within, 100u);
}

TEST(En50160Report, EventTablesOnlyForInstrumentsThatRecordEvents)
{
    // The same list without any event serves all three instruments. Whether events count as
    // recorded therefore follows from the instrument type and not from what the log contains.
    qz::vector list;
    for (int i = 0; i < 100; ++i)
        AddVoltages(list, Start + i * TenMinutes, { 231, 231, 230 });
    const std::string notRecorded = "Events were not recorded";
    const std::string dipTable = "Voltage dips by residual voltage and duration";
    for (const auto& [instrument, recorded] : { std::pair { Instrument::ClampMeter582, false },
             std::pair { Instrument::Logger6280, true },
             std::pair { Instrument::Recorder6250, true } }) {
        Configuration config = NominalConfig();
        config.instrumentType = instrument;
        const Evaluation e = Evaluate(list, config);
        EXPECT_EQ(e.eventsRecorded, recorded) << InstrumentCode(instrument);
        const std::string rtf = WriteReport(HeaderOf(list, config), e);
        // The notice and the table exclude each other: a table of zeros from a meter that can't
        // record events would read as a week without dips.
        EXPECT_EQ(rtf.find(notRecorded) != std::string::npos, !recorded)
            << InstrumentCode(instrument);
        EXPECT_EQ(rtf.find(dipTable) != std::string::npos, recorded) << InstrumentCode(instrument);
    }
}

// A download's model text may be empty or a bare number; the report names the instrument as
// the Summary does.
TEST(En50160Report, InstrumentIsNamedAsTheSummaryNamesIt)
{
    struct Case {
        Instrument type;
        const char* model;
        const char* shown;
    };
    // A bare number is completed to a full name, whereas other text is shown as it stands, also
    // for an instrument of unknown type.
    const Case cases[] = {
        { Instrument::Logger6280, "", "DREXO 6280" },
        { Instrument::Recorder6250, "6250", "DREXO KS6250" },
        { Instrument::AnalyserLogStore, "X", "X" },
        { Instrument::Unknown, "Bench meter", "Bench meter" },
    };
    for (const Case& c : cases) {
        Configuration config = NominalConfig();
        config.instrumentType = c.type;
        config.model = c.model;
        // The name comes from the configuration, so an empty list is enough to build the header.
        EXPECT_EQ(HeaderOf(qz::vector {}, config).instrument, c.shown) << InstrumentCode(c.type);
    }
}
