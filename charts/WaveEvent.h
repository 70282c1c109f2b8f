#pragma once
// The Wave Event page: one wave event's samples against their times. A voltage channel is a
// band between its even and its odd samples, filled in the channel's colour; currents are lines
// on the right axis. The first view shows the middle fifth of the capture (all of it at 400 Hz).
#include "charts/BuilderContext.h"

#include <array>
#include <optional>
#include <span>
#include <utility>

struct EventoVelka;
namespace platform {
class Chart;
}

namespace charts {

// The scroll bar over the samples as a build leaves it.
struct WaveEventScroll {
    bool visible = false;
    int maximum = 0;
    int pageSize = 0;
    int position = 0;
};

struct WaveEventView {
    int selectorItem = -1; // the event selector's item; -1 when nothing was drawn
    WaveEventScroll scroll;
};

// Samples of the first channel that holds any; 0 without.
std::size_t waveEventSampleCount(const EventoVelka& event);

// Draws event `current` of `events` with the channels `drawn` selects.
WaveEventView GraficarWaveEvent(platform::Chart& chart, const BuilderContext& context,
    std::span<EventoVelka* const> events, int current, const std::array<bool, 8>& drawn);

// The bottom-axis range (days) for scroll position `position` and page size `pageSize`: samples
// [p, p + page], the last fifth once the window would run past it. None when the times are
// missing or not ascending.
std::optional<std::pair<double, double>> waveEventScrollRange(
    const EventoVelka& event, int position, int pageSize);

} // namespace charts
