#pragma once
// The five highest and five lowest values of one parameter over the whole log, best first,
// each with the time of its record. Among equal values the later record ranks first.
#include "stats/core/StatsValueRule.h"

#include <array>
#include <optional>

namespace qz {
class vector;
}

namespace stats {

struct TimedValue {
    double value = 0;
    double time = 0;
};

using ExtremeTable = std::array<std::optional<TimedValue>, 5>;

struct Extremes {
    ExtremeTable highest;
    ExtremeTable lowest;

    void add(double value, double time);
};

// Every record of the log takes part, whatever the time window.
Extremes extremeValues(const qz::vector& records, const ValueQuery& query);

} // namespace stats
