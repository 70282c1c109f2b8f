#include "stats/core/StatsUnits.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace stats {

namespace {

struct UnitGroup {
    const char* unit;
    std::initializer_list<std::string_view> captions;
};

// "NormalPeriodVoltage" and "NormalPeriodCurrent" stand for the page's own 200 ms entries
// (the period control's caption, a blank, "Voltage" or "Current").
const std::array<UnitGroup, 11> kGroups { {
    { " V",
        { "NormalPeriodVoltage", "CadenaNormalPeriodVoltage", "CadenaVrmsPhN", "CadenaVrmsPhPh",
            "CadenaHalfCycleVoltage", "CadenaPeakVoltage", "CadenaFundVoltage", "CadenaDCVoltage",
            "CadenaUnbalanceVpos", "CadenaUnbalanceVneg", "CadenaUnbalanceVzero", "CadenaMains1V3s",
            "CadenaMains2V3s", "CadenaVOut", "CadenaVIn", "CadenaVTol", "CadenaVImb",
            "CadenaVMod" } },
    { " A",
        { "NormalPeriodCurrent", "CadenaNormalPeriodCurrent", "CadenaHalfCycleCurrent",
            "CadenaARms", "CadenaPeakCurrent", "CadenaFundCurrent", "CadenaDCCurrent",
            "CadenaUnbalanceApos", "CadenaUnbalanceAneg", "CadenaUnbalanceAzero", "CadenaAOut",
            "CadenaAIn", "CadenaAImb", "CadenaKFactorA" } },
    { " %",
        { "CadenaUnbalanceVn", "CadenaUnbalanceVz", "CadenaUnbalanceAn", "CadenaUnbalanceAz",
            "CadenaMains1", "CadenaMains2", "CadenaTHDV", "CadenaTHDA", "CadenaTHDW",
            "CadenaEfficiencyFactor", "CadenaDVV", "CadenaTHD" } },
    { " Hz",
        { "CadenaFrequency", "CadenaFrequency10s", "CadenaHzTol", "CadenaHzTolPerc", "CadenaHzMod",
            "CadenaHzModPerc" } },
    { " W",
        { "CadenaActivePower", "CadenaWFund", "CadenaWFundClassic", "CadenaActLoadUnbal",
            "CadenaLossAct", "CadenaLossTotal" } },
    { " var",
        { "CadenaReactivePower", "CadenaReactLoadUnbal", "CadenaIndLoadUnbal",
            "CadenaCapLoadUnbal" } },
    { " VA",
        { "CadenaApparentPower", "CadenaVAFullClassic", "CadenaVAFund", "CadenaVAFundClassic",
            "CadenaHarmonicPower", "CadenaUnbalancePower", "CadenaVARClassic", "CadenaTotLoadUnbal",
            "CadenaLossReact", "CadenaLossUnbal", "CadenaLossHarm" } },
    { " Wh",
        { "CadenaActiveEnergy", "CadenaWhForward", "CadenaWhReverse", "CadenaEnergyLossAct",
            "CadenaEnergyLossReact", "CadenaEnergyLossUnb", "CadenaEnergyLossHarm",
            "CadenaEnergyLossNeut", "CadenaEnergyLossTot" } },
    { " VARh", { "CadenaReactiveEnergy" } },
    { " VAh", { "CadenaApparentEnergy" } },
    { " \xC2\xBA",
        { "CadenaVoltagePhi", "CadenaCurrentPhi", "CadenaActLoadUnbalAngle",
            "CadenaReactLoadUnbalAngle", "CadenaIndLoadUnbalAngle", "CadenaCapLoadUnbalAngle",
            "CadenaTotLoadUnbalAngle" } },
} };

std::string captionOf(std::string_view name, const CaptionLookup& captions)
{
    if (name == "NormalPeriodVoltage")
        return captions("RBNormalPeriod") + " " + captions("CadenaVoltage");
    if (name == "NormalPeriodCurrent")
        return captions("RBNormalPeriod") + " " + captions("CadenaCurrent");
    return captions(name);
}

UnitChoice choice(const UnitGroup& g)
{
    return { g.unit, std::string("(") + g.unit + " )" };
}

} // namespace

UnitChoice unitOf(std::string_view text, const CaptionLookup& captions)
{
    std::vector<std::vector<std::string>> resolved;
    resolved.reserve(kGroups.size());
    for (const UnitGroup& g : kGroups) {
        auto& texts = resolved.emplace_back();
        for (std::string_view name : g.captions)
            texts.push_back(captionOf(name, captions));
    }
    for (std::size_t i = 0; i < kGroups.size(); ++i)
        for (const std::string& caption : resolved[i])
            if (!caption.empty() && caption == text)
                return choice(kGroups[i]);
    for (std::size_t i = 0; i < kGroups.size(); ++i)
        for (const std::string& caption : resolved[i])
            if (!caption.empty() && text.find(caption) != std::string_view::npos)
                return choice(kGroups[i]);
    return {};
}

} // namespace stats
