#include "stats/core/StatsTexts.h"

#include <array>
#include <utility>

namespace stats {

namespace {

// clang-format off
constexpr std::pair<std::string_view, std::string_view> kCaptions[] = {
    { "Cadena5Percentile", "5% percentile" },
    { "Cadena85a110", "% [85% - 110%]" },
    { "Cadena90a110", "% [90% - 110%]" },
    { "Cadena95Percentile", "95% percentile" },
    { "CadenaAImb", "A imb%" },
    { "CadenaAIn", "A in" },
    { "CadenaAOut", "A Out" },
    { "CadenaARms", "Arms" },
    { "CadenaActLoadUnbal", "Active Load Unbalance" },
    { "CadenaActLoadUnbalAngle", "Active Load Unbalance Angle" },
    { "CadenaActiveEnergy", "Active Energy" },
    { "CadenaActivePower", "Active Power" },
    { "CadenaActualCostAct", "Actual Cost Active" },
    { "CadenaActualCostHarm", "Actual Cost Harmonic" },
    { "CadenaActualCostNeutral", "Actual Cost Neutral" },
    { "CadenaActualCostReact", "Actual Cost Reactive" },
    { "CadenaActualCostTot", "Actual Cost Total" },
    { "CadenaActualCostUnb", "Actual Cost Unbalance" },
    { "CadenaAmpsHarmonics", "Amps Harmonics" },
    { "CadenaApparentEnergy", "Apparent Energy" },
    { "CadenaApparentPower", "Apparent Power" },
    { "CadenaAt", "At" },
    { "CadenaCapLoadUnbal", "Capacitive Load Unbalance" },
    { "CadenaCapLoadUnbalAngle", "Capacitive Load Unbalance Angle" },
    { "CadenaCosPhi", "Cos Phi" },
    { "CadenaCosPhiClassic", "Cos Phi Classic" },
    { "CadenaCosPhiIEEE", "Cos Phi IEEE" },
    { "CadenaCrestFactorCurrent", "Crest Factor Current" },
    { "CadenaCrestFactorVoltage", "Crest Factor Voltage" },
    { "CadenaCurrCostAct", "Accumulated Costs Active" },
    { "CadenaCurrCostHarm", "Accumulated Costs Harmonic" },
    { "CadenaCurrCostNeut", "Accumulated Costs Neutral" },
    { "CadenaCurrCostReact", "Accumulated Costs Reactive" },
    { "CadenaCurrCostTot", "Accumulated Costs Total" },
    { "CadenaCurrCostUnb", "Accumulated Costs Unbalance" },
    { "CadenaCurrent", "Current" },
    { "CadenaCurrentPhi", "Current Phi" },
    { "CadenaDCCurrent", "DC Current" },
    { "CadenaDCVoltage", "DC Voltage" },
    { "CadenaDPF", "DPF" },
    { "CadenaDPFClassic", "DPF Classic" },
    { "CadenaDPF_IEEE", "DPF IEEE" },
    { "CadenaDVV", "∆V/V" },
    { "CadenaDateTime", "Date / Time" },
    { "CadenaDistortionPower", "Distortion Power" },
    { "CadenaEffFactorIEEE", "Efficiency Factor IEEE" },
    { "CadenaEfficiencyFactor", "Efficiency Factor" },
    { "CadenaEnergyLossAct", "Energy Loss Active" },
    { "CadenaEnergyLossHarm", "Energy Loss Harmonic" },
    { "CadenaEnergyLossNeut", "Energy Loss Neutral" },
    { "CadenaEnergyLossReact", "Energy Loss Reactive" },
    { "CadenaEnergyLossTot", "Energy Loss Total" },
    { "CadenaEnergyLossUnb", "Energy Loss Unbalance" },
    { "CadenaFrequency", "Frequency" },
    { "CadenaFrequency10s", "Frequency 10s" },
    { "CadenaFrom", "From " },
    { "CadenaFundCurrent", "Fundamental Current" },
    { "CadenaFundVoltage", "Fundamental Voltage" },
    { "CadenaHalfCycleCurrent", "Half Cycle Current" },
    { "CadenaHalfCycleVoltage", "Half Cycle Voltage" },
    { "CadenaHarmDistIEEE", "Harmonic Distortion IEEE" },
    { "CadenaHarmonicPollution", "Harmonic Pollution" },
    { "CadenaHarmonicPower", "Harmonic Power" },
    { "CadenaHzMod", "Hz mod" },
    { "CadenaHzModPerc", "Hz mod%" },
    { "CadenaHzTol", "Hz tol" },
    { "CadenaHzTolPerc", "Hz tol%" },
    { "CadenaIndLoadUnbal", "Inductive Load Unbalance" },
    { "CadenaIndLoadUnbalAngle", "Inductive Load Unbalance Angle" },
    { "CadenaKFactorA", "K-Factor A" },
    { "CadenaKFactorW", "K-Factor W" },
    { "CadenaLossAct", "Loss Active" },
    { "CadenaLossHarm", "Loss Harmonic" },
    { "CadenaLossNeutral", "Loss Neutral" },
    { "CadenaLossReact", "Loss Reactive" },
    { "CadenaLossTotal", "Loss Total" },
    { "CadenaLossUnbal", "Loss Unbalance" },
    { "CadenaMains1", "Mains Signaling 1%" },
    { "CadenaMains1V3s", "Mains Signaling 1V3s" },
    { "CadenaMains2", "Mains Signaling 2%" },
    { "CadenaMains2V3s", "Mains Signaling 2V3s" },
    { "CadenaMaximumValue", "Maximum value" },
    { "CadenaMinimumValue", "Minimum value" },
    { "CadenaNormalPeriodCurrent", "Normal Period Current" },
    { "CadenaNormalPeriodVoltage", "Normal Period Voltage" },
    { "CadenaNumberOfEvents", "Number of events" },
    { "CadenaPFClassic", "PF Classic" },
    { "CadenaPF_IEEE", "PF IEEE" },
    { "CadenaPF_Pos", "DPF" },
    { "CadenaPInst", "PInst" },
    { "CadenaPeakCurrent", "Peak Current" },
    { "CadenaPeakVoltage", "Peak Voltage" },
    { "CadenaPlt", "Plt" },
    { "CadenaPowerFactor", "Power Factor" },
    { "CadenaPowerHarmonics", "Power Harmonics" },
    { "CadenaPst", "Pst" },
    { "CadenaPst1min", "Pst1min" },
    { "CadenaReactLoadUnbal", "Reactive Load Unbalance" },
    { "CadenaReactLoadUnbalAngle", "Reactive Load Unbalance Angle" },
    { "CadenaReactiveEnergy", "Reactive Energy" },
    { "CadenaReactivePower", "Reactive Power" },
    { "CadenaSelectParameter", "- Select parameter -" },
    { "CadenaSelectPhase", "- Select phase -" },
    { "CadenaSelectSeries", "- Select series -" },
    { "CadenaTHD", "THD" },
    { "CadenaTHDA", "THD A" },
    { "CadenaTHDV", "THD V" },
    { "CadenaTHDW", "THD W" },
    { "CadenaToSinEspacio", "To " },
    { "CadenaTotLoadUnbal", "Total Load Unbalance" },
    { "CadenaTotLoadUnbalAngle", "Total Load Unbalance Angle" },
    { "CadenaTotal", "Total" },
    { "CadenaUnbPowerIEEE", "Unbalance Power IEEE" },
    { "CadenaUnbalanceAn", "Unbalance An" },
    { "CadenaUnbalanceAneg", "Unbalance Aneg" },
    { "CadenaUnbalanceApos", "Unbalance Apos" },
    { "CadenaUnbalanceAz", "Unbalance Az" },
    { "CadenaUnbalanceAzero", "Unbalance Azero" },
    { "CadenaUnbalancePower", "Unbalance Power" },
    { "CadenaUnbalanceVn", "Unbalance Vn" },
    { "CadenaUnbalanceVneg", "Unbalance Vneg" },
    { "CadenaUnbalanceVpos", "Unbalance Vpos" },
    { "CadenaUnbalanceVz", "Unbalance Vz" },
    { "CadenaUnbalanceVzero", "Unbalance Vzero" },
    { "CadenaVAFullClassic", "VA Full Classic" },
    { "CadenaVAFullIEEE", "VA Full IEEE" },
    { "CadenaVAFund", "VA Fund" },
    { "CadenaVAFundClassic", "VA Fund Classic" },
    { "CadenaVAFundIEEE", "VA Fund IEEE" },
    { "CadenaVARClassic", "VAR Classic" },
    { "CadenaVARIEEE", "VAR IEEE" },
    { "CadenaVImb", "V imb%" },
    { "CadenaVIn", "V in" },
    { "CadenaVMod", "V mod" },
    { "CadenaVOut", "V Out" },
    { "CadenaVTol", "V tol%" },
    { "CadenaValue", "Value" },
    { "CadenaVoltage", "Voltage" },
    { "CadenaVoltagePhi", "Voltage Phi" },
    { "CadenaVoltsHarmonics", "Volts Harmonics" },
    { "CadenaVrmsPhN", "Vrms ph-n" },
    { "CadenaVrmsPhPh", "Vrms ph-ph" },
    { "CadenaWFund", "W Fund" },
    { "CadenaWFundClassic", "W Fund Classic" },
    { "CadenaWFundIEEE", "W Fund IEEE" },
    { "CadenaWIn", "W In" },
    { "CadenaWOut", "W Out" },
    { "CadenaWhForward", "Wh Forward" },
    { "CadenaWhReverse", "Wh Reverse" },
    { "RBNormalPeriod", "200ms Period" },
    { "T_SelectHarmOrder", "- Select order -" },
};
// clang-format on

struct PhaseLines {
    std::string_view list;
    std::array<std::string_view, 4> lines;
};

constexpr PhaseLines kPhaseLists[] = {
    { "FasesEU", { "L1N", "L2N", "L3N", "NG" } },
    { "FasesUS", { "AN", "BN", "CN", "NG" } },
    { "FasesEU_Delta", { "L12", "L23", "L31", "N" } },
    { "FasesUS_Delta", { "AB", "BC", "CA", "N" } },
    { "CorrientesEU", { "L1", "L2", "L3", "N" } },
    { "CorrientesUS", { "A", "B", "C", "N" } },
};

class EnglishStatsTexts final : public StatsTexts {
public:
    std::string caption(std::string_view name) const override { return englishCaption(name); }
    std::string line(std::string_view list, int index) const override
    {
        return englishLine(list, index);
    }
};

} // namespace

std::string englishCaption(std::string_view name)
{
    for (const auto& [key, text] : kCaptions)
        if (key == name)
            return std::string(text);
    return {};
}

std::string englishLine(std::string_view list, int index)
{
    for (const PhaseLines& p : kPhaseLists)
        if (p.list == list && index >= 0 && index < int(p.lines.size()))
            return std::string(p.lines[std::size_t(index)]);
    return {};
}

const StatsTexts& englishStatsTexts()
{
    static const EnglishStatsTexts texts;
    return texts;
}

} // namespace stats
