#include "export/core/ExportKinds.h"

#include "model/Records.h"

#include <array>

namespace exportcore {

namespace {

struct KindRow {
    std::uint8_t tag;
    ExportKind kind;
};

constexpr ExportKind one(Param p, int pm = -1)
{
    return { p, ParamCount, std::int8_t(pm) };
}
constexpr ExportKind two(Param v, Param a)
{
    return { v, a };
}
constexpr ExportKind unmarked(Param p)
{
    return { p, ParamCount, -1, true };
}

// clang-format off
const KindRow Rows[] = {
    { RMSVoltPhN::KindTag, one(CBVoltagePhN) },
    { RMSVoltPhPh::KindTag, one(CBVoltagePhPh) },
    { RMSCurrent::KindTag, one(CBCurrent) },
    { MedidaPhi::KindTag, two(CBVoltagePhi, CBCurrentPhi) },
    { Frecuencia10s::KindTag, one(CBFrequency10s) },
    { WFund::KindTag, one(CBWFund) },
    { WFundClassic::KindTag, one(CBWFund, 1) },
    { WFundIEEE::KindTag, one(CBWFund, 2) },
    { VAPos::KindTag, one(CBVAFund) },
    { VAFundClassic::KindTag, one(CBVAFund, 1) },
    { HarmDistortion::KindTag, one(CBHarmDistortion) },
    { UnbalancePower::KindTag, one(CBUnbalPower) },
    { VARFund::KindTag, one(CBReactPower, 1) },
    { PF_Classic::KindTag, one(CBPF, 1) },
    { DPF_Classic::KindTag, one(CBDPF, 1) },
    { CosPhi_Classic::KindTag, one(CBCosPhi, 1) },
    { EfficiencyFactor::KindTag, unmarked(CBEffFactor) },
    { HarmPollution::KindTag, unmarked(CBHarmPollution) },
    { ActLoadUnbalance::KindTag, one(CBActLoadUnbal) },
    { ActLoadUnbalancePhase::KindTag, one(CBActLoadUnbalAngle) },
    { ReactLoadUnbalance::KindTag, one(CBReactLoadUnbal) },
    { ReactLoadUnbalancePhase::KindTag, one(CBReactLoadUnbalAngle) },
    { InducLoadUnbalance::KindTag, one(CBIndLoadUnbal) },
    { InducLoadUnbalancePhase::KindTag, one(CBIndLoadUnbalAngle) },
    { CapacLoadUnbalance::KindTag, one(CBCapLoadUnbal) },
    { CapacLoadUnbalancePhase::KindTag, one(CBCapLoadUnbalAngle) },
    { TotalLoadUnbalance::KindTag, one(CBTotLoadUnbal) },
    { TotalLoadUnbalancePhase::KindTag, one(CBTotLoadUnbalAngle) },
    { EForward::KindTag, one(CBWhForward) },
    { EReverse::KindTag, one(CBWhReverse) },
    { LossActive::KindTag, one(CBLossAct) },
    { LossReactive::KindTag, one(CBLossReact) },
    { LossUnbalance::KindTag, one(CBLossUnbal) },
    { LossHarmonic::KindTag, one(CBLossHarm) },
    { LossNeutral::KindTag, one(CBLossNeutral) },
    { LossTotal::KindTag, one(CBLossTotal) },
    { ActualCostActive::KindTag, one(CBActualCostAct) },
    { ActualCostReactive::KindTag, one(CBActualCostReact) },
    { ActualCostUnbalance::KindTag, one(CBActualCostUnbal) },
    { ActualCostHarmonic::KindTag, one(CBActualCostHarm) },
    { ActualCostNeutral::KindTag, one(CBActualCostNeutral) },
    { ActualCostTotal::KindTag, one(CBActualCostTotal) },
    { EnergyLossActive::KindTag, one(CBEnergyLossAct) },
    { EnergyLossReactive::KindTag, one(CBEnergyLossReact) },
    { EnergyLossUnbalance::KindTag, one(CBEnergyLossUnbal) },
    { EnergyLossHarmonic::KindTag, one(CBEnergyLossHarm) },
    { EnergyLossNeutral::KindTag, one(CBEnergyLossNeutral) },
    { EnergyLossTotal::KindTag, one(CBEnergyLossTotal) },
    { CurrencyCostActive::KindTag, one(CBCurrencyActCost) },
    { CurrencyCostReactive::KindTag, one(CBCurrencyReactCost) },
    { CurrencyCostUnbalance::KindTag, one(CBCurrencyUnbalCost) },
    { CurrencyCostHarmonic::KindTag, one(CBCurrencyHarmCost) },
    { CurrencyCostNeutral::KindTag, one(CBCurrencyNeutralCost) },
    { CurrencyCostTotal::KindTag, one(CBCurrencyTotalCost) },
    { FactorPotencia::KindTag, one(CBPF) },
    { DFactorPotencia::KindTag, one(CBDPF) },
    { CosenoPhi::KindTag, one(CBCosPhi) },
    { KFactorA::KindTag, one(CBKFactorA) },
    { PInst::KindTag, unmarked(CBPInst) },
    { KFactorW::KindTag, one(CBKFactorW) },
    { EAparente::KindTag, one(CBAppEnergy) },
    { SequenceAzero::KindTag, one(CBUnbalAzero) },
    { PAparente::KindTag, one(CBAppPower) },
    { Frecuencia::KindTag, one(CBFrequency) },
    { MedidaHalfCycle::KindTag, two(CBHalfCycleV, CBHalfCycleA) },
    { THD::KindTag, two(CBTHDV, CBTHDA) },
    { MedidaCrestFactor::KindTag, two(CBCrestFactorV, CBCrestFactorA) },
    { Pst::KindTag, unmarked(CBPst) },
    { Plt::KindTag, unmarked(CBPlt) },
    { Medida::KindTag, two(CBVoltage, CBCurrent) },
    { Mains1::KindTag, one(CBMains1) },
    { Mains1V3s::KindTag, one(CBMains1V3s) },
    { MedidaPeak::KindTag, two(CBPeakV, CBPeakA) },
    { UnbalanceVn::KindTag, one(CBUnbalVn) },
    { PReactiva::KindTag, one(CBReactPower) },
    { PActiva::KindTag, one(CBActPower) },
    { SequenceVzero::KindTag, one(CBUnbalVzero) },
    { SequenceVpos::KindTag, one(CBUnbalVpos) },
    { SequenceVneg::KindTag, one(CBUnbalVneg) },
    { VHarm::KindTag, { CBVoltsHarmDonar, CBVoltsHarmPhaseAngle, -1, true } },
    { AHarm::KindTag, { CBAmpsHarmDonar, CBAmpsHarmPhaseAngle, -1, true } },
    { WHarm::KindTag, { CBPowerHarmDonar, CBPowerHarmPhaseAngle, -1, true } },
    { VAFullClassic::KindTag, one(CBAppPower, 1) },
    { EspectroFW::KindTag, { ParamCount, CBPowerHarmPhaseAngle, -1, true } },
    { MedidaFund::KindTag, two(CBFundamentalV, CBFundamentalA) },
    { DPotencia::KindTag, one(CBDistPower) },
    { InterVHarm::KindTag, unmarked(CBVoltsInterharm) },
    { InterAHarm::KindTag, unmarked(CBAmpsInterharm) },
    { THDW::KindTag, one(CBTHDW) },
    { Pst1min::KindTag, unmarked(CBPst1min) },
    { MedidaDC::KindTag, two(CBDCV, CBDCA) },
    { Mains2::KindTag, one(CBMains2) },
    { Mains2V3s::KindTag, one(CBMains2V3s) },
    { THD_GF::KindTag, two(CBTHDV, CBTHDA) },
    { THD_GR::KindTag, two(CBTHDV, CBTHDA) },
    { THD_SF::KindTag, two(CBTHDV, CBTHDA) },
    { UnbalanceAz::KindTag, one(CBUnbalAz) },
    { UnbalanceVz::KindTag, one(CBUnbalVz) },
    { EReactiva::KindTag, one(CBReactEnergy) },
    { EActiva::KindTag, one(CBActEnergy) },
    { UnbalanceAn::KindTag, one(CBUnbalAn) },
    { SequenceApos::KindTag, one(CBUnbalApos) },
    { SequenceAneg::KindTag, one(CBUnbalAneg) },
    { THD_SR::KindTag, two(CBTHDV, CBTHDA) },
    { THDW_GF::KindTag, one(CBTHDW) },
    { THDW_GR::KindTag, one(CBTHDW) },
    { PF_Pos::KindTag, one(CBPFPos) },
    { VoltTol::KindTag, one(CBVoltTol) },
    { VoltImbal::KindTag, one(CBVoltImbal) },
    { VoltMod::KindTag, one(CBVoltMod) },
    { AmpImbal::KindTag, one(CBAmpImbal) },
    { FrecTol::KindTag, one(CBHzTol) },
    { FrecTolPerc::KindTag, one(CBHzTolPerc) },
    { FrecMod::KindTag, one(CBHzMod) },
    { FrecModPerc::KindTag, one(CBHzModPerc) },
    { VAFullIEEE::KindTag, one(CBAppPower, 2) },
    { VAFundIEEE::KindTag, one(CBVAFund, 2) },
    { VARFundIEEE::KindTag, one(CBReactPower, 2) },
    { PF_IEEE::KindTag, one(CBPF, 2) },
    { DPF_IEEE::KindTag, one(CBDPF, 2) },
    { CosPhi_IEEE::KindTag, one(CBCosPhi, 2) },
    { HarmDist_IEEE::KindTag, one(CBHarmDistortion) },
    { UnbPower_IEEE::KindTag, one(CBUnbalPower) },
    { EffFactor_IEEE::KindTag, unmarked(CBEffFactor) },
    { Vin::KindTag, one(CBVin) },
    { Vout::KindTag, one(CBVout) },
    { Ain::KindTag, one(CBAin) },
    { Aout::KindTag, one(CBAout) },
    { Win::KindTag, one(CBWin) },
    { Wout::KindTag, one(CBWout) },
    { DVV::KindTag, unmarked(CBDVV) },
};
// clang-format on

const std::array<ExportKind, 256>& Table()
{
    static const std::array<ExportKind, 256> table = [] {
        std::array<ExportKind, 256> t {};
        for (const KindRow& row : Rows)
            t[row.tag] = row.kind;
        return t;
    }();
    return table;
}

} // namespace

const ExportKind& ExportKindOf(std::uint8_t tag)
{
    return Table()[tag];
}

bool IsExportEventKind(std::uint8_t tag)
{
    return tag == Dip::KindTag || tag == Swell::KindTag || tag == Interrupcion::KindTag ||
        tag == VRT::KindTag || tag == Transitorio::KindTag || tag == SinMedidas::KindTag;
}

} // namespace exportcore
