/*
 * Computes the statistics of one parameter: the values in a time window, their extremes, a
 * histogram and a summary. collectValues finds the window by binary search and gathers the values;
 * finishStatistics derives the rest from them, also for callers that did their own collecting. The
 * value vector is passed along and reordered on the way, so its time order is lost at the end. An
 * empty collection yields a result without bars and with an untouched summary.
 */
#include "stats/core/StatsComputation.h"

#include "model/Configuration.h"
#include "model/RecordList.h"
#include "model/Records.h"
#include "platform/core/FormatFloat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <tuple>

namespace stats {

namespace {

// Beyond this the product with 1000 no longer shows where the three-decimal tie lies.
constexpr double kNumericRoundingLimit = 1e12;

// First position whose time is at or after t; Count() when none.
std::uint32_t firstAtOrAfter(const qz::vector& records, double t)
{
    // Records before lo are earlier than t, those from hi on are not; the search ends when the two
    // meet. It needs the list in ascending time.
    std::uint32_t lo = 0;
    std::uint32_t hi = records.Count();
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (TimeBefore(records.Get(mid)->time, t))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// First position whose time is after t; Count() when none.
std::uint32_t firstAfter(const qz::vector& records, double t)
{
    std::uint32_t lo = 0;
    std::uint32_t hi = records.Count();
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (TimeAtOrBefore(records.Get(mid)->time, t))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Rounds by writing and reading back the text, so the number agrees with what the formatter shows.
// Text that does not parse gives 0.
double roundByFormatter(double value)
{
    static const platform::FloatFormat format("0.###");
    const std::string text = format(value);
    double r = 0;
    std::from_chars(text.data(), text.data() + text.size(), r);
    return r;
}

} // namespace

// Strict comparisons keep the earliest time among equal extremes. The value is pushed last because
// an empty list marks the first value.
void CollectedValues::add(double v, double time)
{
    if (values.empty() || v > maximum) {
        maximum = v;
        timeOfMaximum = time;
    }
    if (values.empty() || v < minimum) {
        minimum = v;
        timeOfMinimum = time;
    }
    values.push_back(v);
}

CollectedValues collectValues(
    const qz::vector& records, const ValueQuery& query, double start, double end)
{
    CollectedValues out;
    if (!TimeAtOrBefore(start, end))
        return out;
    // Both ends of the window count: for times 1, 2, 2, 3 and a window from 2 to 2, first is 1 and
    // stop is 3.
    const std::uint32_t first = firstAtOrAfter(records, start);
    const std::uint32_t stop = firstAfter(records, end);
    forEachValue(records, query, first, stop, [&out](double v, double time) { out.add(v, time); });
    return out;
}

// A zero ST gives infinity or NaN, which bandShares answers with NaN shares.
double bandReference(const Configuration& config)
{
    const long double r = static_cast<long double>(config.PT) * 1000.0L *
        static_cast<long double>(config.VNom) / static_cast<long double>(config.ST);
    return static_cast<double>(r);
}

// Aims at about 30 bins and picks a round width. A spread of 300 gives w0 = 10, log 2.30 times
// 1.45 truncated to 3, i = 9 and a width of 10.
double binWidth(double spread)
{
    const double w0 = spread * (1.0 / 30.0);
    if (!(w0 > 0))
        return 0.005;
    const int i = int(std::trunc(std::log(w0) * 1.45)) + 6;
    if (i < 0)
        return 0.005;
    // 0.01, 0.02, 0.05, 0.1 ... continued past 20000 instead of falling back to 0.005.
    static constexpr double kSteps[] = { 1, 2, 5 };
    return kSteps[i % 3] * std::pow(10.0, i / 3 - 2);
}

double roundToThreeDecimals(double value)
{
    const double t = value * 1000.0;
    // Also catches NaN, and keeps t small enough for the integer conversion below.
    if (!(std::fabs(value) < kNumericRoundingLimit))
        return roundByFormatter(value);
    // Truncation and the half-away step inline, without calls to the maths library.
    const auto whole = static_cast<std::int64_t>(t);
    const double fraction = t - static_cast<double>(whole);
    // Near a tie the text form first rounds to 15 significant digits; let the formatter decide.
    if (std::fabs(std::fabs(fraction) - 0.5) <= std::fabs(t) * 1e-13 + 1e-9)
        return roundByFormatter(value);
    // Rounds halves away from zero: 1.2346 gives whole 1234 and fraction 0.6, hence 1.235.
    const std::int64_t rounded = whole + (fraction >= 0.5) - (fraction <= -0.5);
    return static_cast<double>(rounded) / 1000.0;
}

Histogram histogram(std::span<const double> values, double lo, double hi)
{
    Histogram h;
    h.width = binWidth(hi - lo);
    if (values.empty() || !std::isfinite(h.width) || !std::isfinite(hi - lo))
        return h;
    const auto binOf = [&](double v) {
        // The added 1 leaves bin 0 for values that rounding moves just below lo: with lo 10.0004
        // and width 1, lo itself becomes 10 and lands in bin 0. With lo 10, a value of 12.4 goes
        // to bin 3, drawn at 13.
        return std::int64_t(std::trunc((roundToThreeDecimals(v) - lo) / h.width + 1));
    };
    // The three-decimal form never lies below lo by a whole width, so every bin is >= 0.
    const std::int64_t last = binOf(hi);
    std::vector<std::int64_t> counts(std::size_t(std::max<std::int64_t>(last, 0) + 1), 0);
    for (double v : values) {
        const std::int64_t k = std::clamp<std::int64_t>(binOf(v), 0, last);
        ++counts[std::size_t(k)];
    }
    // Trims empty bins at both ends only; gaps in the middle stay as bars of zero.
    std::size_t firstUsed = 0;
    while (firstUsed < counts.size() && counts[firstUsed] == 0)
        ++firstUsed;
    std::size_t lastUsed = counts.size();
    while (lastUsed > firstUsed && counts[lastUsed - 1] == 0)
        --lastUsed;
    for (std::size_t j = firstUsed; j < lastUsed; ++j)
        h.bars.push_back({ lo + double(j) * h.width, counts[j] });
    return h;
}

// Needs at least one value; finishStatistics returns before this for an empty list.
double mean(std::span<const double> values)
{
    // Four running sums let the loop overlap its additions; the rounding stays that of
    // pairwise-like summation, well within the texts' six digits.
    double lanes[4] = { 0.0, 0.0, 0.0, 0.0 };
    std::size_t i = 0;
    for (; i + 4 <= values.size(); i += 4)
        for (std::size_t k = 0; k < 4; ++k)
            lanes[k] += values[i + k];
    for (; i < values.size(); ++i)
        lanes[0] += values[i];
    return ((lanes[0] + lanes[1]) + (lanes[2] + lanes[3])) / double(values.size());
}

double standardDeviation(std::span<const double> values, double mean)
{
    double lanes[4] = { 0.0, 0.0, 0.0, 0.0 };
    std::size_t i = 0;
    for (; i + 4 <= values.size(); i += 4)
        for (std::size_t k = 0; k < 4; ++k)
            lanes[k] += (values[i + k] - mean) * (values[i + k] - mean);
    for (; i < values.size(); ++i)
        lanes[0] += (values[i] - mean) * (values[i] - mean);
    double squares = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    // Divides by n - 1, as for a sample; a single value skips this and gives 0.
    if (values.size() > 1)
        squares /= double(values.size() - 1);
    return std::sqrt(squares);
}

// Reorders the values. For 200 values the indexes are 10 and 190. After the first step nothing
// from i5 on is smaller than p5, so the second searches only that part; p5 is copied before, as
// that step may move it.
std::pair<double, double> percentiles5And95(std::vector<double>& values)
{
    // 64-bit products: 95 x N overflows 32 bits above 45 million values.
    const std::uint64_t n = values.size();
    const std::uint64_t i5 = 5 * n / 100;
    const std::uint64_t i95 = 95 * n / 100;
    const auto at = [&](std::uint64_t i) { return values.begin() + std::ptrdiff_t(i); };
    std::nth_element(values.begin(), at(i5), values.end());
    const double p5 = *at(i5);
    std::nth_element(at(i5), at(i95), values.end());
    return { p5, *at(i95) };
}

// Percentage of values within 85 to 110 and 90 to 110 percent of the reference, limits included.
// For 230 the limits are 195.5, 207 and 253.
std::pair<double, double> bandShares(std::span<const double> values, double reference)
{
    if (!std::isfinite(reference))
        return { std::nan(""), std::nan("") };
    const double low85 = 0.85 * reference;
    const double low90 = 0.9 * reference;
    const double high = 1.1 * reference;
    std::uint64_t below85 = 0;
    std::uint64_t below90 = 0;
    std::uint64_t above = 0;
    for (double v : values) {
        below85 += v < low85;
        below90 += v < low90;
        above += v > high;
    }
    const double n = double(values.size());
    return { (1.0 - double(below85 + above) / n) * 100.0,
        (1.0 - double(below90 + above) / n) * 100.0 };
}

Summary summarise(std::vector<double>& values, double reference)
{
    Summary s;
    s.mean = mean(values);
    s.standardDeviation = standardDeviation(values, s.mean);
    std::tie(s.share85To110, s.share90To110) = bandShares(values, reference);
    // Comes last because it reorders the values, and the sums above depend on order in their
    // rounding.
    std::tie(s.percentile5, s.percentile95) = percentiles5And95(values);
    return s;
}

StatisticsResult finishStatistics(CollectedValues collected, double reference)
{
    StatisticsResult result;
    result.collected = std::move(collected);
    auto& values = result.collected.values;
    if (values.empty())
        return result;
    result.histogram = histogram(values, result.collected.minimum, result.collected.maximum);
    result.summary = summarise(values, reference);
    return result;
}

StatisticsResult computeStatistics(
    const qz::vector& records, const ValueQuery& query, double start, double end, double reference)
{
    // Visits only the window's records, unlike pageFigures, which walks the whole log for its
    // extremes.
    return finishStatistics(collectValues(records, query, start, end), reference);
}

} // namespace stats
