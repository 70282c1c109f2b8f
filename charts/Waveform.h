#pragma once
// The Waveform page: a log of waveform records, one point per record and channel, voltages on
// the left axis and currents on the right, against the record's position in the log.
#include "charts/BuilderContext.h"

#include <array>

namespace platform {
class Chart;
}

namespace charts {

// Record 0 with a maximum and minimum of exactly 0 on its first slot marks a log whose values
// are in the average sets; otherwise the maxima. A record's sets are indexed by slot, or by
// channel where they hold more entries than the record has channels.
bool waveformAverageMode(const qz::vector& records);

// Draws the records [first, end), clamped to the log, of the channels that record 0 holds and
// `drawn` selects.
void GraficarWaveform(platform::Chart& chart, const BuilderContext& context,
    const std::array<bool, 8>& drawn, int first, int end);

} // namespace charts
