#include "app/MeasurementNames.h"

#include "app/MainTexts.h"

namespace {

// name = text(first) + fixed + text(second). The fixed pieces are not translated.
struct KindName {
    std::uint8_t tag;
    const char* first;
    const char* fixed;
    const char* second;
};

// Kinds 4, 5, 48, 55, 65, 66, 69, 82, 92-95, 97, 98, 102, 103, 105, 108, 112 and 150 have no
// name of their own.
constexpr KindName kKindNames[] = {
    { 0, "CadenaVrmsPhN", nullptr, nullptr },
    { 1, "CadenaVrmsPhPh", nullptr, nullptr },
    { 2, "CadenaARms", nullptr, nullptr },
    { 3, "CadenaPhi", nullptr, "CadenaVA" },
    { 6, "CadenaFrequency10s", nullptr, nullptr },
    { 7, "CadenaWFund", nullptr, nullptr },
    { 8, "CadenaWFundClassic", nullptr, nullptr },
    { 9, "CadenaWFundIEEE", nullptr, nullptr },
    { 10, "CadenaVAFund", nullptr, nullptr },
    { 11, "CadenaVAFundClassic", nullptr, nullptr },
    { 12, "CadenaHarmonicPower", nullptr, nullptr },
    { 13, "CadenaUnbalancePower", nullptr, nullptr },
    { 14, "CadenaVARClassic", nullptr, nullptr },
    { 15, "CadenaPFClassic", nullptr, nullptr },
    { 16, "CadenaDPFClassic", nullptr, nullptr },
    { 17, "CadenaCosPhiClassic", nullptr, nullptr },
    { 18, "CadenaEfficiencyFactor", nullptr, nullptr },
    { 19, "CadenaHarmonicPollution", nullptr, nullptr },
    { 20, "CadenaActLoadUnbal", nullptr, nullptr },
    { 21, "CadenaActLoadUnbalAngle", nullptr, nullptr },
    { 22, "CadenaReactLoadUnbal", nullptr, nullptr },
    { 23, "CadenaReactLoadUnbalAngle", nullptr, nullptr },
    { 24, "CadenaIndLoadUnbal", nullptr, nullptr },
    { 25, "CadenaIndLoadUnbalAngle", nullptr, nullptr },
    { 26, "CadenaCapLoadUnbal", nullptr, nullptr },
    { 27, "CadenaCapLoadUnbalAngle", nullptr, nullptr },
    { 28, "CadenaTotLoadUnbal", nullptr, nullptr },
    { 29, "CadenaTotLoadUnbalAngle", nullptr, nullptr },
    { 30, "CadenaWhForward", nullptr, nullptr },
    { 31, "CadenaWhReverse", nullptr, nullptr },
    { 32, "CadenaLossAct", nullptr, nullptr },
    { 33, "CadenaLossReact", nullptr, nullptr },
    { 34, "CadenaLossUnbal", nullptr, nullptr },
    { 35, "CadenaLossHarm", nullptr, nullptr },
    { 36, "CadenaLossNeutral", nullptr, nullptr },
    { 37, "CadenaLossTotal", nullptr, nullptr },
    { 38, "CadenaActCostAct", nullptr, nullptr },
    { 39, "CadenaActCostReact", nullptr, nullptr },
    { 40, "CadenaActCostUnbal", nullptr, nullptr },
    { 41, "CadenaActCostHarm", nullptr, nullptr },
    { 42, "CadenaActCostNeutral", nullptr, nullptr },
    { 43, "CadenaActCostTotal", nullptr, nullptr },
    { 44, "CadenaEnergyLossAct", nullptr, nullptr },
    { 45, "CadenaEnergyLossReact", nullptr, nullptr },
    { 46, "CadenaEnergyLossUnb", nullptr, nullptr },
    { 47, "CadenaEnergyLossHarm", nullptr, nullptr },
    { 49, "CadenaPowerFactor", nullptr, nullptr },
    { 50, "CadenaDPF", nullptr, nullptr },
    { 51, "CadenaCosPhi", nullptr, nullptr },
    { 52, "CadenaKFactorA", nullptr, nullptr },
    { 53, "CadenaPInst", nullptr, nullptr },
    { 54, "CadenaKFactorW", nullptr, nullptr },
    { 56, "CadenaApparentEnergy", nullptr, nullptr },
    { 57, "CadenaUnbalance", " ", "CadenaAzero" },
    { 58, "CadenaEnergyLossNeut", nullptr, nullptr },
    { 59, "CadenaEnergyLossTot", nullptr, nullptr },
    { 60, "CadenaCurrCostAct", nullptr, nullptr },
    { 61, "CadenaCurrCostReact", nullptr, nullptr },
    { 62, "CadenaCurrCostUnb", nullptr, nullptr },
    { 63, "CadenaCurrCostHarm", nullptr, nullptr },
    { 64, "CadenaCurrCostNeut", nullptr, nullptr },
    { 67, "CadenaApparentPower", nullptr, nullptr },
    { 68, "CadenaDip", nullptr, nullptr },
    { 70, "CadenaFrequency", nullptr, nullptr },
    { 71, "CadenaHalfCycle", nullptr, "CadenaVA" },
    { 72, "CadenaTHDV", nullptr, nullptr },
    { 73, "CadenaInterruption", nullptr, nullptr },
    { 74, "CadenaCrestFactor", nullptr, nullptr },
    { 75, "CadenaPst", nullptr, nullptr },
    { 76, "CadenaPlt", nullptr, nullptr },
    { 77, "Cadena200msPeriod", nullptr, "CadenaVA" },
    { 78, "CadenaMainsSignaling", " 1%", nullptr },
    { 79, "CadenaMainsSignaling", " 1V3s", nullptr },
    { 80, "CadenaSwell", nullptr, nullptr },
    { 81, "CadenaPeak", nullptr, "CadenaVA" },
    { 83, "CadenaRapidVoltageChange", nullptr, nullptr },
    { 84, "CadenaTransient", nullptr, nullptr },
    { 85, "CadenaUnbalance", " ", "CadenaVn" },
    { 86, "CadenaReactivePower", nullptr, nullptr },
    { 87, "CadenaActivePower", nullptr, nullptr },
    { 88, "CadenaUnbalance", " ", "CadenaVzero" },
    { 89, "CadenaUnbalance", " ", "CadenaVpos" },
    { 90, "CadenaUnbalance", " ", "CadenaVneg" },
    { 91, "CadenaCurrCostTot", nullptr, nullptr },
    { 96, "CadenaVAFullClassic", nullptr, nullptr },
    { 99, "CadenaPowerHarmPhase", nullptr, nullptr },
    { 100, "CadenaFundamental", nullptr, "CadenaVA" },
    { 101, "CadenaDistortionPower", nullptr, nullptr },
    { 104, "CadenaTHDW", nullptr, nullptr },
    { 106, "CadenaNoMeasurements", nullptr, nullptr },
    { 107, "CadenaPst1min", nullptr, nullptr },
    { 109, "CadenaDC", nullptr, "CadenaVA" },
    { 110, "CadenaMainsSignaling", " 2%", nullptr },
    { 111, "CadenaMainsSignaling", " 2V3s", nullptr },
    { 113, "CadenaTHD", nullptr, "CadenaVA" },
    { 114, "CadenaTHD", nullptr, "CadenaVA" },
    { 115, "CadenaTHD", nullptr, "CadenaVA" },
    { 116, "CadenaUnbalance", " ", "CadenaAz" },
    { 117, "CadenaUnbalance", " ", "CadenaVz" },
    { 118, "CadenaReactiveEnergy", nullptr, nullptr },
    { 119, "CadenaActiveEnergy", nullptr, nullptr },
    { 120, "CadenaUnbalance", " ", "CadenaAn" },
    { 121, "CadenaUnbalance", " ", "CadenaApos" },
    { 122, "CadenaUnbalance", " ", "CadenaAneg" },
    { 123, "CadenaTHD", nullptr, "CadenaVA" },
    { 124, "CadenaTHDW", nullptr, nullptr },
    { 125, "CadenaTHDW", nullptr, nullptr },
    { 126, "CadenaDPF", nullptr, nullptr },
    { 127, "CadenaVTol", nullptr, nullptr },
    { 128, "CadenaVImb", nullptr, nullptr },
    { 129, "CadenaVMod", nullptr, nullptr },
    { 130, "CadenaAImb", nullptr, nullptr },
    { 131, "CadenaHzTol", nullptr, nullptr },
    { 132, "CadenaHzTolPerc", nullptr, nullptr },
    { 133, "CadenaHzMod", nullptr, nullptr },
    { 134, "CadenaHzModPerc", nullptr, nullptr },
    { 135, "CadenaVAFullIEEE", nullptr, nullptr },
    { 136, "CadenaVAFundIEEE", nullptr, nullptr },
    { 137, "CadenaVARIEEE", nullptr, nullptr },
    { 138, "CadenaPF_IEEE", nullptr, nullptr },
    { 139, "CadenaDPF_IEEE", nullptr, nullptr },
    { 140, "CadenaCosPhiIEEE", nullptr, nullptr },
    { 141, "CadenaHarmDistIEEE", nullptr, nullptr },
    { 142, "CadenaUnbPowerIEEE", nullptr, nullptr },
    { 143, "CadenaEffFactorIEEE", nullptr, nullptr },
    { 144, "CadenaVIn", nullptr, nullptr },
    { 145, "CadenaVOut", nullptr, nullptr },
    { 146, "CadenaAIn", nullptr, nullptr },
    { 147, "CadenaAOut", nullptr, nullptr },
    { 148, "CadenaWIn", nullptr, nullptr },
    { 149, "CadenaWOut", nullptr, nullptr },
    { 151, "CadenaDVV", nullptr, nullptr },
};

} // namespace

MeasurementNameMap BuildMeasurementNames(const MainTexts& texts)
{
    MeasurementNameMap names;
    for (const KindName& kind : kKindNames) {
        QString name = texts.Text(kind.first);
        if (kind.fixed)
            name += QString::fromUtf8(kind.fixed);
        if (kind.second)
            name += texts.Text(kind.second);
        names.emplace(kind.tag, name);
    }
    return names;
}

QString MeasurementName(const MeasurementNameMap& names, int kindTag)
{
    if (kindTag < 0 || kindTag > 255)
        return QString();
    const auto found = names.find(std::uint8_t(kindTag));
    return found == names.end() ? QString() : found->second;
}
