#pragma once
// The texts of the summary column and of the extreme-value tables, in the user's regional
// formats.
#include "platform/core/RegionalFormats.h"
#include "stats/core/ExtremeValues.h"
#include "stats/core/StatsComputation.h"

#include <array>
#include <string>

namespace stats {

// Rows 0-11 of the summary: the window, extremes with their times, mean, deviation,
// percentiles and band shares. Without values rows 2-11 are empty.
std::array<std::string, 12> summaryRows(const StatisticsResult& result, double start, double end,
    const std::string& unit, const platform::RegionalFormats& formats);

struct ExtremeRow {
    std::string time;
    std::string value;
};

// An unfilled place shows empty cells.
std::array<ExtremeRow, 5> extremeRows(
    const ExtremeTable& table, const platform::RegionalFormats& formats);

} // namespace stats
