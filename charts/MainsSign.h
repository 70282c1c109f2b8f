#pragma once
// The Mains Signaling page: one chart per voltage channel with the two signalling frequencies as
// thinned Max/Avg/Min stairs, 3-second voltages on the left axis and per-cent levels on the
// right, with transient and interruption marks.
#include "charts/BuilderContext.h"

#include <array>

namespace platform {
class Chart;
}

namespace charts {

enum MainsSignOption : int {
    CheckMains1V3s,
    CheckMains2V3s,
    CheckMains1,
    CheckMains2,
    MainsSignOptionCount
};

// The checked states; a build checks the first box whose kind the log holds when none is
// checked and unchecks boxes of absent kinds. The caller copies them back without redrawing.
using MainsSignOptions = std::array<bool, MainsSignOptionCount>;

std::uint8_t mainsSignKindOf(int option);

void GraficarMainsSign(platform::Chart& chart, const BuilderContext& context,
    MainsSignOptions& options, int channel, double start, double end, bool legend);

} // namespace charts
