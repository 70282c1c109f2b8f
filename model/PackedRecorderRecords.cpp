/*
 * Unpacks six-byte recorder entries into measurement records. Bytes 1 to 5 often hold three 12-bit
 * fields, which the small helpers extract before a scale from the configuration or the entry
 * itself is applied. The decoders fill a record passed in by the caller, and several add to what
 * is already there: channel bits, harmonic orders and transient samples build up over successive
 * entries. Where a decoder returns a bool, false means the entry could not be fully used.
 */
#include "model/PackedRecorderRecords.h"

#include "model/ChannelMask.h"
#include "model/ChannelNames.h"
#include "model/DateTime.h"

#include <algorithm>
#include <optional>

namespace {

// The three fields split bytes 1 to 5 by nibbles: 12 34 56 78 9A gives 0x234, 0x567 and 0x89A. The
// high nibble of byte 1 is left for other uses.
int firstField(PackedRecord p)
{
    return (p[1] & 0x0F) << 8 | p[2];
}
int middleField(PackedRecord p)
{
    return p[3] << 4 | p[4] >> 4;
}
int lastField(PackedRecord p)
{
    return (p[4] & 0x0F) << 8 | p[5];
}

int signed12(int field)
{
    // Bit 11 is the sign: 0x7FF stays 2047, 0x800 becomes -2048 and 0xFFF becomes -1.
    return field & 0x800 ? field - 0x1000 : field;
}

// The slot of a channel among the recorder's voltage and current inputs of the wiring.
std::optional<unsigned> halfCycleSlot(unsigned channel, const Configuration& configuration)
{
    if (configuration.instrumentType == Instrument::Recorder6250)
        return channel;
    switch (configuration.Topol) {
    case 0:
    case 7:
    case 9:
        return channel;
    case 2:
        // Closes the gap left by unused inputs: channels 0, 3 and 4 go to slots 0, 1 and 2, and
        // the rest share slot 3.
        return channel == 0 ? 0u : (channel == 3 || channel == 4) ? channel - 2 : 3u;
    case 3:
        return channel <= 1 ? channel : (channel >= 3 && channel <= 5) ? channel - 1 : 5u;
    case 5:
        return channel == 0 ? 0u : 1u;
    case 1:
    case 4:
    case 6:
    case 8:
        return channel <= 2 ? channel : (channel >= 4 && channel <= 6) ? channel - 1 : 0u;
    default:
        // A negative wiring has no slot, which makes DecodeHalfCycle return false.
        return configuration.Topol < 0 ? std::nullopt : std::optional<unsigned>(0u);
    }
}

// Harmonic magnitude code: 0.09765625 per step up to 100, 0.48828125 per step above.
float harmonicMagnitude(std::uint8_t code)
{
    // Both branches meet at code 100, since 100 * 25 and 20 * 125 are equal, giving 9.765625; code
    // 101 gives about 10.25.
    return code <= 100 ? code * 25.0f / 256.0f : (code - 80) * 125.0f / 256.0f;
}

// A 14-bit sample in the upper bits of a 16-bit two's-complement word.
int sampleWord(int fourteenBits)
{
    // Shifting by 2 moves the sign to bit 15, so results are multiples of 4: 0x3FFF becomes -4.
    // The scale has to allow for that factor.
    const int word = (fourteenBits << 2) & 0xFFFF;
    return word > 0x7FFF ? word - 0x10000 : word;
}

} // namespace

double RecorderVoltageScale(const Configuration& configuration)
{
    // Converts before dividing to keep the fraction; ST must not be zero.
    return static_cast<double>(configuration.PT) * 125.0 / static_cast<double>(configuration.ST);
}

