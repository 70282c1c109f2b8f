#pragma once
// The left-axis scales the user set by hand on the energy charts, kept apart for the
// aggregated and the plain view and for each Refresh state. Program-wide: every log window
// shares them.
#include <cstdint>

namespace aggregation {

struct SavedScale {
    bool automatic = true;
    std::int32_t maximum = 0;
    std::int32_t minimum = 0;
};

struct AxisScale {
    bool automatic = true;
    double maximum = 0;
    double minimum = 0;
};

enum ScalePage : int { EnergyScales, LossesScales, ScalePageCount };

// The scale of chart `chart` (0-3) of `page` that a click stores the axis in and the one it
// applies: the aggregation box by its new state, the Refresh button by the box's state.
struct ScaleSwap {
    SavedScale& store;
    const SavedScale& apply;
};
ScaleSwap SwapFor(ScalePage page, int chart, bool refresh, bool aggregated);

// Keeps `axis` in `store` (limits truncated toward zero, only for a manual axis) and returns
// the axis as `apply` sets it.
AxisScale SwapScale(const AxisScale& axis, SavedScale& store, const SavedScale& apply);

} // namespace aggregation
