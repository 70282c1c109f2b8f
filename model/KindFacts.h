#pragma once
// What the views know of each record kind, one row per kind, keyed by its class. The
// spreadsheet, the export and the printouts add their columns here. A kind without a row has
// no display name and its values are shown as stored.
#include "model/RecordKinds.h"

#include <cstdint>

enum KindFlag : std::uint8_t {
    KindPlain = 0,
    // Values are divided by 10 to the channel's display exponent before they are drawn.
    KindScaled = 1,
    // One system value in slot 0 stands for every channel.
    KindSingleValue = 2,
    // The Power page's Max, Avg and Min choice applies to its series wherever it is drawn.
    KindPowerSeries = 4,
};

struct KindFacts {
    std::uint8_t flags = KindPlain;
    // Display name: the main text of nameKey, the untranslated nameFixed, then the main text of
    // nameSecondKey; pieces that are null are left out.
    const char* nameKey = nullptr;
    const char* nameFixed = nullptr;
    const char* nameSecondKey = nullptr;

    constexpr bool scaled() const { return flags & KindScaled; }
    constexpr bool singleValue() const { return flags & KindSingleValue; }
    constexpr bool powerSeries() const { return flags & KindPowerSeries; }
    constexpr bool named() const { return nameKey != nullptr; }
};

