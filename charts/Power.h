#pragma once
// The Power page: one chart per phase and one for the whole system, each checked power
// quantity as thinned Max/Avg/Min stairs, power on the left axis and ratios, distortion,
// unbalance and pollution on the right, with dip, swell and interruption marks.
#include "charts/BuilderContext.h"
#include "charts/VerticalScale.h"

#include <array>

namespace platform {
class Chart;
}

namespace charts {

// The page's tool bar boxes in the order the builder treats them.
enum PowerOption : int {
    CheckPActiva,
    CheckWFund,
    CheckPAparente,
    CheckVAFund,
    CheckPReactiva,
    CheckWin,
    CheckWout,
    CheckPF,
    CheckDPF,
    CheckCosPhi,
    CheckVAHarm,
    CheckVAUnb,
    CheckEffFactor,
    CheckHarmPollution,
    CheckDistPower,
    PowerOptionCount
};

// The checked states as the builder reads and changes them: a build that finds none checked
// checks the default choice, which the caller copies back to the boxes without redrawing.
using PowerOptions = std::array<bool, PowerOptionCount>;

// The first kind of each box that the log holds, 0 for none.
std::uint8_t powerKindOf(const BuilderContext& context, int option);
// The box whose quantity records of `kind` hold; -1 for none.
int powerOptionOfKind(std::uint8_t kind);
// Checks the default choice when no box is checked; true when it changed something.
bool choosePowerDefault(PowerOptions& options, const BuilderContext& context);

// Whether the log records a quantity checked in `options` on channel `channel`: the records of
// its kind carry that channel.
bool powerChannelRecorded(const BuilderContext& context, const PowerOptions& options, int channel);

// Builds chart `channel` (0-2 the phases, 3 the system) for [start, end].
ScaleMenuItems GraficarPower(platform::Chart& chart, const BuilderContext& context,
    PowerOptions& options, int channel, double start, double end, bool legend);

} // namespace charts
