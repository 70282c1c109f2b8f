/*
 * Checks the statistics of one measured quantity: collecting values in a time window, the summary
 * figures and band shares, and the histogram. Some tests hand vectors straight to summarise() or
 * histogram(), others go through record lists and computeStatistics(), which joins the collected
 * values, the summary and the bars in one result. The summary is optional and is absent when no
 * value was collected. Filled records follow each other by one minute from kComputationStart.
 */
#include "stats/core/StatsComputation.h"
#include "StatsTestRecords.h"
#include "model/Configuration.h"
#include "platform/core/FormatFloat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace stats;

namespace {

constexpr double kComputationMinute = 1.0 / 1440;
constexpr double kComputationStart = 45000;

ValueQuery voltageL1Average()
{
    ValueQuery q;
    q.kind = RMSVoltPhN::KindTag;
    q.slot = 0;
    q.series = 1;
    return q;
}

// The window from 0 to 1e9 takes in every filled record, so only the values and the reference
// shape the result.
StatisticsResult run(std::initializer_list<float> values, double reference = 230.0)
{
    qz::vector list;
    statstest::fill(list, values);
    return computeStatistics(list, voltageL1Average(), 0, 1e9, reference);
}

// std::from_chars ignores the locale and yields the nearest double, so the result can be compared
// without a tolerance. Text it cannot parse leaves 0.
double readBack(const std::string& text)
{
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

} // namespace

// ---- Summary figures worked by hand from the definitions ----

struct SummaryCase {
    const char* name;
    std::vector<float> values;
    double mean;
    double deviation;
    double p5;
    double p95;
};

class SummaryByHand : public testing::TestWithParam<SummaryCase> { };

TEST_P(SummaryByHand, MeanDeviationAndOrderStatistics)
{
    const SummaryCase& c = GetParam();
    std::vector<double> values(c.values.begin(), c.values.end());
    const Summary s = summarise(values, 230.0);
    EXPECT_NEAR(s.mean, c.mean, 1e-12 * std::fabs(c.mean) + 1e-12);
    EXPECT_NEAR(s.standardDeviation, c.deviation, 1e-9);
    // The percentiles are members of the sample, not interpolated, so they must match exactly.
    EXPECT_EQ(s.percentile5, c.p5);
    EXPECT_EQ(s.percentile95, c.p95);
}

std::vector<float> oneToTwenty()
{
    std::vector<float> v;
    for (int i = 20; i >= 1; --i)
        v.push_back(float(i));
    return v;
}

// The deviation divides by n - 1: 1 to 20 give a squared sum of 665, and 665 / 19 is 35; for 5, 7,
// 7 it is (8/3) / 2 = 4/3. A single value would divide by zero and must give 0 instead.
INSTANTIATE_TEST_SUITE_P(Stats, SummaryByHand,
    testing::Values(SummaryCase { "OneValue", { 7.5f }, 7.5, 0, 7.5, 7.5 },
        SummaryCase { "TwoValues", { 4, 2 }, 3, std::sqrt(2.0), 2, 4 }, // indices 0 and 1
        // Sorted 1..20: indices 5*20/100 = 1 and 95*20/100 = 19.
        SummaryCase { "TwentyValues", oneToTwenty(), 10.5, std::sqrt(35.0), 2, 20 },
        SummaryCase { "FiveSevenSeven", { 5, 7, 7 }, 19.0 / 3, std::sqrt(4.0 / 3), 5, 7 },
        SummaryCase { "AllEqual", { 3, 3, 3, 3 }, 3, 0, 3, 3 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatsSummary, BandLimitsCountAsInside)
{
    // 0.85 x 200 = 170 and 1.1 x 200 = 220 are inside; 169 and 221 outside.
    std::vector<double> values { 170, 220, 169, 221, 180, 190, 200, 210 };
    const Summary s = summarise(values, 200.0);
    // Six of the eight values lie in 170 to 220, hence 75 %; raising the lower limit to 180 drops
    // 170 and leaves five, 62.5 %.
    EXPECT_DOUBLE_EQ(s.share85To110, 75.0);
    // 0.9 x 200 = 180 inside, 170 and 169 below.
    EXPECT_DOUBLE_EQ(s.share90To110, 62.5);
}

TEST(StatsSummary, BandReferenceFollowsTheVoltageRatio)
{
    Configuration config;
    EXPECT_DOUBLE_EQ(bandReference(config), 230.0);
    config.PT = 20;
    config.ST = 100'000; // 20 kV : 100 V
    config.VNom = 110.0f;
    // 20 kV to 100 V is a ratio of 200, so 110 V stands for 22,000 V, given here in kV.
    EXPECT_DOUBLE_EQ(bandReference(config), 22.0);
    const auto r = run({ 20, 19, 24, 25 }, bandReference(config)); // limits 18.7, 19.8, 24.2
    ASSERT_TRUE(r.summary);
    EXPECT_DOUBLE_EQ(r.summary->share85To110, 75.0);
    EXPECT_DOUBLE_EQ(r.summary->share90To110, 50.0);
}

TEST(StatsSummary, ZeroSecondaryRatioGivesNoBand)
{
    Configuration config;
    config.ST = 0;
    std::vector<double> values { 230 };
    EXPECT_TRUE(std::isnan(summarise(values, bandReference(config)).share85To110));
}

// ---- Collection over the time window ----

TEST(StatsCollect, TrueExtremesKeepTheFirstOccurrence)
{
    // Positions 1 and 3 tie for the maximum and 4 and 5 for the minimum; the earlier time is kept,
    // unlike in extremeValues(), which ranks the later record first.
    qz::vector list;
    statstest::fill(list, { 5, 2'000'000, 7, 2'000'000, -3, -3 });
    const auto c = collectValues(list, voltageL1Average(), 0, 1e9);
    ASSERT_EQ(c.values.size(), 6u);
    EXPECT_EQ(c.maximum, 2'000'000);
    EXPECT_DOUBLE_EQ(c.timeOfMaximum, kComputationStart + kComputationMinute);
    EXPECT_EQ(c.minimum, -3);
    EXPECT_DOUBLE_EQ(c.timeOfMinimum, kComputationStart + 4 * kComputationMinute);
}

TEST(StatsCollect, ValuesAboveTheOldStartLimitsAreExtremes)
{
    qz::vector list;
    // Both values exceed a million, so a minimum that started from a fixed 1,000,000 would never
    // be replaced; the second value must be found.
    statstest::fill(list, { 1'500'000, 1'200'000 });
    const auto c = collectValues(list, voltageL1Average(), 0, 1e9);
    EXPECT_EQ(c.minimum, 1'200'000);
    EXPECT_DOUBLE_EQ(c.timeOfMinimum, kComputationStart + kComputationMinute);
}

TEST(StatsCollect, NonFiniteValuesAreSkipped)
{
    qz::vector list;
    statstest::fill(list,
        { 1, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3 });
    const auto r = computeStatistics(list, voltageL1Average(), 0, 1e9, 230);
    EXPECT_EQ(r.collected.values.size(), 2u);
    ASSERT_TRUE(r.summary);
    EXPECT_EQ(r.summary->mean, 2);
    EXPECT_EQ(r.collected.maximum, 3);
}

TEST(StatsCollect, WindowBoundsAreInclusiveAndOutsideWindowsAreEmpty)
{
    qz::vector list;
    statstest::fill(list, { 1, 2, 3, 4, 5 });
    const auto q = voltageL1Average();
    struct Case {
        double start;
        double end;
        std::vector<double> expected;
    };
    // In turn: both bounds on a record, a window before the log, one after it, a start later than
    // the end, and bounds between records, which take in only the value at minute 1.
    for (const Case& c : { Case { kComputationStart + kComputationMinute, kComputationStart + 3 * kComputationMinute, { 2, 3, 4 } },
             Case { kComputationStart - 10, kComputationStart - 1, {} }, Case { kComputationStart + 1, kComputationStart + 2, {} },
             Case { kComputationStart + 3 * kComputationMinute, kComputationStart + kComputationMinute, {} },
             Case { kComputationStart + 0.5 * kComputationMinute, kComputationStart + 1.5 * kComputationMinute, { 2 } } })
        EXPECT_EQ(collectValues(list, q, c.start, c.end).values, c.expected)
            << c.start - kComputationStart << " .. " << c.end - kComputationStart;
}

TEST(StatsCollect, NoValueGivesNoSummary)
{
    qz::vector list;
    statstest::fill(list, { 1, 2 });
    ValueQuery q = voltageL1Average();
    q.series = -1;
    const auto r = computeStatistics(list, q, 0, 1e9, 230);
    EXPECT_FALSE(r.summary);
    EXPECT_TRUE(r.histogram.bars.empty());
}

// ---- Histogram ----

TEST(StatsHistogram, BinWidthFollowsOneTwoFiveSteps)
{
    struct Case {
        double w0;
        double width;
    };
    // The argument is the whole spread, 30 times w0. The chosen width may lie below or above w0,
    // as 3 gives 2 and 8 gives 10, and a spread of zero still yields 0.005, so that equal values
    // get a bin too.
    for (const Case& c : { Case { 0.03, 0.02 }, Case { 0.3, 0.5 }, Case { 1, 1 }, Case { 3, 2 },
             Case { 8, 10 }, Case { 1000, 2000 }, Case { 0.008, 0.005 }, Case { 0, 0.005 },
             Case { 16000, 50000 }, Case { 1e6, 5e6 } })
        EXPECT_DOUBLE_EQ(binWidth(c.w0 * 30), c.width) << c.w0;
}

TEST(StatsHistogram, OneValueMakesOneBar)
{
    const auto r = run({ 231.5f });
    ASSERT_EQ(r.histogram.bars.size(), 1u);
    // A bar's x is the upper edge of its bin, here one width of 0.005 above the value.
    EXPECT_DOUBLE_EQ(r.histogram.bars[0].x, 231.5 + 0.005);
    EXPECT_EQ(r.histogram.bars[0].count, 1);
}

TEST(StatsHistogram, EqualValuesMakeOneBarAboveThem)
{
    const auto r = run({ 2, 2, 2, 2 });
    EXPECT_DOUBLE_EQ(r.histogram.width, 0.005);
    ASSERT_EQ(r.histogram.bars.size(), 1u);
    EXPECT_DOUBLE_EQ(r.histogram.bars[0].x, 2.005);
    EXPECT_EQ(r.histogram.bars[0].count, 4);
}

TEST(StatsHistogram, EveryValueOfAWideSpreadIsCountedInContiguousBars)
{
    // Spread 3,000,000: w0 100,000 gives width 200,000 under the continued steps.
    std::vector<double> values { 0, 1'000'000, 1'000'001, 3'000'000, 2'999'999 };
    const Histogram h = histogram(values, 0, 3'000'000);
    EXPECT_DOUBLE_EQ(h.width, 200'000);
    std::int64_t total = 0;
    for (std::size_t j = 0; j < h.bars.size(); ++j) {
        total += h.bars[j].count;
        // Even spacing means that empty bins keep a bar: 0 falls in bin 1 and 1,000,000 in bin 6,
        // yet bins 2 to 5 are present between them.
        EXPECT_DOUBLE_EQ(h.bars[j].x, h.bars[0].x + double(j) * h.width);
    }
    EXPECT_EQ(total, 5);
    EXPECT_EQ(h.bars.front().count, 1); // 0 at 0 + 1 w
    EXPECT_EQ(h.bars.back().count, 1); // 3,000,000 alone in the last bin
}

TEST(StatsHistogram, ValuesFallIntoHalfOpenBinsByTheirThreeDecimalForm)
{
    // lo 1, hi 4: width 0.1.
    std::vector<double> values { 1, 1.0999, 1.09949, 4 };
    const Histogram h = histogram(values, 1, 4);
    ASSERT_DOUBLE_EQ(h.width, 0.1);
    // 1.0999 rounds to 1.1 and goes to bin 2; 1.09949 stays 1.099 in bin 1.
    EXPECT_EQ(h.bars[0].count, 2);
    EXPECT_DOUBLE_EQ(h.bars[0].x, 1.1);
    EXPECT_EQ(h.bars[1].count, 1);
}

TEST(StatsHistogram, NumericRoundingEqualsTheFormattersText)
{
    const platform::FloatFormat format("0.###");
    // The hand-picked values include an exact tie (231.0625), a carry into the whole part
    // (999999.9995) and the smallest positive double.
    std::vector<double> cases { 231.0625, 2.0005, 1.0005, 0.0005, -2.0005, -231.0625, 0.1 + 0.2,
        999999.9995, 1e13 + 0.5, 123.4565, 5e-324 };
    std::mt19937_64 random(28);
    std::uniform_real_distribution<double> spread(-1e6, 1e6);
    for (int i = 0; i < 20000; ++i)
        cases.push_back(spread(random));
    // (2k + 1) x 0.0005 lies halfway between two thousandths, for example 0.0035 for k = 3;
    // storing it as float can shift it slightly to either side, which then decides the rounding.
    for (int i = 0; i < 20000; ++i) // ties of the third decimal, as stored float values make
        cases.push_back(double(float((std::int64_t(spread(random)) * 2 + 1) * 0.0005)));
    for (double v : cases)
        EXPECT_EQ(roundToThreeDecimals(v), readBack(format(v))) << v;
}
