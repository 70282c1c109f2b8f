#pragma once
// The Event Profiles page: the maximum, average and minimum RMS values of one event profile,
// one chart per channel, against the time elapsed since the profile's start.
#include "charts/BuilderContext.h"

namespace platform {
class Chart;
}

namespace charts {

// Fills chart `channel` with profile `profile` of context.profiles. A profile index outside
// the list leaves the chart cleared with its legend and axes set, and gives -1; otherwise the
// event selector's item.
int GraficarEventProf(platform::Chart& chart, const BuilderContext& context, int channel,
    int profile, bool legendText);

} // namespace charts
