#pragma once
// The Power Harmonics page (charts 0-3): a spectrum of the time window, the time evolution of
// the chosen orders and their phase angles. The builders read and change the page's boxes as
// an option state that the caller copies back to its controls without redrawing.
#include "charts/BuilderContext.h"
#include "charts/VoltageCurrent.h"

#include <array>

namespace platform {
class Chart;
}

namespace charts {

enum PowerHarmBox : int {
    ArmWHistogram,
    ArmWTimeEvol,
    ArmWPhaseAngle,
    CheckKFactorW,
    ArmWTHD,
    ArmW0,
    ArmWRest = ArmW0 + 12,
    PowerHarmBoxCount
};
using PowerHarmOptions = std::array<OptionState, PowerHarmBoxCount>;
PowerHarmOptions initialPowerHarmOptions();

struct PowerHarmData {
    bool wharm = false; // 94
    bool spectra = false; // 97, 99
    bool phaseSpectrum = false; // 99
    bool thdw = false, thdwGF = false, thdwGR = false; // 104, 124, 125
    bool kFactor = false; // 54
    bool oldFormat = false; // a wzd file of a program before version 3000

    bool thd() const { return thdw || thdwGF || thdwGR; }
};

// The page's box rules for the data and the chosen view; run once before a page build.
void applyPowerHarmRules(PowerHarmOptions& o, const PowerHarmData& d);

// Builds chart `chart` (0-3) of the Power Harmonics page.
void GraficarPowerHarm(platform::Chart& chart, const BuilderContext& context,
    PowerHarmOptions& options, const PowerHarmData& data, int channel, double start, double end,
    bool legend);
void GraficarArmWHistogram(platform::Chart& chart, const BuilderContext& context,
    PowerHarmOptions& options, const PowerHarmData& data, int channel, double start, double end);
void GraficarArmWTimeEvol(platform::Chart& chart, const BuilderContext& context,
    PowerHarmOptions& options, const PowerHarmData& data, int channel, double start, double end,
    bool legend);
void GraficarArmWPhaseAngle(platform::Chart& chart, const BuilderContext& context,
    PowerHarmOptions& options, const PowerHarmData& data, int channel, double start, double end,
    bool legend);

// The left-axis title of a spectrum or time evolution: "L2N %H1 (W)".
QString powerHarmAxisTitle(const Configuration& config, const BuilderTexts& texts, int chart);

} // namespace charts