bool DecodeHalfCycle(MedidaHalfCycle& record, PackedRecord packed, unsigned channel,
    const Configuration& configuration)
{
    const auto slot = halfCycleSlot(channel, configuration);
    // Checked before anything is written, so a rejected entry leaves the record unchanged.
    if (!slot || *slot >= record.maxValues.capacity())
        return false;
    // The mask uses the channel number and the arrays use the slot; the two can differ, as with
    // wiring 2, where input 3 is stored in slot 1.
    SetChannelBit(record.channelMask,
        unsigned(ChannelOfInput(configuration.instrumentType, int(channel))), true);
    double scale = 0;
    if (channel <= 3) {
        scale = RecorderVoltageScale(configuration);
        if (configuration.instrumentType == Instrument::RecorderT ||
            configuration.instrumentType == Instrument::RecorderS)
            scale *= 2;
    }
    record.maxValues[*slot] = static_cast<float>(scale * firstField(packed));
    record.avgValues[*slot] = static_cast<float>(scale * middleField(packed));
    record.minValues[*slot] = static_cast<float>(scale * lastField(packed));
    return true;
}

void DecodeFrequency(UnbalanceVn& record, PackedRecord packed)
{
    double offset = 0;
    double divisor = 1.0;
    // The high nibble selects the nominal frequency, and the fields are signed deviations from it:
    // 108 counts at 50 Hz give 50.1.
    switch (packed[1] >> 4) {
    case 0:
        offset = 50.0;
        divisor = 1080.0;
        break;
    case 1:
        offset = 60.0;
        divisor = 900.3516;
        break;
    default:
        break;
    }
    record.maxValue = static_cast<float>(signed12(firstField(packed)) / divisor + offset);
    record.avgValue = static_cast<float>(signed12(middleField(packed)) / divisor + offset);
    record.minValue = static_cast<float>(signed12(lastField(packed)) / divisor + offset);
    // An average above the maximum cannot be right, so the midpoint of maximum and minimum takes
    // its place.
    if (record.maxValue < record.avgValue)
        record.avgValue = (record.maxValue + record.minValue) / 2;
}

double NominalFrequency(PackedRecord packed)
{
    if (packed[1] < 16)
        return 50.0;
    // 0.0 tells the caller that the nibble names neither 50 nor 60 Hz.
    return packed[1] >> 4 == 1 ? 60.0 : 0.0;
}

void DecodeRelativeChange(DVV& record, PackedRecord packed)
{
    record.maxValues[0] = static_cast<float>(signed12(firstField(packed)) / 100.0);
    record.avgValues[0] = static_cast<float>(signed12(middleField(packed)) / 100.0);
    record.minValues[0] = static_cast<float>(signed12(lastField(packed)) / 100.0);
    // Clears the other three of the four slots that DVV declares.
    for (std::size_t i = 1; i <= 3; ++i)
        record.maxValues[i] = record.avgValues[i] = record.minValues[i] = 0;
    if (record.maxValues[0] < record.avgValues[0])
        record.avgValues[0] = (record.maxValues[0] + record.minValues[0]) / 2;
}

bool DecodeHarmonics(VHarm& record, PackedRecord packed, int channel)
{
    // With -1 the entry names its own channel in the top three bits of byte 0.
    if (channel == -1)
        channel = packed[0] >> 5;
    if (channel < 0 || channel >= static_cast<int>(record.orders.size()))
        return false;
    SetChannelBit(record.channelMask, static_cast<unsigned>(channel), true);
    // The low bit selects even or odd orders and the rest a block of 8: byte 2 starts at order 11
    // and covers 11, 13, 15 and 17, while byte 3 starts at 10.
    const int first = (packed[1] >> 1) * 8 + (packed[1] & 1 ? 2 : 3);
    // Still a success: the channel bit is set although no order is stored.
    if (first >= VHarm::OrderCount)
        return true;
    auto& orders = record.orders[static_cast<std::size_t>(channel)];
    orders.resize(VHarm::OrderCount);
    for (int k = 0; k < 4; ++k) {
        const int order = first + 2 * k;
        if (order >= VHarm::OrderCount)
            break;
        auto& value = orders[static_cast<std::size_t>(order)];
        value.maximum = {};
        value.minimum = {};
        value.average = { harmonicMagnitude(packed[2 + static_cast<std::size_t>(k)]), 0 };
    }
    return true;
}

