#pragma once
// The statistics of one parameter over a time window: extremes with their times, mean,
// sample standard deviation, the 5 % and 95 % order statistics, the shares inside two bands
// around the nominal voltage, and a histogram whose bin width follows 1-2-5 steps.
#include "stats/core/StatsValueRule.h"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

struct Configuration;
namespace qz {
class vector;
}

namespace stats {

// The values of one kind in record order, with the first record of each true extreme.
struct CollectedValues {
    std::vector<double> values;
    double maximum = 0;
    double timeOfMaximum = 0;
    double minimum = 0;
    double timeOfMinimum = 0;

    void add(double value, double time);
};

// Walks exactly the records with start <= time <= end (the list is in time order).
CollectedValues collectValues(
    const qz::vector& records, const ValueQuery& query, double start, double end);

// PT x 1000 x VNom / ST: the nominal voltage at the primary side.
double bandReference(const Configuration& config);

// 1-2-5 steps from 0.01 up: about 1/30 of the spread. No spread gives 0.005.
double binWidth(double spread);

// The three-decimal form of a value ("0.###" read back), which decides its bin.
double roundToThreeDecimals(double value);

struct Bar {
    double x = 0; // the upper edge of the values the bar counts
    std::int64_t count = 0;
};

struct Histogram {
    double width = 0;
    std::vector<Bar> bars; // contiguous, empty bins between the first and last included
};

// Bin k >= 1 counts the values whose three-decimal form lies in
// [lo + (k - 1) w, lo + k w); its bar stands at lo + k w.
Histogram histogram(std::span<const double> values, double lo, double hi);

struct Summary {
    double mean = 0;
    double standardDeviation = 0;
    double percentile5 = 0;
    double percentile95 = 0;
    double share85To110 = 0; // percent of values inside [0.85, 1.1] x reference
    double share90To110 = 0;
};

// The parts of the summary; each needs at least one value.
double mean(std::span<const double> values);
// Sample standard deviation (divided by N - 1; 0 for one value).
double standardDeviation(std::span<const double> values, double mean);
// Values at positions 5 N / 100 and 95 N / 100 of the sorted values, by partial selection:
// reorders the values.
std::pair<double, double> percentiles5And95(std::vector<double>& values);
// Percent of values inside [0.85, 1.1] and [0.9, 1.1] x reference, limits included; no
// share (NaN) without a finite reference.
std::pair<double, double> bandShares(std::span<const double> values, double reference);

// All of the above; reorders values.
Summary summarise(std::vector<double>& values, double reference);

struct StatisticsResult {
    CollectedValues collected;
    std::optional<Summary> summary; // empty when no value was collected
    Histogram histogram;
};

StatisticsResult computeStatistics(
    const qz::vector& records, const ValueQuery& query, double start, double end, double reference);

// Summary and histogram of values already collected.
StatisticsResult finishStatistics(CollectedValues collected, double reference);

} // namespace stats
