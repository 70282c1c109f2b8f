#include "stats/core/StatsValueRule.h"

#include "model/ChannelMask.h"
#include "model/RecordKinds.h"

#include <array>
#include <cmath>
#include <utility>

namespace stats {

namespace {

struct RuleRow {
    std::uint8_t kind;
    ValueRule rule;
};

// clang-format off
constexpr RuleRow kRules[] = {
    // ChannelValue
    { RMSVoltPhN::KindTag, ValueRule::ChannelValue },
    { RMSVoltPhPh::KindTag, ValueRule::ChannelValue },
    { RMSCurrent::KindTag, ValueRule::ChannelValue },
    { MedidaPhi::KindTag, ValueRule::ChannelValue },
    { WFund::KindTag, ValueRule::ChannelValue },
    { WFundClassic::KindTag, ValueRule::ChannelValue },
    { WFundIEEE::KindTag, ValueRule::ChannelValue },
    { VAPos::KindTag, ValueRule::ChannelValue },
    { VAFundClassic::KindTag, ValueRule::ChannelValue },
    { HarmDistortion::KindTag, ValueRule::ChannelValue },
    { VARFund::KindTag, ValueRule::ChannelValue },
    { PF_Classic::KindTag, ValueRule::ChannelValue },
    { DPF_Classic::KindTag, ValueRule::ChannelValue },
    { CosPhi_Classic::KindTag, ValueRule::ChannelValue },
    { EfficiencyFactor::KindTag, ValueRule::ChannelValue },
    { HarmPollution::KindTag, ValueRule::ChannelValue },
    { ActLoadUnbalance::KindTag, ValueRule::ChannelValue },
    { ActLoadUnbalancePhase::KindTag, ValueRule::ChannelValue },
    { ReactLoadUnbalance::KindTag, ValueRule::ChannelValue },
    { ReactLoadUnbalancePhase::KindTag, ValueRule::ChannelValue },
    { InducLoadUnbalance::KindTag, ValueRule::ChannelValue },
    { InducLoadUnbalancePhase::KindTag, ValueRule::ChannelValue },
    { CapacLoadUnbalance::KindTag, ValueRule::ChannelValue },
    { CapacLoadUnbalancePhase::KindTag, ValueRule::ChannelValue },
    { TotalLoadUnbalance::KindTag, ValueRule::ChannelValue },
    { TotalLoadUnbalancePhase::KindTag, ValueRule::ChannelValue },
    { EForward::KindTag, ValueRule::ChannelValue },
    { EReverse::KindTag, ValueRule::ChannelValue },
    { LossActive::KindTag, ValueRule::ChannelValue },
    { LossReactive::KindTag, ValueRule::ChannelValue },
    { LossUnbalance::KindTag, ValueRule::ChannelValue },
    { LossHarmonic::KindTag, ValueRule::ChannelValue },
    { LossNeutral::KindTag, ValueRule::ChannelValue },
    { LossTotal::KindTag, ValueRule::ChannelValue },
    { ActualCostActive::KindTag, ValueRule::ChannelValue },
    { ActualCostReactive::KindTag, ValueRule::ChannelValue },
    { ActualCostUnbalance::KindTag, ValueRule::ChannelValue },
    { ActualCostHarmonic::KindTag, ValueRule::ChannelValue },
    { ActualCostNeutral::KindTag, ValueRule::ChannelValue },
    { ActualCostTotal::KindTag, ValueRule::ChannelValue },
    { EnergyLossActive::KindTag, ValueRule::ChannelValue },
    { EnergyLossReactive::KindTag, ValueRule::ChannelValue },
    { EnergyLossUnbalance::KindTag, ValueRule::ChannelValue },
    { EnergyLossHarmonic::KindTag, ValueRule::ChannelValue },
    { FactorPotencia::KindTag, ValueRule::ChannelValue },
    { DFactorPotencia::KindTag, ValueRule::ChannelValue },
    { CosenoPhi::KindTag, ValueRule::ChannelValue },
    { KFactorA::KindTag, ValueRule::ChannelValue },
    { KFactorW::KindTag, ValueRule::ChannelValue },
    { EnergyLossNeutral::KindTag, ValueRule::ChannelValue },
    { EnergyLossTotal::KindTag, ValueRule::ChannelValue },
    { CurrencyCostActive::KindTag, ValueRule::ChannelValue },
    { CurrencyCostReactive::KindTag, ValueRule::ChannelValue },
    { CurrencyCostUnbalance::KindTag, ValueRule::ChannelValue },
    { CurrencyCostHarmonic::KindTag, ValueRule::ChannelValue },
    { CurrencyCostNeutral::KindTag, ValueRule::ChannelValue },
    { PAparente::KindTag, ValueRule::ChannelValue },
    { THD::KindTag, ValueRule::ChannelValue },
    { MedidaCrestFactor::KindTag, ValueRule::ChannelValue },
    { Medida::KindTag, ValueRule::ChannelValue },
    { Mains1::KindTag, ValueRule::ChannelValue },
    { Mains1V3s::KindTag, ValueRule::ChannelValue },
    { MedidaPeak::KindTag, ValueRule::ChannelValue },
    { PReactiva::KindTag, ValueRule::ChannelValue },
    { PActiva::KindTag, ValueRule::ChannelValue },
    { CurrencyCostTotal::KindTag, ValueRule::ChannelValue },
    { VAFullClassic::KindTag, ValueRule::ChannelValue },
    { MedidaFund::KindTag, ValueRule::ChannelValue },
    { DPotencia::KindTag, ValueRule::ChannelValue },
    { THDW::KindTag, ValueRule::ChannelValue },
    { MedidaDC::KindTag, ValueRule::ChannelValue },
    { Mains2::KindTag, ValueRule::ChannelValue },
    { Mains2V3s::KindTag, ValueRule::ChannelValue },
    { THD_GF::KindTag, ValueRule::ChannelValue },
    { THD_GR::KindTag, ValueRule::ChannelValue },
    { THD_SF::KindTag, ValueRule::ChannelValue },
    { THD_SR::KindTag, ValueRule::ChannelValue },
    { THDW_GF::KindTag, ValueRule::ChannelValue },
    { THDW_GR::KindTag, ValueRule::ChannelValue },
    { PF_Pos::KindTag, ValueRule::ChannelValue },
    { VoltTol::KindTag, ValueRule::ChannelValue },
    { VoltMod::KindTag, ValueRule::ChannelValue },
    { VAFullIEEE::KindTag, ValueRule::ChannelValue },
    { VAFundIEEE::KindTag, ValueRule::ChannelValue },
    { VARFundIEEE::KindTag, ValueRule::ChannelValue },
    { PF_IEEE::KindTag, ValueRule::ChannelValue },
    { DPF_IEEE::KindTag, ValueRule::ChannelValue },
    { CosPhi_IEEE::KindTag, ValueRule::ChannelValue },
    { HarmDist_IEEE::KindTag, ValueRule::ChannelValue },
    { EffFactor_IEEE::KindTag, ValueRule::ChannelValue },
    { Vout::KindTag, ValueRule::ChannelValue },
    { DVV::KindTag, ValueRule::ChannelValue },
    // HalfCycleValue
    { MedidaHalfCycle::KindTag, ValueRule::HalfCycleValue },
    // OutSideCurrent
    { Aout::KindTag, ValueRule::OutSideCurrent },
    // InputSide
    { Vin::KindTag, ValueRule::InputSide },
    { Ain::KindTag, ValueRule::InputSide },
    { Win::KindTag, ValueRule::InputSide },
    { Wout::KindTag, ValueRule::InputSide },
    // SingleValue
    { Frecuencia10s::KindTag, ValueRule::SingleValue },
    { UnbalancePower::KindTag, ValueRule::SingleValue },
    { SequenceAzero::KindTag, ValueRule::SingleValue },
    { Frecuencia::KindTag, ValueRule::SingleValue },
    { UnbalanceVn::KindTag, ValueRule::SingleValue },
    { SequenceVzero::KindTag, ValueRule::SingleValue },
    { SequenceVpos::KindTag, ValueRule::SingleValue },
    { SequenceVneg::KindTag, ValueRule::SingleValue },
    { UnbalanceAz::KindTag, ValueRule::SingleValue },
    { UnbalanceVz::KindTag, ValueRule::SingleValue },
    { UnbalanceAn::KindTag, ValueRule::SingleValue },
    { SequenceApos::KindTag, ValueRule::SingleValue },
    { SequenceAneg::KindTag, ValueRule::SingleValue },
    { VoltImbal::KindTag, ValueRule::SingleValue },
    { AmpImbal::KindTag, ValueRule::SingleValue },
    { FrecTol::KindTag, ValueRule::SingleValue },
    { FrecTolPerc::KindTag, ValueRule::SingleValue },
    { FrecMod::KindTag, ValueRule::SingleValue },
    { FrecModPerc::KindTag, ValueRule::SingleValue },
    { UnbPower_IEEE::KindTag, ValueRule::SingleValue },
    // FlickerValue
    { PInst::KindTag, ValueRule::FlickerValue },
    { Pst::KindTag, ValueRule::FlickerValue },
    { Plt::KindTag, ValueRule::FlickerValue },
    { Pst1min::KindTag, ValueRule::FlickerValue },
    // EnergyValue
    { EAparente::KindTag, ValueRule::EnergyValue },
    { EReactiva::KindTag, ValueRule::EnergyValue },
    { EActiva::KindTag, ValueRule::EnergyValue },
    // VoltageHarmonic
    { VHarm::KindTag, ValueRule::VoltageHarmonic },
    { WHarm::KindTag, ValueRule::VoltageHarmonic },
    // CurrentHarmonic
    { AHarm::KindTag, ValueRule::CurrentHarmonic },};
// clang-format on

constexpr std::array<ValueRule, 256> buildRuleTable()
{
    std::array<ValueRule, 256> table {};
    for (const RuleRow& row : kRules)
        table[row.kind] = row.rule;
    return table;
}

constexpr std::array<ValueRule, 256> kRuleByKind = buildRuleTable();

std::optional<double> finite(float v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    return double(v);
}

template<class Set> std::optional<double> element(const Set& set, int index)
{
    if (index < 0 || std::uint32_t(index) >= set.size())
        return std::nullopt;
    return finite(set[std::size_t(index)]);
}

const bounded_array<float, 8>* chosenSet(const Medida& m, int series)
{
    switch (series) {
    case 0:
        return &m.minValues;
    case 1:
        return &m.avgValues;
    case 2:
        return &m.maxValues;
    default:
        return nullptr;
    }
}

bool hasChannel(const Base& record, int channel)
{
    return channel >= 0 && TestChannelBit(unsigned(channel), record.channelMask) != 0;
}

std::optional<double> setElement(const Medida& m, int series, int index)
{
    const auto* set = chosenSet(m, series);
    return set ? element(*set, index) : std::nullopt;
}

std::optional<double> harmonic(const VHarm& h, int block, int series, int order)
{
    if (block < 0 || block >= int(h.orders.size()))
        return std::nullopt;
    const auto& orders = h.orders[std::size_t(block)];
    if (order < 0 || std::uint32_t(order) >= orders.size())
        return std::nullopt;
    const ArmMaxMedMin& a = orders[std::size_t(order)];
    switch (series) {
    case 0:
        return finite(a.minimum.magnitude);
    case 1:
        return finite(a.average.magnitude);
    case 2:
        return finite(a.maximum.magnitude);
    default:
        return std::nullopt;
    }
}

} // namespace

ValueRule valueRuleOf(std::uint8_t kind)
{
    return kRuleByKind[kind];
}

std::optional<double> statisticValue(const Base& record, const ValueQuery& q)
{
    const int slot = q.slot;
    const auto& mask = record.channelMask;
    switch (valueRuleOf(q.kind)) {
    case ValueRule::None:
        return std::nullopt;
    case ValueRule::HalfCycleValue:
        if (q.instrumentType != Instrument::Recorder6250 &&
            q.instrumentType != Instrument::AnalyserLogStore &&
            q.instrumentType != Instrument::AnalyserQ56)
            return std::nullopt;
        [[fallthrough]];
    case ValueRule::ChannelValue:
        if (!hasChannel(record, slot))
            return std::nullopt;
        return setElement(static_cast<const Medida&>(record), q.series, ChannelSlot(slot, mask));
    case ValueRule::OutSideCurrent:
        if (!hasChannel(record, slot))
            return std::nullopt;
        return setElement(
            static_cast<const Medida&>(record), q.series, ChannelSlot(slot, mask) - 3);
    case ValueRule::InputSide:
        return setElement(static_cast<const Medida&>(record), q.series, 0);
    case ValueRule::SingleValue: {
        const auto& u = static_cast<const UnbalanceVn&>(record);
        switch (q.series) {
        case 0:
            return finite(u.minValue);
        case 1:
            return finite(u.avgValue);
        case 2:
            return finite(u.maxValue);
        default:
            return std::nullopt;
        }
    }
    case ValueRule::FlickerValue:
        if (!hasChannel(record, slot))
            return std::nullopt;
        return element(static_cast<const Pst&>(record).values, ChannelSlot(slot, mask));
    case ValueRule::EnergyValue: {
        if (!hasChannel(record, slot))
            return std::nullopt;
        const auto& m = static_cast<const Medida&>(record);
        const bool averaged =
            q.instrumentType == Instrument::AnalyserLogStore && (q.appMode == 15 || q.appMode == 0);
        if (q.series == 1 && averaged)
            return element(m.avgValues, ChannelSlot(slot, mask));
        if (q.series == 2)
            return element(m.maxValues, ChannelSlot(slot, mask));
        return std::nullopt;
    }
    case ValueRule::VoltageHarmonic:
        if (!hasChannel(record, slot))
            return std::nullopt;
        return harmonic(static_cast<const VHarm&>(record), slot, q.series, q.order);
    case ValueRule::CurrentHarmonic:
        if (slot < 4 || !hasChannel(record, slot - 4))
            return std::nullopt;
        return harmonic(static_cast<const VHarm&>(record), slot - 4, q.series, q.order);
    }
    return std::nullopt;
}

} // namespace stats
