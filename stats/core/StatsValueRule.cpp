/*
 * Turns one record and a query into at most one number. The rule from the kind's row selects a
 * case, the case works out a place in the record, and a shared reader takes the minimum, average
 * or maximum there. A refusal at any step comes back as an empty optional, and nothing is kept
 * between calls.
 */
#include "stats/core/StatsValueRule.h"

#include "model/ChannelMask.h"
#include "model/ChannelNames.h"
#include "model/KindFacts.h"
#include "model/RecordKinds.h"
#include "model/RecordValues.h"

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

bool hasChannel(const Base& record, int channel)
{
    // The sign test has to come first: unsigned(-1) would ask for a huge bit number.
    return channel >= 0 && TestChannelBit(unsigned(channel), record.channelMask) != 0;
}

// Minimum, average or maximum (series 0, 1, 2) at a place.
std::optional<double> seriesAt(const Base& record, int series, ValuePlace at)
{
    const auto v = ValuesAt(record, at);
    if (!v)
        return std::nullopt;
    switch (series) {
    case 0:
        return finite(v->min);
    case 1:
        return finite(v->avg);
    case 2:
        return finite(v->max);
    // A query with no series chosen (-1) ends here.
    default:
        return std::nullopt;
    }
}

// A harmonic order of block 0-3 of a harmonics record.
std::optional<double> harmonic(const Base& record, int block, int series, int order)
{
    // Voltage harmonics pass the channel's bit as the block, so a bit above 3 is refused here.
    if (block < 0 || block > 3)
        return std::nullopt;
    return seriesAt(record, series, { -1, block, order });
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
    // The record's bit of the chosen channel: the instrument's input that stands for it.
    const int bit = InputOfChannel(q.instrumentType, slot, mask);
    switch (valueRuleOf(q.kind)) {
    case ValueRule::None:
        return std::nullopt;
    // Three instruments go on to the ChannelValue reading; the others give no value.
    case ValueRule::HalfCycleValue:
        if (q.instrumentType != Instrument::Recorder6250 &&
            q.instrumentType != Instrument::AnalyserLogStore &&
            q.instrumentType != Instrument::AnalyserQ56)
            return std::nullopt;
        [[fallthrough]];
    case ValueRule::ChannelValue:
        if (bit < 0)
            return std::nullopt;
        return seriesAt(record, q.series, { ChannelSlot(bit, mask), bit });
    case ValueRule::OutSideCurrent:
        // Tests the slot's own bit, not the one InputOfChannel found.
        if (!hasChannel(record, slot))
            return std::nullopt;
        return seriesAt(record, q.series, { ChannelSlot(slot, mask) - 3, slot });
    case ValueRule::InputSide:
        return seriesAt(record, q.series, { 0 });
    case ValueRule::SingleValue:
        return seriesAt(record, q.series, {});
    case ValueRule::FlickerValue: {
        if (bit < 0)
            return std::nullopt;
        const auto v = ValuesAt(record, { ChannelSlot(bit, mask), bit });
        // The series plays no part, so even -1 yields a value.
        return v ? finite(v->value) : std::nullopt;
    }
    case ValueRule::EnergyValue: {
        if (bit < 0)
            return std::nullopt;
        const bool averaged =
            q.instrumentType == Instrument::AnalyserLogStore && (q.appMode == 15 || q.appMode == 0);
        // The maximum is open to every instrument, the average only to AnalyserLogStore in mode 15
        // or 0, the minimum to none.
        if ((q.series == 1 && averaged) || q.series == 2)
            return seriesAt(record, q.series, { ChannelSlot(bit, mask), bit });
        return std::nullopt;
    }
    case ValueRule::VoltageHarmonic:
        if (bit < 0)
            return std::nullopt;
        return harmonic(record, bit, q.series, q.order);
    case ValueRule::CurrentHarmonic:
        // Slots 4-7 map to blocks 0-3: slot 6 needs mask bit 2 and reads block 2.
        if (slot < 4 || !hasChannel(record, slot - 4))
            return std::nullopt;
        return harmonic(record, slot - 4, q.series, q.order);
    }
    return std::nullopt;
}

} // namespace stats
