#include "stats/core/StatsValueRule.h"

#include "model/ChannelMask.h"
#include "model/KindFacts.h"
#include "model/RecordKinds.h"

#include <array>
#include <cmath>
#include <utility>

namespace stats {

namespace {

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
    return FactsOf(kind).statsValue;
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
