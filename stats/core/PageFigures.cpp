#include "stats/core/PageFigures.h"

#include "model/RecordList.h"
#include "model/TimeWindow.h"

#include <algorithm>
#include <cstddef>

namespace stats {

PageFigures pageFigures(
    const qz::vector& records, const ValueQuery& query, double start, double end, double reference)
{
    PageFigures figures;
    CollectedValues collected;
    // At most one value a record of the kind: a long log's values are not copied as they grow.
    collected.values.reserve(std::size_t(std::max(records.CountOfKind(query.kind), 0)));
    // The list is in time order, so the time test picks the records of the window's index
    // range.
    forEachValue(records, query, 0, records.Count(), [&](double v, double time) {
        figures.extremes.add(v, time);
        if (TimeInWindow(time, start, end))
            collected.add(v, time);
    });
    figures.statistics = finishStatistics(std::move(collected), reference);
    return figures;
}

} // namespace stats
