#pragma once
// The Voltage and Current page: one chart per channel (0-3 voltages, 4-7 currents) of the
// quantity its option bar chooses on the left axis, the crest factor, voltage tolerance and
// modulation on the right axis, the in/out values of in/out logs, and every event mark.
#include "charts/BuilderContext.h"

#include <array>

namespace platform {
class Chart;
}

namespace charts {

// The page's option bar, in the order that decides the exponent block (the last checked wins).
enum VoltsAmpsOption : int {
    RBNormalPeriod,
    RBHalfCycle,
    RBPeak,
    RBDC,
    RBFundamental,
    RBPhi,
    CBVin,
    CBVout,
    CBAin,
    CBAout,
    CBCrestFactor,
    CBVoltTol,
    CBVoltMod,
    VoltsAmpsOptionCount
};

struct OptionState {
    bool checked = false;
    bool enabled = true;
    bool visible = true;
};

// The bar as the builder reads and changes it: it checks a default choice and hides choices
// without records. The caller copies the states back to its controls without redrawing.
using VoltsAmpsOptions = std::array<OptionState, VoltsAmpsOptionCount>;

// Which of the page's quantities the log holds records of ("V": with a voltage channel, "A":
// with a current channel).
struct VoltsAmpsData {
    bool medidaV = false, medidaA = false; // 77
    bool rmsPhN = false, rmsPhPh = false, rmsCurrent = false; // 0, 1, 2
    bool halfCycleV = false, halfCycleA = false; // 71
    bool peakV = false, peakA = false; // 81
    bool dcV = false, dcA = false; // 109
    bool fundamentalV = false, fundamentalA = false; // 100
    bool phiV = false, phiA = false; // 3
    bool crestFactorV = false, crestFactorA = false; // 74
    bool voltTol = false, voltMod = false; // 127, 129
    bool vin = false; // 144

    bool any() const;
};

// Exponent block of the panel that the checked options choose.
int voltsAmpsExponentBlock(const VoltsAmpsOptions& options);

// Builds chart `channel` of the page for [start, end]. Leaves a hidden chart of an
// application-mode-17 log untouched.
void GraficarVoltsAmps(platform::Chart& chart, const BuilderContext& context,
    VoltsAmpsOptions& options, const VoltsAmpsData& data, int channel, double start, double end,
    bool legend);

} // namespace charts