// X(class, flags, nameKey, nameFixed, nameSecondKey)
// clang-format off
#define LUMARIX_KIND_FACTS(X) \
    X(RMSVoltPhN, KindScaled, "CadenaVrmsPhN", nullptr, nullptr) \
    X(RMSVoltPhPh, KindScaled, "CadenaVrmsPhPh", nullptr, nullptr) \
    X(RMSCurrent, KindScaled, "CadenaARms", nullptr, nullptr) \
    X(MedidaPhi, KindScaled, "CadenaPhi", nullptr, "CadenaVA") \
    X(Frecuencia10s, KindPlain, "CadenaFrequency10s", nullptr, nullptr) \
    X(WFund, KindScaled | KindPowerSeries, "CadenaWFund", nullptr, nullptr) \
    X(WFundClassic, KindScaled | KindPowerSeries, "CadenaWFundClassic", nullptr, nullptr) \
    X(WFundIEEE, KindScaled | KindPowerSeries, "CadenaWFundIEEE", nullptr, nullptr) \
    X(VAPos, KindScaled | KindPowerSeries, "CadenaVAFund", nullptr, nullptr) \
    X(VAFundClassic, KindScaled | KindPowerSeries, "CadenaVAFundClassic", nullptr, nullptr) \
    X(HarmDistortion, KindScaled | KindPowerSeries, "CadenaHarmonicPower", nullptr, nullptr) \
    X(UnbalancePower, KindPowerSeries, "CadenaUnbalancePower", nullptr, nullptr) \
    X(VARFund, KindScaled | KindPowerSeries, "CadenaVARClassic", nullptr, nullptr) \
    X(PF_Classic, KindPowerSeries, "CadenaPFClassic", nullptr, nullptr) \
    X(DPF_Classic, KindPowerSeries, "CadenaDPFClassic", nullptr, nullptr) \
    X(CosPhi_Classic, KindPowerSeries, "CadenaCosPhiClassic", nullptr, nullptr) \
    X(EfficiencyFactor, KindScaled | KindPowerSeries, "CadenaEfficiencyFactor", nullptr, nullptr) \
    X(HarmPollution, KindScaled | KindPowerSeries, "CadenaHarmonicPollution", nullptr, nullptr) \
    X(ActLoadUnbalance, KindScaled, "CadenaActLoadUnbal", nullptr, nullptr) \
    X(ActLoadUnbalancePhase, KindPlain, "CadenaActLoadUnbalAngle", nullptr, nullptr) \
    X(ReactLoadUnbalance, KindScaled, "CadenaReactLoadUnbal", nullptr, nullptr) \
    X(ReactLoadUnbalancePhase, KindPlain, "CadenaReactLoadUnbalAngle", nullptr, nullptr) \
    X(InducLoadUnbalance, KindScaled, "CadenaIndLoadUnbal", nullptr, nullptr) \
    X(InducLoadUnbalancePhase, KindPlain, "CadenaIndLoadUnbalAngle", nullptr, nullptr) \
    X(CapacLoadUnbalance, KindScaled, "CadenaCapLoadUnbal", nullptr, nullptr) \
    X(CapacLoadUnbalancePhase, KindPlain, "CadenaCapLoadUnbalAngle", nullptr, nullptr) \
    X(TotalLoadUnbalance, KindScaled, "CadenaTotLoadUnbal", nullptr, nullptr) \
    X(TotalLoadUnbalancePhase, KindPlain, "CadenaTotLoadUnbalAngle", nullptr, nullptr) \
    X(EForward, KindPlain, "CadenaWhForward", nullptr, nullptr) \
    X(EReverse, KindPlain, "CadenaWhReverse", nullptr, nullptr) \
    X(LossActive, KindScaled | KindSingleValue, "CadenaLossAct", nullptr, nullptr) \
    X(LossReactive, KindScaled | KindSingleValue, "CadenaLossReact", nullptr, nullptr) \
    X(LossUnbalance, KindScaled | KindSingleValue, "CadenaLossUnbal", nullptr, nullptr) \
    X(LossHarmonic, KindScaled | KindSingleValue, "CadenaLossHarm", nullptr, nullptr) \
    X(LossNeutral, KindScaled | KindSingleValue, "CadenaLossNeutral", nullptr, nullptr) \
    X(LossTotal, KindScaled | KindSingleValue, "CadenaLossTotal", nullptr, nullptr) \
    X(ActualCostActive, KindScaled | KindSingleValue, "CadenaActCostAct", nullptr, nullptr) \
    X(ActualCostReactive, KindScaled | KindSingleValue, "CadenaActCostReact", nullptr, nullptr) \
    X(ActualCostUnbalance, KindScaled | KindSingleValue, "CadenaActCostUnbal", nullptr, nullptr) \
    X(ActualCostHarmonic, KindScaled | KindSingleValue, "CadenaActCostHarm", nullptr, nullptr) \
    X(ActualCostNeutral, KindScaled | KindSingleValue, "CadenaActCostNeutral", nullptr, nullptr) \
    X(ActualCostTotal, KindScaled | KindSingleValue, "CadenaActCostTotal", nullptr, nullptr) \
    X(EnergyLossActive, KindScaled | KindSingleValue, "CadenaEnergyLossAct", nullptr, nullptr) \
    X(EnergyLossReactive, KindScaled | KindSingleValue, "CadenaEnergyLossReact", nullptr, nullptr) \
    X(EnergyLossUnbalance, KindScaled | KindSingleValue, "CadenaEnergyLossUnb", nullptr, nullptr) \
    X(EnergyLossHarmonic, KindScaled | KindSingleValue, "CadenaEnergyLossHarm", nullptr, nullptr) \
    X(FactorPotencia, KindPowerSeries, "CadenaPowerFactor", nullptr, nullptr) \
    X(DFactorPotencia, KindPowerSeries, "CadenaDPF", nullptr, nullptr) \
    X(CosenoPhi, KindPowerSeries, "CadenaCosPhi", nullptr, nullptr) \
    X(KFactorA, KindPlain, "CadenaKFactorA", nullptr, nullptr) \
    X(PInst, KindPlain, "CadenaPInst", nullptr, nullptr) \
    X(KFactorW, KindPlain, "CadenaKFactorW", nullptr, nullptr) \
    X(EAparente, KindScaled, "CadenaApparentEnergy", nullptr, nullptr) \
    X(SequenceAzero, KindPlain, "CadenaUnbalance", " ", "CadenaAzero") \
    X(EnergyLossNeutral, KindScaled | KindSingleValue, "CadenaEnergyLossNeut", nullptr, nullptr) \
    X(EnergyLossTotal, KindScaled | KindSingleValue, "CadenaEnergyLossTot", nullptr, nullptr) \
    X(CurrencyCostActive, KindScaled | KindSingleValue, "CadenaCurrCostAct", nullptr, nullptr) \
    X(CurrencyCostReactive, KindScaled | KindSingleValue, "CadenaCurrCostReact", nullptr, nullptr) \
    X(CurrencyCostUnbalance, KindScaled | KindSingleValue, "CadenaCurrCostUnb", nullptr, nullptr) \
    X(CurrencyCostHarmonic, KindScaled | KindSingleValue, "CadenaCurrCostHarm", nullptr, nullptr) \
    X(CurrencyCostNeutral, KindScaled | KindSingleValue, "CadenaCurrCostNeut", nullptr, nullptr) \
    X(PAparente, KindScaled | KindPowerSeries, "CadenaApparentPower", nullptr, nullptr) \
    X(Dip, KindPlain, "CadenaDip", nullptr, nullptr) \
    X(Frecuencia, KindPlain, "CadenaFrequency", nullptr, nullptr) \
    X(MedidaHalfCycle, KindScaled, "CadenaHalfCycle", nullptr, "CadenaVA") \
    X(THD, KindPlain, "CadenaTHDV", nullptr, nullptr) \
    X(Interrupcion, KindPlain, "CadenaInterruption", nullptr, nullptr) \
    X(MedidaCrestFactor, KindPlain, "CadenaCrestFactor", nullptr, nullptr) \
    X(Pst, KindPlain, "CadenaPst", nullptr, nullptr) \
    X(Plt, KindPlain, "CadenaPlt", nullptr, nullptr) \
    X(Medida, KindScaled, "Cadena200msPeriod", nullptr, "CadenaVA") \
    X(Mains1, KindPlain, "CadenaMainsSignaling", " 1%", nullptr) \
    X(Mains1V3s, KindPlain, "CadenaMainsSignaling", " 1V3s", nullptr) \
    X(Swell, KindPlain, "CadenaSwell", nullptr, nullptr) \
    X(MedidaPeak, KindScaled, "CadenaPeak", nullptr, "CadenaVA") \
    X(VRT, KindPlain, "CadenaRapidVoltageChange", nullptr, nullptr) \
    X(Transitorio, KindPlain, "CadenaTransient", nullptr, nullptr) \
    X(UnbalanceVn, KindPlain, "CadenaUnbalance", " ", "CadenaVn") \
    X(PReactiva, KindScaled | KindPowerSeries, "CadenaReactivePower", nullptr, nullptr) \
    X(PActiva, KindScaled | KindPowerSeries, "CadenaActivePower", nullptr, nullptr) \
    X(SequenceVzero, KindPlain, "CadenaUnbalance", " ", "CadenaVzero") \
    X(SequenceVpos, KindPlain, "CadenaUnbalance", " ", "CadenaVpos") \
    X(SequenceVneg, KindPlain, "CadenaUnbalance", " ", "CadenaVneg") \
    X(CurrencyCostTotal, KindScaled | KindSingleValue, "CadenaCurrCostTot", nullptr, nullptr) \
    X(VAFullClassic, KindScaled | KindPowerSeries, "CadenaVAFullClassic", nullptr, nullptr) \
    X(EspectroFW, KindPlain, "CadenaPowerHarmPhase", nullptr, nullptr) \
    X(MedidaFund, KindScaled, "CadenaFundamental", nullptr, "CadenaVA") \
    X(DPotencia, KindPowerSeries, "CadenaDistortionPower", nullptr, nullptr) \
    X(THDW, KindPlain, "CadenaTHDW", nullptr, nullptr) \
    X(SinMedidas, KindPlain, "CadenaNoMeasurements", nullptr, nullptr) \
    X(Pst1min, KindPlain, "CadenaPst1min", nullptr, nullptr) \
    X(MedidaDC, KindPlain, "CadenaDC", nullptr, "CadenaVA") \
    X(Mains2, KindPlain, "CadenaMainsSignaling", " 2%", nullptr) \
    X(Mains2V3s, KindPlain, "CadenaMainsSignaling", " 2V3s", nullptr) \
    X(THD_GF, KindPlain, "CadenaTHD", nullptr, "CadenaVA") \
    X(THD_GR, KindPlain, "CadenaTHD", nullptr, "CadenaVA") \
    X(THD_SF, KindPlain, "CadenaTHD", nullptr, "CadenaVA") \
    X(UnbalanceAz, KindPlain, "CadenaUnbalance", " ", "CadenaAz") \
    X(UnbalanceVz, KindPlain, "CadenaUnbalance", " ", "CadenaVz") \
    X(EReactiva, KindScaled, "CadenaReactiveEnergy", nullptr, nullptr) \
    X(EActiva, KindScaled, "CadenaActiveEnergy", nullptr, nullptr) \
    X(UnbalanceAn, KindPlain, "CadenaUnbalance", " ", "CadenaAn") \
    X(SequenceApos, KindPlain, "CadenaUnbalance", " ", "CadenaApos") \
    X(SequenceAneg, KindPlain, "CadenaUnbalance", " ", "CadenaAneg") \
    X(THD_SR, KindPlain, "CadenaTHD", nullptr, "CadenaVA") \
    X(THDW_GF, KindPlain, "CadenaTHDW", nullptr, nullptr) \
    X(THDW_GR, KindPlain, "CadenaTHDW", nullptr, nullptr) \
    X(PF_Pos, KindPlain, "CadenaDPF", nullptr, nullptr) \
    X(VoltTol, KindScaled, "CadenaVTol", nullptr, nullptr) \
    X(VoltImbal, KindPlain, "CadenaVImb", nullptr, nullptr) \
    X(VoltMod, KindScaled, "CadenaVMod", nullptr, nullptr) \
    X(AmpImbal, KindPlain, "CadenaAImb", nullptr, nullptr) \
    X(FrecTol, KindPlain, "CadenaHzTol", nullptr, nullptr) \
    X(FrecTolPerc, KindPlain, "CadenaHzTolPerc", nullptr, nullptr) \
    X(FrecMod, KindPlain, "CadenaHzMod", nullptr, nullptr) \
    X(FrecModPerc, KindPlain, "CadenaHzModPerc", nullptr, nullptr) \
    X(VAFullIEEE, KindScaled | KindPowerSeries, "CadenaVAFullIEEE", nullptr, nullptr) \
    X(VAFundIEEE, KindScaled | KindPowerSeries, "CadenaVAFundIEEE", nullptr, nullptr) \
    X(VARFundIEEE, KindScaled | KindPowerSeries, "CadenaVARIEEE", nullptr, nullptr) \
    X(PF_IEEE, KindPowerSeries, "CadenaPF_IEEE", nullptr, nullptr) \
    X(DPF_IEEE, KindPowerSeries, "CadenaDPF_IEEE", nullptr, nullptr) \
    X(CosPhi_IEEE, KindPowerSeries, "CadenaCosPhiIEEE", nullptr, nullptr) \
    X(HarmDist_IEEE, KindPowerSeries, "CadenaHarmDistIEEE", nullptr, nullptr) \
    X(UnbPower_IEEE, KindPowerSeries, "CadenaUnbPowerIEEE", nullptr, nullptr) \
    X(EffFactor_IEEE, KindPowerSeries, "CadenaEffFactorIEEE", nullptr, nullptr) \
    X(Vin, KindPlain, "CadenaVIn", nullptr, nullptr) \
    X(Vout, KindPlain, "CadenaVOut", nullptr, nullptr) \
    X(Ain, KindPlain, "CadenaAIn", nullptr, nullptr) \
    X(Aout, KindPlain, "CadenaAOut", nullptr, nullptr) \
    X(Win, KindPowerSeries, "CadenaWIn", nullptr, nullptr) \
    X(Wout, KindPowerSeries, "CadenaWOut", nullptr, nullptr) \
    X(DVV, KindPlain, "CadenaDVV", nullptr, nullptr)
// clang-format on

// The row of a tag; an empty row for a tag without one.
const KindFacts& FactsOf(std::uint8_t tag);
