#include "decoders/LoggerRecords.h"

#include "model/UnbalanceVn.h"

namespace decoders {

namespace {

constexpr std::array<unsigned, 3> kVoltageChannels { 0, 1, 2 };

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

std::span<const unsigned> LoggerChannels::Voltages() const
{
    return std::span(kVoltageChannels).first(phases);
}

LoggerChannels LoggerChannelsOf(int layout, int wiring)
{
    switch (layout) {
    case 0:
        return { 3, 4, { 4, 5, 6, 7 }, wiring == 1 || wiring == 4 ? 3u : 4u };
    case 1:
        return { 2, 3, { 4, 5, 7 }, 3 };
    default:
        return { 1, 2, { 4, 7 }, 2 };
    }
}

TypedRecordPtr<Frecuencia> ReadLoggerFrequency(
    RecordArena& arena, logfile::BinaryCursor& cursor, double time)
{
    auto frequency = arena.New<Frecuencia>();
    frequency->time = time;
    frequency->avgValue = static_cast<float>(cursor.read<std::uint16_t>() * 0.01);
    frequency->minValue = static_cast<float>(cursor.read<std::uint16_t>() * 0.01);
    frequency->maxValue = static_cast<float>(cursor.read<std::uint16_t>() * 0.01);
    return frequency;
}

} // namespace decoders
