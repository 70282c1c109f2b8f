#include "export/core/ExportParameter.h"

namespace exportcore {

namespace {

constexpr std::array<std::string_view, ParamCount> Captions {
#define LUMARIX_EXPORT_PARAM_CAPTION(name, caption) caption,
    LUMARIX_EXPORT_PARAMETERS(LUMARIX_EXPORT_PARAM_CAPTION)
#undef LUMARIX_EXPORT_PARAM_CAPTION
};

constexpr std::array<std::string_view, ParamCount> Names {
#define LUMARIX_EXPORT_PARAM_NAME(name, caption) #name,
    LUMARIX_EXPORT_PARAMETERS(LUMARIX_EXPORT_PARAM_NAME)
#undef LUMARIX_EXPORT_PARAM_NAME
};

// Which counters offer an item: any nonzero among `all`, `volts` (records with a voltage
// channel) and `amps`; `classic` counts in power mode 1 or wiring 3, `ieee` in power mode 2.
struct Offer {
    Param param;
    std::initializer_list<int> all = {};
    std::initializer_list<int> volts = {};
    std::initializer_list<int> amps = {};
    int classic = -1;
    int ieee = -1;
    bool analyserOnly = false; // instrument type '4'
    bool evenForWaveform = false;
};

const Offer Catalogue[] = {
    { CBVoltage, {}, { 77 } },
    { CBVoltagePhPh, { 1 } },
    { CBVoltagePhN, { 0 } },
    { CBHalfCycleV, {}, { 71 } },
    { CBPeakV, {}, { 81 } },
    { CBDCV, {}, { 109 } },
    { CBFundamentalV, {}, { 100 } },
    { CBCrestFactorV, {}, { 74 } },
    { CBVoltagePhi, {}, { 3 } },
    { CBCurrent, {}, {}, { 77 } },
    { CBHalfCycleA, {}, {}, { 71 } },
    { CBPeakA, {}, {}, { 81 } },
    { CBDCA, {}, {}, { 109 } },
    { CBFundamentalA, {}, {}, { 100 } },
    { CBCrestFactorA, {}, {}, { 74 } },
    { CBCurrentPhi, {}, {}, { 3 } },
    { CBFrequency, { 70 } },
    { CBFrequency10s, { 6 } },
    { CBUnbalVn, { 85 } },
    { CBUnbalVz, { 117 } },
    { CBUnbalAn, { 120 } },
    { CBUnbalAz, { 116 } },
    { CBUnbalVpos, { 89 } },
    { CBUnbalVneg, { 90 } },
    { CBUnbalVzero, { 88 } },
    { CBUnbalApos, { 121 } },
    { CBUnbalAneg, { 122 } },
    { CBUnbalAzero, { 57 } },
    { CBActPower, { 87 } },
    { CBWFund, { 7 }, {}, {}, 8, 9 },
    { CBReactPower, { 86 }, {}, {}, 14, 137 },
    { CBAppPower, { 67 }, {}, {}, 96, 135 },
    { CBVAFund, { 10 }, {}, {}, 11, 136 },
    { CBPF, { 49 }, {}, {}, 15, 138 },
    { CBPFPos, { 126 } },
    { CBDPF, { 50 }, {}, {}, 16, 139 },
    { CBCosPhi, { 51 }, {}, {}, 17, 140 },
    { CBDistPower, { 101 } },
    { CBHarmPollution, { 19 } },
    { CBUnbalPower, { 13, 142 } },
    { CBEffFactor, { 18, 143 } },
    { CBHarmDistortion, { 12, 141 } },
    { CBActLoadUnbal, { 20 } },
    { CBActLoadUnbalAngle, { 21 } },
    { CBReactLoadUnbal, { 22 } },
    { CBReactLoadUnbalAngle, { 23 } },
    { CBIndLoadUnbal, { 24 } },
    { CBIndLoadUnbalAngle, { 25 } },
    { CBCapLoadUnbal, { 26 } },
    { CBCapLoadUnbalAngle, { 27 } },
    { CBTotLoadUnbal, { 28 } },
    { CBTotLoadUnbalAngle, { 29 } },
    { CBActEnergy, { 119 } },
    { CBReactEnergy, { 118 } },
    { CBAppEnergy, { 56 } },
    { CBWhForward, { 30 } },
    { CBWhReverse, { 31 } },
    { CBLossAct, { 32 } },
    { CBLossReact, { 33 } },
    { CBLossUnbal, { 34 } },
    { CBLossHarm, { 35 } },
    { CBLossNeutral, { 36 } },
    { CBLossTotal, { 37 } },
    { CBActualCostAct, { 38 } },
    { CBActualCostReact, { 39 } },
    { CBActualCostUnbal, { 40 } },
    { CBActualCostHarm, { 41 } },
    { CBActualCostNeutral, { 42 } },
    { CBActualCostTotal, { 43 } },
    { CBEnergyLossAct, { 44 } },
    { CBEnergyLossReact, { 45 } },
    { CBEnergyLossUnbal, { 46 } },
    { CBEnergyLossHarm, { 47 } },
    { CBEnergyLossNeutral, { 58 } },
    { CBEnergyLossTotal, { 59 } },
    { CBCurrencyActCost, { 60 } },
    { CBCurrencyReactCost, { 61 } },
    { CBCurrencyUnbalCost, { 62 } },
    { CBCurrencyHarmCost, { 63 } },
    { CBCurrencyNeutralCost, { 64 } },
    { CBCurrencyTotalCost, { 91 } },
    { CBTHDV, {}, { 72, 113, 114, 115, 123 } },
    { CBVoltsHarmDonar, { 92 } },
    { CBVoltsHarmPhaseAngle, { 92 }, {}, {}, -1, -1, true },
    { CBVoltsInterharm, { 102 }, {}, {}, -1, -1, false, true },
    { CBTHDA, {}, {}, { 72, 113, 114, 115, 123 } },
    { CBKFactorA, { 52 } },
    { CBAmpsHarmDonar, { 93 } },
    { CBAmpsHarmPhaseAngle, { 93 }, {}, {}, -1, -1, true },
    { CBAmpsInterharm, { 103 }, {}, {}, -1, -1, false, true },
    { CBTHDW, { 104, 124, 125 } },
    { CBKFactorW, { 54 } },
    { CBPowerHarmDonar, { 94 } },
    { CBPowerHarmPhaseAngle, { 94 }, {}, {}, -1, -1, true },
    { CBPst, { 75 } },
    { CBPlt, { 76 } },
    { CBPst1min, { 107 } },
    { CBPInst, { 53 } },
    { CBDVV, { 151 } },
    { CBMains1V3s, { 79 } },
    { CBMains2V3s, { 111 } },
    { CBMains1, { 78 } },
    { CBMains2, { 110 } },
    { CBVoltTol, { 127 } },
    { CBVoltImbal, { 128 } },
    { CBVoltMod, { 129 } },
    { CBAmpImbal, { 130 } },
    { CBHzTol, { 131 } },
    { CBHzTolPerc, { 132 } },
    { CBHzMod, { 133 } },
    { CBHzModPerc, { 134 } },
    { CBVin, { 144 } },
    { CBVout, { 145 } },
    { CBAin, { 146 } },
    { CBAout, { 147 } },
    { CBWin, { 148 } },
    { CBWout, { 149 } },
};

bool anyCounted(const std::array<std::int64_t, 256>& counts, std::initializer_list<int> kinds)
{
    for (int k : kinds)
        if (counts[std::size_t(k)] != 0)
            return true;
    return false;
}

} // namespace

const std::array<RecorderItem, 7> RecorderRememberedItems { { { CBHalfCycleV, "HalfCycleV" },
    { CBFrequency, "Frequency" }, { CBTHDV, "THDV" }, { CBVoltsHarmDonar, "VoltsHarm" },
    { CBPst, "Pst" }, { CBPlt, "Plt" }, { CBDVV, "DVV" } } };

std::string_view ParamCaption(Param p)
{
    return p < ParamCount ? Captions[p] : std::string_view();
}

std::string_view ParamName(Param p)
{
    return p < ParamCount ? Names[p] : std::string_view();
}

std::vector<Param> OfferedParameters(const LogOffers& log, bool waveformOnly)
{
    std::vector<Param> offered;
    const bool classic = log.powerMode == 1 || log.wiring == 3;
    const bool ieee = log.powerMode == 2;
    for (const Offer& o : Catalogue) {
        if (waveformOnly && !o.evenForWaveform)
            continue;
        if (o.analyserOnly && log.instrument != '4')
            continue;
        bool held = anyCounted(log.count, o.all) || anyCounted(log.voltage, o.volts) ||
            anyCounted(log.current, o.amps);
        // Item 37 also counts kind 16 in the classic case.
        if (classic && o.classic >= 0)
            held = held || log.count[std::size_t(o.classic)] != 0 ||
                (o.param == CBCosPhi && log.count[16] != 0);
        if (ieee && o.ieee >= 0)
            held = held || log.count[std::size_t(o.ieee)] != 0;
        if (held)
            offered.push_back(o.param);
    }
    return offered;
}

} // namespace exportcore
