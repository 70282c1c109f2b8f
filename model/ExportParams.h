/*
 * Defines the export parameters once, as a macro list of name and caption pairs, and expands that
 * list into the Param enumeration. A parameter's number is therefore its position in the list, and
 * code that needs the captions can expand the same list with another macro and stay in step. Order
 * matters twice: inserting or moving an entry renumbers those after it, and under the first-match
 * rule it decides which box a repeated caption selects. "Amps Harmonics" stands at both
 * CBAmpsHarmDonar and CBAmpsHarm, so that text selects CBAmpsHarmDonar, the earlier one.
 */
#pragma once
// The parameter boxes of the export, one per hidden box of the export dialog, in the order in
// which a list text is matched to a box (the first box whose caption equals the text). Named
// here so that a kind's row can say which boxes its records fill.
#include <cstdint>

namespace exportcore {

// X(name, caption)
// clang-format off
#define LUMARIX_EXPORT_PARAMETERS(X) \
    X(CBVoltage, "Voltage") X(CBVoltagePhN, "Voltage ph-n") X(CBVoltagePhPh, "Voltage ph-ph") \
    X(CBHalfCycleV, "Half Cycle Voltage") X(CBPeakV, "Peak Voltage") X(CBVoltagePhi, "Voltage Phi") \
    X(CBOverdeviation, "Overdeviation") X(CBUnderdeviation, "Underdeviation") X(CBDCV, "DC Voltage") \
    X(CBFundamentalV, "Fundamental Voltage") X(CBCrestFactorV, "Crest Factor Voltage") \
    X(CBCurrent, "Current") X(CBHalfCycleA, "Half Cycle Current") X(CBPeakA, "Peak Current") \
    X(CBDCA, "DC Current") X(CBFundamentalA, "Fundamental Current") \
    X(CBCrestFactorA, "Crest Factor Current") X(CBFrequency, "Frequency") \
    X(CBFrequency10s, "Frequency 10s") X(CBUnbalVn, "Unbalance Vn %") X(CBUnbalVz, "Unbalance Vz %") \
    X(CBUnbalAn, "Unbalance An %") X(CBUnbalAz, "Unbalance Az %") X(CBUnbalVpos, "Unbalance Vpos") \
    X(CBUnbalVneg, "Unbalance Vneg") X(CBUnbalVzero, "Unbalance Vzero") X(CBUnbalApos, "Unbalance Apos") \
    X(CBUnbalAneg, "Unbalance Aneg") X(CBUnbalAzero, "Unbalance Azero") X(CBActPower, "Active Power") \
    X(CBWFund, "W fund") X(CBReactPower, "Reactive Power") X(CBAppPower, "Apparent Power") \
    X(CBVAFullClassic, "VA full classic") X(CBVAFund, "VA fund") X(CBDistPower, "Distortion Power") \
    X(CBPF, "PF") X(CBPFPos, "DPF") X(CBDPF, "DPF Classic") X(CBHarmDistortion, "Harmonic Power") \
    X(CBUnbalPower, "Unbalance Power") X(CBEffFactor, "Efficiency Factor") \
    X(CBHarmPollution, "Harmonic Pollution") X(CBActLoadUnbal, "Active load unbalance") \
    X(CBActLoadUnbalAngle, "Active load unbal angle") X(CBReactLoadUnbal, "Reactive load unbalance") \
    X(CBReactLoadUnbalAngle, "Reactive load unbal angle") X(CBIndLoadUnbal, "Inductive load unbalance") \
    X(CBIndLoadUnbalAngle, "Inductive load unbal angle") X(CBCapLoadUnbal, "Capacitive load unbalance") \
    X(CBCapLoadUnbalAngle, "Capacitive load unbal angle") X(CBTotLoadUnbal, "Total load unbalance") \
    X(CBTotLoadUnbalAngle, "Total load unbal angle") X(CBActEnergy, "Active Energy") \
    X(CBReactEnergy, "Reactive Energy") X(CBAppEnergy, "Apparent Energy") X(CBWhForward, "Wh Forward") \
    X(CBWhReverse, "Wh Reverse") X(CBLossAct, "Loss Active") X(CBLossReact, "Loss Reactive") \
    X(CBLossUnbal, "Loss Unbalance") X(CBLossHarm, "Loss Harmonics") X(CBLossNeutral, "Loss Neutral") \
    X(CBLossTotal, "Loss Total") X(CBActualCostAct, "Actual Cost Active") \
    X(CBActualCostReact, "Actual Cost Reactive") X(CBActualCostUnbal, "Actual Cost Unbalance") \
    X(CBActualCostHarm, "Actual Cost Harmonic") X(CBActualCostNeutral, "Actual Cost Neutral") \
    X(CBActualCostTotal, "Actual Cost Total") X(CBEnergyLossAct, "Energy Loss Active") \
    X(CBEnergyLossReact, "Energy Loss Reactive") X(CBEnergyLossUnbal, "Energy Loss Unbalance") \
    X(CBEnergyLossHarm, "Energy Loss Harmonics") X(CBEnergyLossNeutral, "Energy Loss Neutral") \
    X(CBEnergyLossTotal, "Energy Loss Total") X(CBCurrencyActCost, "Accumulated Costs Active") \
    X(CBCurrencyReactCost, "Accumulated Costs Reactive") X(CBCurrencyUnbalCost, "Accumulated Costs Unbalance") \
    X(CBCurrencyHarmCost, "Accumulated Costs Harmonic") X(CBCurrencyNeutralCost, "Accumulated Costs Neutral") \
    X(CBCurrencyTotalCost, "Accumulated Costs Total") X(CBTHDV, "THD V") X(CBTHDA, "THD A") \
    X(CBTDD, "TDD") X(CBTHDW, "THD W") X(CBVoltsHarmDonar, "Volts Harmonics") \
    X(CBAmpsHarmDonar, "Amps Harmonics") X(CBVoltsInterharm, "Volts Interharmonics") \
    X(CBAmpsInterharm, "Amps Interharmonics") X(CBPowerHarmDonar, "Power Harmonics") \
    X(CBKFactorA, "K-Factor A") X(CBKFactorW, "K-Factor W") \
    X(CBVoltsHarmPhaseAngle, "Volts Harm Phase Angle") X(CBAmpsHarmPhaseAngle, "Amps Harm Phase Angle") \
    X(CBPowerHarmPhaseAngle, "Power Harm Phase Angle") X(CBPst, "Pst") X(CBPlt, "Plt") \
    X(CBPst1min, "Pst1min") X(CBPInst, "PInst") X(CBDVV, "\xE2\x88\x86V/V") \
    X(CBMains1V3s, "Mains Signaling 1V3s") X(CBMains2V3s, "Mains Signaling 2V3s") \
    X(CBMains1, "Mains Signaling 1%") X(CBMains2, "Mains Signaling 2%") X(CBVoltsHarm, "Volts Harm") \
    X(CBAmpsHarm, "Amps Harmonics") X(CBPowerHarm, "Power Harmonics") X(CBVoltTol, "V Tol%") \
    X(CBVoltImbal, "V Imb%") X(CBVoltMod, "V Mod") X(CBAmpImbal, "A Imb%") X(CBHzTol, "Hz Tol") \
    X(CBHzTolPerc, "Hz Tol%") X(CBHzMod, "Hz Mod") X(CBHzModPerc, "Hz Mod%") X(CBCosPhi, "Cos Phi") \
    X(CBCurrentPhi, "Current Phi") X(CBVin, "V in") X(CBAin, "A in") X(CBVout, "V out") \
    X(CBAout, "A out") X(CBWin, "W in") X(CBWout, "W out") \
    X(CBPowerInterharm, "Power Interharmonics")
// clang-format on

enum Param : std::uint8_t {
// Keeps the name and drops the caption, leaving one enumerator and its comma for each entry. The
// helper is undefined again right after use because macros ignore the enclosing namespace and
// would otherwise reach every file that includes this header. The parameter list itself stays
// defined, so an including file can expand it with its own two-argument macro, for instance one
// that keeps the caption.
#define LUMARIX_EXPORT_PARAM_ENUM(name, caption) name,
    // Expands to CBVoltage, CBVoltagePhN, CBVoltagePhPh and so on, numbered 0, 1, 2 without gaps
    // since no entry sets a value. ParamCount follows the last entry and so equals the number of
    // parameters: it can size an array indexed by Param, but it is not a parameter itself. It must
    // stay last and outside the list. The 8-bit underlying type limits enumerators to 255,
    // ParamCount included; a list that outgrows this fails to compile.
    LUMARIX_EXPORT_PARAMETERS(LUMARIX_EXPORT_PARAM_ENUM)
#undef LUMARIX_EXPORT_PARAM_ENUM
        ParamCount
};

} // namespace exportcore
