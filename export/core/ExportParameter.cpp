#include "export/core/ExportParameter.h"

#include "model/Instrument.h"
#include "model/Records.h"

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
    bool analyserOnly = false; // Q57/Q58 log stores only
    bool evenForWaveform = false;
};

const Offer Catalogue[] = {
    { CBVoltage, {}, { Medida::KindTag } },
    { CBVoltagePhPh, { RMSVoltPhPh::KindTag } },
    { CBVoltagePhN, { RMSVoltPhN::KindTag } },
    { CBHalfCycleV, {}, { MedidaHalfCycle::KindTag } },
    { CBPeakV, {}, { MedidaPeak::KindTag } },
    { CBDCV, {}, { MedidaDC::KindTag } },
    { CBFundamentalV, {}, { MedidaFund::KindTag } },
    { CBCrestFactorV, {}, { MedidaCrestFactor::KindTag } },
    { CBVoltagePhi, {}, { MedidaPhi::KindTag } },
    { CBCurrent, {}, {}, { Medida::KindTag } },
    { CBHalfCycleA, {}, {}, { MedidaHalfCycle::KindTag } },
    { CBPeakA, {}, {}, { MedidaPeak::KindTag } },
    { CBDCA, {}, {}, { MedidaDC::KindTag } },
    { CBFundamentalA, {}, {}, { MedidaFund::KindTag } },
    { CBCrestFactorA, {}, {}, { MedidaCrestFactor::KindTag } },
    { CBCurrentPhi, {}, {}, { MedidaPhi::KindTag } },
    { CBFrequency, { Frecuencia::KindTag } },
    { CBFrequency10s, { Frecuencia10s::KindTag } },
    { CBUnbalVn, { UnbalanceVn::KindTag } },
    { CBUnbalVz, { UnbalanceVz::KindTag } },
    { CBUnbalAn, { UnbalanceAn::KindTag } },
    { CBUnbalAz, { UnbalanceAz::KindTag } },
    { CBUnbalVpos, { SequenceVpos::KindTag } },
    { CBUnbalVneg, { SequenceVneg::KindTag } },
    { CBUnbalVzero, { SequenceVzero::KindTag } },
    { CBUnbalApos, { SequenceApos::KindTag } },
    { CBUnbalAneg, { SequenceAneg::KindTag } },
    { CBUnbalAzero, { SequenceAzero::KindTag } },
    { CBActPower, { PActiva::KindTag } },
    { CBWFund, { WFund::KindTag }, {}, {}, WFundClassic::KindTag, WFundIEEE::KindTag },
    { CBReactPower, { PReactiva::KindTag }, {}, {}, VARFund::KindTag, VARFundIEEE::KindTag },
    { CBAppPower, { PAparente::KindTag }, {}, {}, VAFullClassic::KindTag, VAFullIEEE::KindTag },
    { CBVAFund, { VAPos::KindTag }, {}, {}, VAFundClassic::KindTag, VAFundIEEE::KindTag },
    { CBPF, { FactorPotencia::KindTag }, {}, {}, PF_Classic::KindTag, PF_IEEE::KindTag },
    { CBPFPos, { PF_Pos::KindTag } },
    { CBDPF, { DFactorPotencia::KindTag }, {}, {}, DPF_Classic::KindTag, DPF_IEEE::KindTag },
    { CBCosPhi, { CosenoPhi::KindTag }, {}, {}, CosPhi_Classic::KindTag, CosPhi_IEEE::KindTag },
    { CBDistPower, { DPotencia::KindTag } },
    { CBHarmPollution, { HarmPollution::KindTag } },
    { CBUnbalPower, { UnbalancePower::KindTag, UnbPower_IEEE::KindTag } },
    { CBEffFactor, { EfficiencyFactor::KindTag, EffFactor_IEEE::KindTag } },
    { CBHarmDistortion, { HarmDistortion::KindTag, HarmDist_IEEE::KindTag } },
    { CBActLoadUnbal, { ActLoadUnbalance::KindTag } },
    { CBActLoadUnbalAngle, { ActLoadUnbalancePhase::KindTag } },
    { CBReactLoadUnbal, { ReactLoadUnbalance::KindTag } },
    { CBReactLoadUnbalAngle, { ReactLoadUnbalancePhase::KindTag } },
    { CBIndLoadUnbal, { InducLoadUnbalance::KindTag } },
    { CBIndLoadUnbalAngle, { InducLoadUnbalancePhase::KindTag } },
    { CBCapLoadUnbal, { CapacLoadUnbalance::KindTag } },
    { CBCapLoadUnbalAngle, { CapacLoadUnbalancePhase::KindTag } },
    { CBTotLoadUnbal, { TotalLoadUnbalance::KindTag } },
    { CBTotLoadUnbalAngle, { TotalLoadUnbalancePhase::KindTag } },
    { CBActEnergy, { EActiva::KindTag } },
    { CBReactEnergy, { EReactiva::KindTag } },
    { CBAppEnergy, { EAparente::KindTag } },
    { CBWhForward, { EForward::KindTag } },
    { CBWhReverse, { EReverse::KindTag } },
    { CBLossAct, { LossActive::KindTag } },
    { CBLossReact, { LossReactive::KindTag } },
    { CBLossUnbal, { LossUnbalance::KindTag } },
    { CBLossHarm, { LossHarmonic::KindTag } },
    { CBLossNeutral, { LossNeutral::KindTag } },
    { CBLossTotal, { LossTotal::KindTag } },
    { CBActualCostAct, { ActualCostActive::KindTag } },
    { CBActualCostReact, { ActualCostReactive::KindTag } },
    { CBActualCostUnbal, { ActualCostUnbalance::KindTag } },
    { CBActualCostHarm, { ActualCostHarmonic::KindTag } },
    { CBActualCostNeutral, { ActualCostNeutral::KindTag } },
    { CBActualCostTotal, { ActualCostTotal::KindTag } },
    { CBEnergyLossAct, { EnergyLossActive::KindTag } },
    { CBEnergyLossReact, { EnergyLossReactive::KindTag } },
    { CBEnergyLossUnbal, { EnergyLossUnbalance::KindTag } },
    { CBEnergyLossHarm, { EnergyLossHarmonic::KindTag } },
    { CBEnergyLossNeutral, { EnergyLossNeutral::KindTag } },
    { CBEnergyLossTotal, { EnergyLossTotal::KindTag } },
    { CBCurrencyActCost, { CurrencyCostActive::KindTag } },
    { CBCurrencyReactCost, { CurrencyCostReactive::KindTag } },
    { CBCurrencyUnbalCost, { CurrencyCostUnbalance::KindTag } },
    { CBCurrencyHarmCost, { CurrencyCostHarmonic::KindTag } },
    { CBCurrencyNeutralCost, { CurrencyCostNeutral::KindTag } },
    { CBCurrencyTotalCost, { CurrencyCostTotal::KindTag } },
    { CBTHDV, {},
        { THD::KindTag, THD_GF::KindTag, THD_GR::KindTag, THD_SF::KindTag, THD_SR::KindTag } },
    { CBVoltsHarmDonar, { VHarm::KindTag } },
    { CBVoltsHarmPhaseAngle, { VHarm::KindTag }, {}, {}, -1, -1, true },
    { CBVoltsInterharm, { InterVHarm::KindTag }, {}, {}, -1, -1, false, true },
    { CBTHDA, {}, {},
        { THD::KindTag, THD_GF::KindTag, THD_GR::KindTag, THD_SF::KindTag, THD_SR::KindTag } },
    { CBKFactorA, { KFactorA::KindTag } },
    { CBAmpsHarmDonar, { AHarm::KindTag } },
    { CBAmpsHarmPhaseAngle, { AHarm::KindTag }, {}, {}, -1, -1, true },
    { CBAmpsInterharm, { InterAHarm::KindTag }, {}, {}, -1, -1, false, true },
    { CBTHDW, { THDW::KindTag, THDW_GF::KindTag, THDW_GR::KindTag } },
    { CBKFactorW, { KFactorW::KindTag } },
    { CBPowerHarmDonar, { WHarm::KindTag } },
    { CBPowerHarmPhaseAngle, { WHarm::KindTag }, {}, {}, -1, -1, true },
    { CBPst, { Pst::KindTag } },
    { CBPlt, { Plt::KindTag } },
    { CBPst1min, { Pst1min::KindTag } },
    { CBPInst, { PInst::KindTag } },
    { CBDVV, { DVV::KindTag } },
    { CBMains1V3s, { Mains1V3s::KindTag } },
    { CBMains2V3s, { Mains2V3s::KindTag } },
    { CBMains1, { Mains1::KindTag } },
    { CBMains2, { Mains2::KindTag } },
    { CBVoltTol, { VoltTol::KindTag } },
    { CBVoltImbal, { VoltImbal::KindTag } },
    { CBVoltMod, { VoltMod::KindTag } },
    { CBAmpImbal, { AmpImbal::KindTag } },
    { CBHzTol, { FrecTol::KindTag } },
    { CBHzTolPerc, { FrecTolPerc::KindTag } },
    { CBHzMod, { FrecMod::KindTag } },
    { CBHzModPerc, { FrecModPerc::KindTag } },
    { CBVin, { Vin::KindTag } },
    { CBVout, { Vout::KindTag } },
    { CBAin, { Ain::KindTag } },
    { CBAout, { Aout::KindTag } },
    { CBWin, { Win::KindTag } },
    { CBWout, { Wout::KindTag } },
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
        if (o.analyserOnly && InstrumentFromCode(log.instrument) != Instrument::AnalyserLogStore)
            continue;
        bool held = anyCounted(log.count, o.all) || anyCounted(log.voltage, o.volts) ||
            anyCounted(log.current, o.amps);
        // Cos phi also counts the classic displacement factor in the classic case.
        if (classic && o.classic >= 0)
            held = held || log.count[std::size_t(o.classic)] != 0 ||
                (o.param == CBCosPhi && log.count[DPF_Classic::KindTag] != 0);
        if (ieee && o.ieee >= 0)
            held = held || log.count[std::size_t(o.ieee)] != 0;
        if (held)
            offered.push_back(o.param);
    }
    return offered;
}

} // namespace exportcore
