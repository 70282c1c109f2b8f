/*
 * Places average, minimum and maximum values in a measurement's per-channel arrays, whose slots
 * follow from its channel mask. Each write therefore sets the channel's bit and sizes the arrays
 * before it asks for the slot.
 */
#include "decoders/LoggerValueSets.h"

#include "model/ChannelMask.h"
#include "model/Medida.h"

#include <bit>

namespace decoders {

void AddChannel(Medida& record, unsigned channel)
{
    SetChannelBit(record.channelMask, channel, true);
    const int count = std::popcount(record.channelMask);
    // Arrays are resized only when the mask gained a channel, so repeated calls are harmless.
    if (count != record.channelCount) {
        record.channelCount = count;
        record.sizeArrays(count);
    }
}

void WriteChannelValues(Medida& record, unsigned channel, double avg, double min, double max)
{
    AddChannel(record, channel);
    const auto slot =
        static_cast<std::size_t>(ChannelSlot(static_cast<int>(channel), record.channelMask));
    record.avgValues[slot] = static_cast<float>(avg);
    record.minValues[slot] = static_cast<float>(min);
    record.maxValues[slot] = static_cast<float>(max);
}

void WriteValueSets(
    Medida& record, std::span<const unsigned> channels, const CountSets& sets, double scale)
{
    for (unsigned channel : channels)
        AddChannel(record, channel);
    // Counts go by position, not channel number: with channels 4, 5, 7 the third count lands in
    // channel 7's slot.
    for (std::size_t i = 0; i < channels.size(); ++i)
        WriteChannelValues(
            record, channels[i], sets[0][i] * scale, sets[1][i] * scale, sets[2][i] * scale);
}

} // namespace decoders
