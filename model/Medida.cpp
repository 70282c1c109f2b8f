/*
 * Builds and reshapes a record whose values are packed by slot. The constructor turns instrument
 * and wiring into a channel mask and count, then sizes the arrays from that count. Later,
 * holdSlots only grows a record, while keepChannels drops channels and closes the gaps they leave.
 */
#include "model/Medida.h"

#include "model/ChannelMask.h"
#include "model/ChannelSets.h"
#include "model/RecordChannels.h"

#include <algorithm>
#include <bit>

namespace {

// Each count equals the set bits of its mask: 0xB3 has bits 0, 1, 4, 5 and 7, hence 5.
std::optional<ChannelSet> loggerSet(unsigned wiring)
{
    switch (wiring) {
    case 0:
        return ChannelSet { 0xF7, 7 };
    case 1:
    case 4:
        return ChannelSet { 0x77, 6 };
    case 2:
        return ChannelSet { 0x91, 3 };
    case 3:
        return ChannelSet { 0xB3, 5 };
    default:
        return std::nullopt;
    }
}

// Only the analysers consult the two flags; the recorder and the clamp meter ignore the wiring
// too.
std::optional<ChannelSet> measurementSet(
    Instrument instrument, unsigned wiring, bool voltages, bool currents)
{
    switch (instrument) {
    case Instrument::Recorder6250:
        return ChannelSet { 0x09, 2 };
    case Instrument::ClampMeter582:
        return ChannelSet { 0x11, 2 };
    case Instrument::AnalyserLogStore:
    case Instrument::AnalyserQ56:
        return AnalyserChannelSet(wiring, voltages, currents);
    case Instrument::Logger6280:
        return loggerSet(wiring);
    default:
        return std::nullopt;
    }
}

} // namespace

Medida::Medida(Instrument instrument, unsigned wiring, bool voltages, bool currents)
{
    kindTag = KindTag;
    ApplyChannelSet(*this, measurementSet(instrument, wiring, voltages, currents));
    sizeArrays(channelCount);
    for (std::size_t i = 0; i < 8; ++i) {
        maxValues[i] = avgValues[i] = minValues[i] = 0;
        statusFlags[i] = 0;
    }
}

Medida::Medida(const Medida& other)
    : Base(other), channelCount(other.channelCount), maxValues(other.maxValues),
      avgValues(other.avgValues), minValues(other.minValues)
{
}

Medida& Medida::operator=(const Medida& other)
{
    // Without this test, assigning a record to itself would clear its status words.
    if (this != &other) {
        Base::operator=(other);
        channelCount = other.channelCount;
        maxValues = other.maxValues;
        avgValues = other.avgValues;
        minValues = other.minValues;
        statusFlags = {};
    }
    return *this;
}

void Medida::sizeValueSets(std::int32_t count)
{
    const auto n = static_cast<std::uint32_t>(count);
    maxValues.resize(n);
    avgValues.resize(n);
    minValues.resize(n);
}

void Medida::sizeArrays(std::int32_t count)
{
    sizeValueSets(count);
    statusFlags.resize(static_cast<std::uint32_t>(count));
}

void Medida::keepChannels(std::uint8_t mask)
{
    const auto kept = std::uint8_t(channelMask & mask);
    if (kept == channelMask)
        return;
    const int packed = std::popcount(channelMask);
    // With one value set, or fewer values than mask bits, nothing is moved and only the mask
    // changes.
    if (packed > 1 && std::uint32_t(packed) <= avgValues.size()) {
        std::uint32_t to = 0;
        for (unsigned c = 0; c < 8; ++c) {
            if (!TestChannelBit(c, kept))
                continue;
            // Mask 0x91 cut to 0x90 moves channel 4 from slot 1 to 0 and channel 7 from slot 2 to
            // 1. Going upwards, no value is overwritten before it is read.
            const auto from = std::uint32_t(ChannelSlot(int(c), channelMask));
            for (auto* values : { &maxValues, &avgValues, &minValues })
                (*values)[to] = (*values)[from];
            ++to;
        }
    }
    // Set last, because the loop finds the source slots with the old mask.
    channelMask = kept;
}

void Medida::holdSlots(std::int32_t count)
{
    // A negative count becomes 0 and changes nothing; 10 becomes 8.
    const auto n = static_cast<std::uint32_t>(std::clamp<std::int32_t>(count, 0, 8));
    channelCount = std::max(channelCount, static_cast<std::int32_t>(n));
    for (auto* values : { &maxValues, &avgValues, &minValues })
        if (values->size() < n)
            values->resize(n);
    if (statusFlags.size() < n)
        statusFlags.resize(n);
}
