#pragma once
// The Energy page: one chart per phase and one for the fourth channel ("Total"), each checked
// energy counter as one line, either the counter thinned for display or, aggregated, the
// energy of each interval the user typed in.
#include "charts/BuilderContext.h"
#include "charts/VerticalScale.h"

#include <QString>

#include <array>

namespace platform {
class Chart;
}

namespace charts {

enum EnergyQuantity : int {
    CheckActEnergy,
    CheckReactEnergy,
    CheckAppEnergy,
    CheckWhForward,
    CheckWhReverse,
    EnergyQuantityCount
};

// The page's tool bar as the builder reads it; the quantity boxes are corrected by the build
// (boxes without records unchecked, a default checked when none is) and copied back by the
// caller without redrawing.
struct EnergyOptions {
    std::array<bool, EnergyQuantityCount> checked {};
    bool aggregate = true;
    QString minutes = QStringLiteral("0");
    QString seconds = QStringLiteral("25");
};

// The interval (days) of the two edits: a minute text that is not a whole number counts as
// 15 minutes, a seconds text as 0 seconds.
double energyInterval(const QString& minutes, const QString& seconds);

ScaleMenuItems GraficarEnergy(platform::Chart& chart, const BuilderContext& context,
    EnergyOptions& options, int channel, double start, double end, bool legend);

} // namespace charts
