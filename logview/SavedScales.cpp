/*
 * Holds the saved axis scales in a single static table indexed by page, chart and use, and trades
 * them with the live axis. SwapFor picks two different slots and returns references into the
 * table; SwapScale then writes the first and reads the second.
 */
#include "logview/SavedScales.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace aggregation {

namespace {

enum ScaleUse : int { AggregatedScale, PlainScale, RefreshFirst, RefreshSecond, ScaleUseCount };

using ChartScales = std::array<SavedScale, ScaleUseCount>;

std::array<std::array<ChartScales, 4>, ScalePageCount>& savedScales()
{
    static std::array<std::array<ChartScales, 4>, ScalePageCount> scales {};
    return scales;
}

// Axis limits beyond 32 bits or not finite would make the truncation undefined.
std::int32_t Truncated(double value)
{
    // NaN would pass through the clamp unchanged, so it is turned away first. A limit of -2.7
    // becomes -2 and 1e12 becomes 2147483647.
    if (!std::isfinite(value))
        return 0;
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return std::int32_t(std::trunc(std::clamp(value, low, high)));
}

} // namespace

ScaleSwap SwapFor(ScalePage page, int chart, bool refresh, bool aggregated)
{
    // The mask keeps the index inside the four charts.
    ChartScales& scales = savedScales()[std::size_t(page)][std::size_t(chart & 3)];
    if (refresh)
        return aggregated ? ScaleSwap { scales[RefreshSecond], scales[RefreshFirst] }
                          : ScaleSwap { scales[RefreshFirst], scales[RefreshSecond] };
    return aggregated ? ScaleSwap { scales[PlainScale], scales[AggregatedScale] }
                      : ScaleSwap { scales[AggregatedScale], scales[PlainScale] };
}

AxisScale SwapScale(const AxisScale& axis, SavedScale& store, const SavedScale& apply)
{
    // An automatic axis leaves the stored limits as they were; while the flag is set, SwapScale
    // does not read them.
    store.automatic = axis.automatic;
    if (!axis.automatic) {
        store.maximum = Truncated(axis.maximum);
        store.minimum = Truncated(axis.minimum);
    }
    if (apply.automatic)
        return { true, axis.maximum, axis.minimum };
    return { false, double(apply.maximum), double(apply.minimum) };
}

} // namespace aggregation
