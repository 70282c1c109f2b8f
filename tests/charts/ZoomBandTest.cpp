/*
 * These tests check how a band dragged over a chart becomes a time window with a zoom factor, or a
 * range of sample indexes. In both, the ends may come in either order and a narrow band is
 * widened.
 */
#include "charts/ZoomBand.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr double kMinute = 1.0 / 1440.0;

TEST(ZoomBand, NarrowBandWidensToTwoIntervalsAroundItsMiddle)
{
    // The band covers 10 minutes around minute 15; two intervals make 20, hence minutes 5 to 25.
    const charts::TimeZoom zoom =
        charts::timeZoomOfBand(10 + 20 * kMinute, 10 + 10 * kMinute, 10 * kMinute, 10, 40);
    EXPECT_NEAR(zoom.start, 10 + 5 * kMinute, 1e-9);
    EXPECT_NEAR(zoom.end, 10 + 25 * kMinute, 1e-9);
}

TEST(ZoomBand, FactorCountsTheWindowsThatCoverTheLog)
{
    struct Case {
        double band;
        int factor;
    };
    // 30 / 7 is about 4.3 and rounds up to 5.
    for (const Case c : { Case { 1, 30 }, Case { 7, 5 }, Case { 60, 1 } }) {
        const charts::TimeZoom zoom = charts::timeZoomOfBand(0, c.band, kMinute, 0, 30);
        EXPECT_EQ(zoom.factor, c.factor) << c.band;
    }
    // A log without an interval keeps a minimum window, and the factor stays an int.
    const charts::TimeZoom still = charts::timeZoomOfBand(5, 5, 0, 0, 1e12);
    EXPECT_NEAR(still.end - still.start, charts::kMinimumWindow, 1e-12);
    EXPECT_EQ(still.factor, INT_MAX);
}

TEST(ZoomBand, SampleWindowsStayInsideTheCapture)
{
    const charts::SampleWindow transient = charts::sampleWindowOfBand(1.5, 1.0, 32000, 1000);
    // 1.0 ms is sample 32; the 16-sample band grows to 64 samples, 2 ms, from its start.
    EXPECT_EQ(transient.first, 32);
    EXPECT_EQ(transient.last, 96);
    const charts::SampleWindow clipped = charts::sampleWindowOfBand(-5, 5000, 32000, 1000);
    EXPECT_EQ(clipped.first, 0);
    EXPECT_EQ(clipped.last, 999);
    const charts::SampleWindow wave = charts::sampleWindowOfBand(10.7, 10.7, 1000, 300);
    EXPECT_EQ(wave.first, 10);
    EXPECT_EQ(wave.last, 12);
}

} // namespace
