#include "export/core/ExportOptions.h"

#include <array>

namespace exportcore {

namespace {

// Lines of the phase-name lists: three phases, the neutral, the total.
const std::map<std::string_view, std::array<std::string_view, 5>>& EnglishLists()
{
    static const std::map<std::string_view, std::array<std::string_view, 5>> lists {
        { "FasesEU", { "L1N", "L2N", "L3N", "NG", "Total" } },
        { "FasesUS", { "AN", "BN", "CN", "NG", "Total" } },
        { "FasesEU_Delta", { "L12", "L23", "L31", "N", "Total" } },
        { "FasesUS_Delta", { "AB", "BC", "CA", "N", "Total" } },
        { "CorrientesEU", { "L1", "L2", "L3", "N", "Total" } },
        { "CorrientesUS", { "A", "B", "C", "N", "Total" } },
    };
    return lists;
}

} // namespace

const std::map<std::string_view, std::string_view>& EnglishExportCaptions()
{
    static const std::map<std::string_view, std::string_view> captions {
        { "CadenaDate", "Date" },
        { "CadenaCantOpenFile", "Cannot open file" },
        { "CadenaTime", "Time" },
        { "CadenaChannel", "Channel" },
        { "CadenaMin", "Min" },
        { "CadenaAvg", "Avg" },
        { "CadenaMax", "Max" },
        { "CadenaStatus", "Status" },
        { "CadenaType", "Type" },
        { "CadenaDuration", "Duration t[ms]" },
        { "CadenaDip", "Dip" },
        { "CadenaSwell", "Swell" },
        { "CadenaInterruption", "Interruption" },
        { "CadenaRapidVoltageChange", "Rapid Voltage Change" },
        { "CadenaTransient", "Transient" },
        { "CadenaNoMeasurements", "No Measurements" },
        { "CadenaFrequency", "Frequency" },
        { "CadenaFrequency10s", "Frequency 10s" },
        { "CadenaVoltage", "Voltage" },
        { "CadenaVrmsPhN", "Vrms ph-n" },
        { "CadenaVrmsPhPh", "Vrms ph-ph" },
        { "CadenaHalfCycleVoltage", "Half Cycle Voltage" },
        { "CadenaPeakVoltage", "Peak Voltage" },
        { "CadenaDC", "DC" },
        { "CadenaFundamental", "Fundamental" },
        { "CadenaVoltagePhi", "Voltage Phi" },
        { "CadenaCrestFactor", "Crest Factor" },
        { "CadenaCurrent", "Current" },
        { "CadenaHalfCycleCurrent", "Half Cycle Current" },
        { "CadenaPeakCurrent", "Peak Current" },
        { "CadenaCurrentPhi", "Current Phi" },
        { "CadenaUnbalance", "Unbalance" },
        { "CadenaVn", "Vn" },
        { "CadenaVz", "Vz" },
        { "CadenaAn", "An" },
        { "CadenaAz", "Az" },
        { "CadenaVpos", "Vpos" },
        { "CadenaVneg", "Vneg" },
        { "CadenaVzero", "Vzero" },
        { "CadenaApos", "Apos" },
        { "CadenaAneg", "Aneg" },
        { "CadenaAzero", "Azero" },
        { "CadenaActivePower", "Active Power" },
        { "CadenaWFund", "W Fund" },
        { "CadenaWFundClassic", "W Fund Classic" },
        { "CadenaWFundIEEE", "W Fund IEEE" },
        { "CadenaApparentPower", "Apparent Power" },
        { "CadenaVAFullClassic", "VA Full Classic" },
        { "CadenaVAFullIEEE", "VA Full IEEE" },
        { "CadenaVAFund", "VA Fund" },
        { "CadenaVAFundClassic", "VA Fund Classic" },
        { "CadenaVAFundIEEE", "VA Fund IEEE" },
        { "CadenaReactivePower", "Reactive Power" },
        { "CadenaVARClassic", "VAR Classic" },
        { "CadenaVARIEEE", "VAR IEEE" },
        { "CadenaPowerFactor", "Power Factor" },
        { "CadenaPFClassic", "PF Classic" },
        { "CadenaPF_IEEE", "PF IEEE" },
        { "CadenaDPF", "DPF" },
        { "CadenaDPFClassic", "DPF Classic" },
        { "CadenaDPF_IEEE", "DPF IEEE" },
        { "CadenaCosPhi", "Cos Phi" },
        { "CadenaCosPhiClassic", "Cos Phi Classic" },
        { "CadenaCosPhiIEEE", "Cos Phi IEEE" },
        { "CadenaPF_Pos", "DPF" },
        { "CadenaDistortionPower", "Distortion Power" },
        { "CadenaHarmonicPower", "Harmonic Power" },
        { "CadenaHarmDistIEEE", "Harmonic Distortion IEEE" },
        { "CadenaUnbalancePower", "Unbalance Power" },
        { "CadenaUnbPowerIEEE", "Unbalance Power IEEE" },
        { "CadenaTotal", "Total" },
        { "CadenaEfficiencyFactor", "Efficiency Factor" },
        { "CadenaEffFactorIEEE", "Efficiency Factor IEEE" },
        { "CadenaHarmonicPollution", "Harmonic Pollution" },
        { "CadenaActLoadUnbal", "Active Load Unbalance" },
        { "CadenaActLoadUnbalAngle", "Active Load Unbalance Angle" },
        { "CadenaReactLoadUnbal", "Reactive Load Unbalance" },
        { "CadenaReactLoadUnbalAngle", "Reactive Load Unbalance Angle" },
        { "CadenaIndLoadUnbal", "Inductive Load Unbalance" },
        { "CadenaIndLoadUnbalAngle", "Inductive Load Unbalance Angle" },
        { "CadenaCapLoadUnbal", "Capacitive Load Unbalance" },
        { "CadenaCapLoadUnbalAngle", "Capacitive Load Unbalance Angle" },
        { "CadenaTotLoadUnbal", "Total Load Unbalance" },
        { "CadenaTotLoadUnbalAngle", "Total Load Unbalance Angle" },
        { "CadenaActiveEnergy", "Active Energy" },
        { "CadenaReactiveEnergy", "Reactive Energy" },
        { "CadenaApparentEnergy", "Apparent Energy" },
        { "CadenaWhForward", "Wh Forward" },
        { "CadenaWhReverse", "Wh Reverse" },
        { "CadenaLossAct", "Loss Active" },
        { "CadenaLossReact", "Loss Reactive" },
        { "CadenaLossUnbal", "Loss Unbalance" },
        { "CadenaLossHarm", "Loss Harmonic" },
        { "CadenaLossNeutral", "Loss Neutral" },
        { "CadenaLossTotal", "Loss Total" },
        { "CadenaActualCostAct", "Actual Cost Active" },
        { "CadenaActualCostReact", "Actual Cost Reactive" },
        { "CadenaActualCostUnb", "Actual Cost Unbalance" },
        { "CadenaActualCostHarm", "Actual Cost Harmonic" },
        { "CadenaActualCostNeutral", "Actual Cost Neutral" },
        { "CadenaActualCostTot", "Actual Cost Total" },
        { "CadenaEnergyLossAct", "Energy Loss Active" },
        { "CadenaEnergyLossReact", "Energy Loss Reactive" },
        { "CadenaEnergyLossUnb", "Energy Loss Unbalance" },
        { "CadenaEnergyLossHarm", "Energy Loss Harmonic" },
        { "CadenaEnergyLossNeut", "Energy Loss Neutral" },
        { "CadenaEnergyLossTot", "Energy Loss Total" },
        { "CadenaCurrCostAct", "Accumulated Costs Active" },
        { "CadenaCurrCostReact", "Accumulated Costs Reactive" },
        { "CadenaCurrCostUnb", "Accumulated Costs Unbalance" },
        { "CadenaCurrCostHarm", "Accumulated Costs Harmonic" },
        { "CadenaCurrCostNeut", "Accumulated Costs Neutral" },
        { "CadenaCurrCostTot", "Accumulated Costs Total" },
        { "CadenaTHDV", "THD V" },
        { "CadenaVoltsHarmonics", "Volts Harmonics" },
        { "CadenaVoltsHarmPhaseAngle", "Voltage Harmonic Phase Angle" },
        { "CadenaVoltsInterHarmonics", "Volts Interharmonics" },
        { "CadenaTHDA", "THD A" },
        { "CadenaKFactorA", "K-Factor A" },
        { "CadenaAmpsHarmonics", "Amps Harmonics" },
        { "CadenaAmpsHarmPhaseAngle", "Current Harmonic Phase Angle" },
        { "CadenaAmpsInterHarmonics", "Amps Interharmonics" },
        { "CadenaTHDW", "THD W" },
        { "CadenaKFactorW", "K-Factor W" },
        { "CadenaPowerHarmonics", "Power Harmonics" },
        { "CadenaPowerHarmPhaseAngle", "Power Harmonic Phase Angle" },
        { "CadenaPst", "Pst" },
        { "CadenaPlt", "Plt" },
        { "CadenaPst1min", "Pst1min" },
        { "CadenaPInst", "PInst" },
        { "T_DVV", "DV/V" },
        { "CadenaMains1V3s", "Mains Signaling 1V3s" },
        { "CadenaMains2V3s", "Mains Signaling 2V3s" },
        { "CadenaMains1", "Mains Signaling 1%" },
        { "CadenaMains2", "Mains Signaling 2%" },
        { "CadenaVTol", "V tol%" },
        { "CadenaVImb", "V imb%" },
        { "CadenaVMod", "V mod" },
        { "CadenaAImb", "A imb%" },
        { "CadenaHzTol", "Hz tol" },
        { "CadenaHzTolPerc", "Hz tol%" },
        { "CadenaHzMod", "Hz mod" },
        { "CadenaHzModPerc", "Hz mod%" },
        { "CadenaVIn", "V in" },
        { "CadenaVOut", "V Out" },
        { "CadenaAIn", "A in" },
        { "CadenaAOut", "A Out" },
        { "CadenaWIn", "W In" },
        { "CadenaWOut", "W Out" },
    };
    return captions;
}

std::string ExportTexts::caption(std::string_view name) const
{
    if (auto it = captions.find(name); it != captions.end())
        return it->second;
    const auto& english = EnglishExportCaptions();
    if (auto it = english.find(name); it != english.end())
        return std::string(it->second);
    return {};
}

std::string ExportTexts::line(std::string_view list, int index) const
{
    std::string key(list);
    key += '#';
    key += std::to_string(index);
    if (auto it = captions.find(key); it != captions.end())
        return it->second;
    const auto& lists = EnglishLists();
    if (auto it = lists.find(list); it != lists.end() && index >= 0 && index < 5)
        return std::string(it->second[std::size_t(index)]);
    return {};
}

} // namespace exportcore
