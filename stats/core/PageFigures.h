#pragma once
// What one refresh of the statistics page shows: the window's statistics and the whole log's
// extreme values, gathered in one walk over the records.
#include "stats/core/ExtremeValues.h"
#include "stats/core/StatsComputation.h"

namespace stats {

struct PageFigures {
    StatisticsResult statistics;
    Extremes extremes;
};

PageFigures pageFigures(
    const qz::vector& records, const ValueQuery& query, double start, double end, double reference);

} // namespace stats
