#pragma once
// The Harmonics page (voltage and current harmonics, charts 0-3 voltages, 4-7 currents): a
// spectrum of the time window, the time evolution of the chosen orders and their phase angles.
// The builders read and change the page's boxes as an option state that the caller copies back
// to its controls without redrawing.
#include "charts/BuilderContext.h"
#include "charts/VoltageCurrent.h"
#include "model/Instrument.h"

#include <array>

namespace platform {
class Chart;
}

namespace charts {

// Order boxes 0-11 and "Rest" sit at kFirstOrderBox + n, kFirstOrderBox + 12.
enum HarmonicsBox : int {
    ArmHistogram,
    ArmTimeEvol,
    ArmPhaseAngle,
    CheckKFactorA,
    ArmTDD,
    ArmTHD,
    Arm0,
    ArmRest = Arm0 + 12,
    CheckInterarm,
    HarmonicsBoxCount
};
using HarmonicsOptions = std::array<OptionState, HarmonicsBoxCount>;
HarmonicsOptions initialHarmonicsOptions();

// Which of the Harmonics page's kinds the log holds ("V": records with a voltage channel, "A":
// with a current channel).
struct HarmonicsData {
    bool vharm = false, aharm = false; // 92, 93
    bool interV = false, interA = false; // 102, 103
    bool kFactor = false; // 52
    bool tdd = false; // 150
    bool spectrum = false, phaseSpectrum = false; // 65, 98 (either group)
    // THD kinds 72, 113, 114, 115, 123 by group.
    bool thdV = false, thdA = false;

    bool thd() const { return thdV || thdA; }
    bool harmonics() const { return vharm || aharm; }
    bool orders() const { return vharm || aharm || interV || interA || spectrum || phaseSpectrum; }
};

// The page's box rules for the data and the chosen view; run once before a page build.
void applyHarmonicsRules(HarmonicsOptions& o, const HarmonicsData& d, Instrument instrument);

// Builds chart `chart` (0-7) of the Harmonics page for [start, end] in the chosen view.
void GraficarNuevosArmonicos(platform::Chart& chart, const BuilderContext& context,
    HarmonicsOptions& options, const HarmonicsData& data, int channel, double start, double end,
    bool legend);
void GraficarArmHistogram(platform::Chart& chart, const BuilderContext& context,
    HarmonicsOptions& options, const HarmonicsData& data, int channel, double start, double end);
void GraficarArmTimeEvol(platform::Chart& chart, const BuilderContext& context,
    HarmonicsOptions& options, const HarmonicsData& data, int channel, double start, double end,
    bool legend);
void GraficarArmPhaseAngle(platform::Chart& chart, const BuilderContext& context,
    HarmonicsOptions& options, const HarmonicsData& data, int channel, double start, double end,
    bool legend);

// The left-axis title of a spectrum or time evolution: "%H1 L2N (A)".
QString harmonicsAxisTitle(const Configuration& config, const BuilderTexts& texts, int chart);

} // namespace charts
