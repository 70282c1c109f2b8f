#pragma once
// The Power Unbalance page: the load-unbalance powers (active, reactive, inductive, capacitive,
// total) on the left axis and their angles on the right, one point per record of the window,
// with dip, swell and interruption marks.
#include "charts/BuilderContext.h"
#include "charts/VerticalScale.h"

#include <array>
#include <cstdint>

namespace platform {
class Chart;
}

namespace charts {

// The page's boxes: the five loads, then their five angles.
enum PowerUnbalanceOption : int {
    CheckActUnb,
    CheckReactUnb,
    CheckIndUnb,
    CheckCapUnb,
    CheckTotalUnb,
    CheckActUnbAngle,
    CheckReactUnbAngle,
    CheckIndUnbAngle,
    CheckCapUnbAngle,
    CheckTotalUnbAngle,
    PowerUnbalanceOptionCount
};

using PowerUnbalanceOptions = std::array<bool, PowerUnbalanceOptionCount>;

// The record kind each box draws.
std::uint8_t powerUnbalanceKind(int option);
// Whether a checked box's kind is in the log.
bool anyPowerUnbalanceShown(const PowerUnbalanceOptions& options, const BuilderContext& context);
// With no box checked, checks the first of the default order whose kind the log holds; true
// when it checked one. The caller copies the boxes back without redrawing.
bool choosePowerUnbalanceDefault(PowerUnbalanceOptions& options, const BuilderContext& context);

// Builds chart `channel` (0-2 the phases, 3 the system) for [start, end]; the records' series
// follow the page's own Max/Avg/Min choice.
ScaleMenuItems GraficarPowerUnbalance(platform::Chart& chart, const BuilderContext& context,
    PowerUnbalanceOptions& options, int channel, double start, double end, bool legend);

} // namespace charts
