/*
 * Turns the two ends of a dragged band into a range, after ordering them and enforcing a minimum
 * width.
 */
#include "charts/ZoomBand.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace charts {

TimeZoom timeZoomOfBand(double x0, double x1, double interval, double firstTime, double lastTime)
{
    double start = std::min(x0, x1);
    double end = std::max(x0, x1);
    const double unit = interval > 0 ? interval : kMinimumWindow / 2;
    // With an interval of 1, a band from 10 to 10.4 becomes 9.2 to 11.2.
    if (end - start < 2 * unit) {
        const double middle = start + (end - start) * 0.5;
        start = middle - unit;
        end = start + 2 * unit;
    }
    const double windows = std::ceil((lastTime - firstTime) / (end - start));
    int factor = 1;
    // Converting a double beyond the range of int is undefined, so the factor is capped first.
    if (windows > std::numeric_limits<int>::max())
        factor = std::numeric_limits<int>::max();
    else if (windows > 1)
        factor = static_cast<int>(windows);
    return { start, end, factor };
}

SampleWindow sampleWindowOfBand(
    double x0, double x1, double samplesPerSecond, std::int64_t sampleCount)
{
    double start = std::min(x0, x1);
    double end = std::max(x0, x1);
    if (end - start < 2)
        end = start + 2;
    // At 500 samples per second a sample lasts 2 ms, so a band from 3 to 10 gives samples 1 to 5.
    const double perSample = samplesPerSecond > 0 ? 1000.0 / samplesPerSecond : 1.0;
    const double lastSample = static_cast<double>(std::max<std::int64_t>(sampleCount - 1, 0));
    auto sample = [&](double x) {
        return static_cast<std::int64_t>(std::clamp(std::trunc(x / perSample), 0.0, lastSample));
    };
    return { sample(start), sample(end) };
}

} // namespace charts
