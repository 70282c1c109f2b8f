#pragma once
// The Energy Losses page: for one mode (power loss, its actual cost, accumulated energy loss
// or accumulated cost) the loss records of each checked kind as Max/Avg/Min stairs, either as
// recorded or, aggregated, as the rise of each interval the user typed in.
#include "charts/BuilderContext.h"
#include "charts/VerticalScale.h"

#include <QString>

#include <array>
#include <cstdint>

namespace platform {
class Chart;
}

namespace charts {

// The kind boxes, in the order the builder treats them.
enum LossKindBox : int {
    CheckELActive,
    CheckELReactive,
    CheckELUnbalance,
    CheckELHarmonic,
    CheckELNeutral,
    CheckELTotal,
    LossKindBoxCount
};
// The modes in the order of the page's selector texts.
inline constexpr int kLossModeCount = 4;

struct EnergyLossesOptions {
    int mode = -1; // the selected mode, -1 when the selector's text names none
    std::array<bool, LossKindBoxCount> checked {};
    bool aggregate = false;
    QString minutes = QStringLiteral("0");
    QString seconds = QStringLiteral("1");
};

// The record kind of `box` in `mode`; 0 outside the table.
std::uint8_t lossKind(int mode, int box);
// Whether a checked box has records in the selected mode.
bool anyLossShown(const EnergyLossesOptions& options, const BuilderContext& context);
// With no box checked, checks the first of the mode that has records; never unchecks one.
bool chooseLossDefault(EnergyLossesOptions& options, const BuilderContext& context);

ScaleMenuItems GraficarEnergyLosses(platform::Chart& chart, const BuilderContext& context,
    EnergyLossesOptions& options, int channel, double start, double end, bool legend);

} // namespace charts