void DecodeDipOrSwell(Dip& record, PackedRecord packed, std::uint8_t channel,
    const Configuration& configuration, double base)
{
    record.channel = channel;
    const int minute = (packed[1] & 0x03) * 16 + (packed[2] >> 4);
    const int second = packed[1] >> 2;
    double hourBase = base;
    DateTimeParts parts = DecodeDateTime(base);
    // The entry holds minute and second but no hour. A minute below that of the base means the
    // next hour: base 10:58 with minute 3 gives 11:03.
    if (minute < parts.minute) {
        hourBase = base + 1.0 / 24;
        parts = DecodeDateTime(hourBase);
    }
    const double date = EncodeDateTime({ parts.year, parts.month, parts.day }).value_or(0);
    // Summed rather than encoded: the minute and second fields reach 63 and then roll over
    // instead of failing.
    const double seconds = parts.hour * 3600.0 + minute * 60.0 + second;
    record.time = date + seconds / 86400.0 + parts.millisecond / MillisecondsPerDay;
    const double scale = channel < 4 ? RecorderVoltageScale(configuration) : 0.0;
    record.extremeValue = static_cast<float>(((packed[2] & 0x0F) << 8 | packed[3]) * scale);
    // One count is a quarter of a mains cycle, in days.
    const double daysPerCount = configuration.FNom == 60 ? 4.8225308641e-8 : 5.787037037e-8;
    // The count is big-endian: bytes 1 and 4 make 260 quarter cycles, or 1.3 seconds at 50 Hz. Any
    // FNom other than 60 is taken as 50.
    record.duration = (packed[4] * 256 + packed[5]) * daysPerCount;
}

std::optional<double> DecodePackedTime(PackedRecord packed, bool withHundredths)
{
    DateTimeParts parts;
    const int year = packed[1] >> 1;
    parts.year = year == 99 ? 1999 : 2000 + year;
    parts.month = (packed[1] & 1) * 8 + (packed[2] >> 5);
    parts.day = packed[2] & 0x1F;
    parts.hour = packed[3] >> 3;
    // Fields run across byte borders: bytes 3 and 4 of 0x6D and 0xAF, with the top bit of byte 5
    // clear, read as 13:45:30.
    parts.minute = (packed[3] & 0x07) * 8 + (packed[4] >> 5);
    parts.second = (packed[4] & 0x1F) * 2 + (packed[5] >> 7);
    // Seven bits can reach 127 hundredths, so the result is capped to stay within the second.
    parts.millisecond = withHundredths ? std::min((packed[5] & 0x7F) * 10, 999) : 0;
    return EncodeDateTime(parts);
}

bool DecodeInterruption(Interrupcion& record, PackedRecord packed, double& start)
{
    record.time = start;
    record.channel = packed[0] >> 5;
    // The start is used up even if the end time proves invalid; in that case time and channel are
    // set but duration is not.
    start = 0;
    const auto endTime = DecodePackedTime(packed, true);
    if (!endTime)
        return false;
    record.duration = *endTime - record.time;
    return true;
}

void AddTransientSamples(
    Transitorio& record, PackedRecord packed, int channel, double voltageScale, double currentScale)
{
    if (channel < 0 || channel >= static_cast<int>(record.samples.size()))
        return;
    // Three 14-bit samples fill 42 bits: the top two bits of byte 0 and all of bytes 1 to 5.
    const int samples[3] = {
        sampleWord((packed[0] >> 6) << 12 | packed[1] << 4 | packed[2] >> 4),
        sampleWord((packed[2] & 0x0F) << 10 | packed[3] << 2 | packed[4] >> 6),
        sampleWord((packed[4] & 0x3F) << 8 | packed[5]),
    };
    const double scale = channel <= 3 ? voltageScale : currentScale;
    auto& target = record.samples[static_cast<std::size_t>(channel)];
    for (int sample : samples) {
        // sampleCount is one position for the whole record, not one per channel, so it must be
        // reset before another channel's trace can begin at index 0. Samples past the limit are
        // dropped.
        if (record.sampleCount >= Transitorio::MaxSamples)
            return;
        target[record.sampleCount++] = static_cast<float>(sample * scale);
    }
}
