#pragma once
// The Flicker page: one chart per voltage channel with Pst, Plt, Pst1min and PInst as stairs of
// the channel's value and the relative voltage change as Max/Avg/Min, with the interruption
// marks of every channel.
#include "charts/BuilderContext.h"

#include <array>

namespace platform {
class Chart;
}

namespace charts {

enum FlickerOption : int {
    CheckPst,
    CheckPlt,
    CheckPst1min,
    CheckPInst,
    CheckDVV,
    FlickerOptionCount
};

// The checked states; a build that finds none checked checks the first box whose kind the log
// holds, which the caller copies back to the boxes without redrawing.
using FlickerOptions = std::array<bool, FlickerOptionCount>;

std::uint8_t flickerKindOf(int option);

void GraficarFlicker(platform::Chart& chart, const BuilderContext& context, FlickerOptions& options,
    int channel, double start, double end, bool legend);

} // namespace charts
