#pragma once
// The Transients page: one capture drawn sample by sample in milliseconds, voltages on the
// left axis and currents on the right.
#include "charts/BuilderContext.h"

namespace platform {
class Chart;
}

namespace charts {

// Stored samples to volts or amperes.
inline constexpr double kTransientSampleScale = 0.022097087398377982;

// Draws the samples [firstSample, endSample) of each channel of the transient at record
// `index`; an end of 0 takes each channel's own count. A sample rate ≤ 0 is derived from the
// line frequency at the record. Returns the event selector's item, -1 when `index` names no
// transient (the chart is left as it was).
int GraficarTransients(platform::Chart& chart, const BuilderContext& context, int index,
    int firstSample, int endSample, int sampleRate, bool legend);

// The whole capture in fixed channel colours, the current axis scaled so that its zero line
// meets the voltage axis' one; no vertical scaling. The chart is left empty and -1 returned
// when `index` names no transient.
int RedibujarTransitorio(
    platform::Chart& chart, const BuilderContext& context, int index, int sampleRate);

// The divisor Q of the current axis (1, 2 or 5 times a power of ten) for a voltage half-range
// `voltageHalfRange` and a largest absolute current `largestCurrent`; 1 when either is too
// small to scale.
double currentAxisDivisor(double voltageHalfRange, double largestCurrent);

} // namespace charts
