#pragma once
// What a rubber band drawn over a chart asks for: a time window and zoom factor on time
// charts, a window of samples on the transient and waveform charts.
#include <cstdint>

namespace charts {

struct TimeZoom {
    double start = 0; // date-time values
    double end = 0;
    int factor = 1; // windows of this length that cover the log
};

// Band from x0 to x1 (either order) on a log of recording interval `interval` (days) that
// spans firstTime..lastTime. A band narrower than two intervals is widened to two, centred
// on it; a log without an interval keeps a window of at least kMinimumWindow.
TimeZoom timeZoomOfBand(double x0, double x1, double interval, double firstTime, double lastTime);

inline constexpr double kMinimumWindow = 2.0 / 86400.0; // two seconds, in days

struct SampleWindow {
    std::int64_t first = 0;
    std::int64_t last = 0;
};

// Transients: X in milliseconds at `samplesPerSecond`; waveform: X counts samples
// (samplesPerSecond 1000 makes one millisecond one sample). A band under two units is
// widened to two; the window stays within the capture's `sampleCount` samples.
SampleWindow sampleWindowOfBand(
    double x0, double x1, double samplesPerSecond, std::int64_t sampleCount);

} // namespace charts
