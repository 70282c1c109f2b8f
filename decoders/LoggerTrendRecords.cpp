#include "decoders/LoggerTrendRecords.h"

#include "model/ChannelMask.h"
#include "model/Medida.h"
#include "model/RecordList.h"
#include "model/UnbalanceVn.h"

#include <array>
#include <bit>
#include <memory>

namespace decoders {

namespace {

constexpr std::array<unsigned, 3> kVoltageChannels { 0, 1, 2 };

struct TrendLayout {
    std::size_t phases;
    std::array<unsigned, 4> currents;
    std::size_t currentCount;
};

TrendLayout LayoutOf(int mode, int wiring)
{
    switch (mode) {
    case 0:
        // Delta wirings carry no neutral current.
        return { 3, { 4, 5, 6, 7 }, wiring == 1 || wiring == 4 ? 3u : 4u };
    case 1:
        return { 2, { 4, 5, 7 }, 3 };
    default:
        return { 1, { 4, 7 }, 2 };
    }
}

std::size_t StoredCurrents(int mode)
{
    return mode == 0 ? 4 : mode == 1 ? 3 : 2;
}

} // namespace

HalfSecondOffset MakeHalfSecondOffset(
    const LoggerSettings& settings, logfile::BinaryCursor records, std::uint32_t recordCount)
{
    HalfSecondOffset offset;
    const auto size = LoggerRecordSize(settings.applicationMode);
    if (settings.intervalCode != 100 || recordCount < 2 || !size || *size < 10)
        return offset;
    records.skip(2);
    const LoggerTime first = ReadLoggerTime(records);
    records.skip(*size - 10 + 2);
    const LoggerTime second = ReadLoggerTime(records);
    if (first.SameTimeOfDay(second))
        offset.odd = 500;
    else
        offset.even = 500;
    return offset;
}

void ReadValueSets(logfile::BinaryCursor& cursor, std::span<const unsigned> channels,
    std::size_t stored, double scale, Medida& record)
{
    for (unsigned channel : channels)
        SetChannelBit(record.channelMask, channel, true);
    const int count = std::popcount(record.channelMask);
    if (count != record.channelCount) {
        record.channelCount = count;
        record.sizeArrays(count);
    }
    for (auto* values : { &record.avgValues, &record.minValues, &record.maxValues }) {
        for (std::size_t i = 0; i < stored; ++i) {
            const std::uint16_t count = cursor.read<std::uint16_t>();
            if (i >= channels.size())
                continue;
            const int slot = ChannelSlot(static_cast<int>(channels[i]), record.channelMask);
            (*values)[static_cast<std::size_t>(slot)] = static_cast<float>(count * scale);
        }
    }
}

void DecodeTrendRecords(LoggerImage image, qz::vector& records, const LoggerDirectory& directory,
    const LoggerSettings& settings, const LoggerScales& scales, char instrumentType)
{
    const int mode = settings.applicationMode;
    const std::uint32_t size = *LoggerRecordSize(mode);
    logfile::BinaryCursor cursor =
        LoggerSection(image, directory.recordsOffset, directory.recordCount, size, "records");
    const HalfSecondOffset halfSecond =
        MakeHalfSecondOffset(settings, cursor, directory.recordCount);
    const TrendLayout layout = LayoutOf(mode, settings.wiring);
    const auto voltages = std::span(kVoltageChannels).first(layout.phases);
    const auto currents = std::span(layout.currents).first(layout.currentCount);

    for (std::uint32_t n = 0; n < directory.recordCount; ++n) {
        logfile::BinaryCursor record(cursor.bytes(size).data(), size);
        record.skip(2);
        const double time = LoggerDateTime(ReadLoggerTime(record), halfSecond.Of(n), "records");

        auto medida = std::make_unique<Medida>(instrumentType, settings.wiring, true, true);
        medida->time = time;
        ReadValueSets(record, voltages, layout.phases, scales.voltage, *medida);
        // A delta recording stores I4 too; it is read past, not shown.
        ReadValueSets(record, currents, StoredCurrents(mode), scales.current, *medida);

        auto frequency = std::make_unique<Frecuencia>();
        frequency->time = time;
        frequency->avgValue = static_cast<float>(record.read<std::uint16_t>() * 0.01);
        frequency->minValue = static_cast<float>(record.read<std::uint16_t>() * 0.01);
        frequency->maxValue = static_cast<float>(record.read<std::uint16_t>() * 0.01);
        records.Add(medida.release());
        records.Add(frequency.release());
    }
}

} // namespace decoders
