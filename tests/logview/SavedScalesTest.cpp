/*
 * Checks that SwapScale saves the current axis scale in one place and returns the one kept in
 * another, with SwapFor choosing both places by page, chart, Refresh flag and aggregation box. The
 * saved scales outlive each call and are shared by the tests of one process, so each test keeps to
 * charts or a Refresh pair that the others leave alone.
 */
#include "logview/SavedScales.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace aggregation;

// Aggregation on, off and on again: each view gets back the manual scale chosen in it.
AxisScale Toggle(AxisScale axis, ScalePage page, int chart, bool aggregated)
{
    const ScaleSwap swap = SwapFor(page, chart, false, aggregated);
    return SwapScale(axis, swap.store, swap.apply);
}

TEST(SavedScales, AggregationBoxKeepsEachViewsManualScale)
{
    AxisScale axis { false, 120.9, -3.7 }; // plain view, set by hand
    axis = Toggle(axis, EnergyScales, 1, true);
    EXPECT_TRUE(axis.automatic) << "the aggregated view starts automatic";
    axis = { false, 500, 10 };
    axis = Toggle(axis, EnergyScales, 1, false);
    EXPECT_FALSE(axis.automatic);
    // Limits are saved as whole numbers, so 120.9 comes back as 120.
    EXPECT_EQ(axis.maximum, 120);
    EXPECT_EQ(axis.minimum, -3) << "truncated toward zero";
    axis = Toggle(axis, EnergyScales, 1, true);
    EXPECT_FALSE(axis.automatic);
    EXPECT_EQ(axis.maximum, 500);
    EXPECT_EQ(axis.minimum, 10);

    // Other charts, the other page and the Refresh scales are untouched.
    EXPECT_TRUE(Toggle({ true, 1, 0 }, EnergyScales, 2, true).automatic);
    EXPECT_TRUE(Toggle({ true, 1, 0 }, LossesScales, 1, true).automatic);
    const ScaleSwap refresh = SwapFor(EnergyScales, 1, true, true);
    EXPECT_TRUE(refresh.apply.automatic);
}

TEST(SavedScales, RefreshExchangesItsOwnPairByTheBox)
{
    ScaleSwap first = SwapFor(LossesScales, 0, true, false);
    SwapScale({ false, 9, 1 }, first.store, first.apply);
    // With the box turned over, store and apply change places: what the first swap stored, 9 and
    // 1, is what this one applies.
    ScaleSwap second = SwapFor(LossesScales, 0, true, true);
    const AxisScale applied = SwapScale({ true, 0, 0 }, second.store, second.apply);
    EXPECT_FALSE(applied.automatic);
    EXPECT_EQ(applied.maximum, 9);
    EXPECT_EQ(applied.minimum, 1);
}

TEST(SavedScales, LimitsBeyondThirtyTwoBitsOrNotFiniteStayDefined)
{
    ScaleSwap swap = SwapFor(LossesScales, 3, false, true);
    SwapScale({ false, 1e300, std::nan("") }, swap.store, swap.apply);
    // 1e300 is held at the largest 32-bit value, and NaN becomes 0.
    EXPECT_EQ(swap.store.maximum, 2147483647);
    EXPECT_EQ(swap.store.minimum, 0);
}

} // namespace
