#pragma once
// The Rapid Voltage Changes page: each change as a bar at its time, green from 6.875 V and
// red above 11.5 V, and two stair lines counting the changes of each class during the
// preceding 24 hours. Drawn on the page's own chart.
#include "charts/BuilderContext.h"

namespace platform {
class Chart;
}

namespace charts {

// The classes of a change of `volts`: large ones count in both lines.
enum class ChangeClass { Ignored, Small, Large };
ChangeClass classifyChange(double volts);

// Builds the whole chart from the cache's changes; start and end (days) set the time axis.
void GraficarRVC(platform::Chart& chart, const BuilderContext& context, double start, double end);

} // namespace charts
