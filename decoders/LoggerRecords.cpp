/*
 * Supplies what the decoders of the logger's records have in common: the channels a layout stores
 * and shows, the milliseconds that half-second stamps lack, and the frequency counts.
 * ForEachLoggerRecord works out the offset before its walk and applies it by record index, while
 * the channel layout and the frequency reader serve the code that takes each record's values.
 */
#include "decoders/LoggerRecords.h"

#include "model/UnbalanceVn.h"

#include <optional>

namespace decoders {

namespace {

constexpr std::array<unsigned, 3> kVoltageChannels { 0, 1, 2 };

} // namespace

HalfSecondOffset MakeHalfSecondOffset(
    const LoggerSettings& settings, const LoggerRecordsSection& records)
{
    HalfSecondOffset offset;
    const auto size = LoggerRecordSize(settings.applicationMode);
    if (settings.intervalCode != 100 || records.count < 2 || !size || *size < 10)
        return offset;
    logfile::BinaryCursor cursor = records.cursor;
    std::optional<LoggerTime> previous;
    for (std::uint32_t n = 0; n < records.count; ++n) {
        const std::string_view bytes = cursor.bytes(*size);
        std::optional<LoggerTime> time;
        if (!records.NeverReceived(bytes)) {
            logfile::BinaryCursor stamp(bytes.data() + 2, kLoggerTimeBytes);
            time = ReadLoggerTime(stamp);
            if (!LoggerDateTime(*time, 0))
                time.reset();
        }
        // Records 0 and 1 both stamped 10:00:00 make n = 1 the half, so odd = 500; stamped
        // 10:00:00 and 10:00:01 they make record 0 the half, so even = 500.
        if (previous && time) {
            // Of two records in one second the second is the half; of two in neighbouring
            // seconds the first.
            const std::uint32_t half = previous->SameTimeOfDay(*time) ? n : n - 1;
            (half % 2 == 0 ? offset.even : offset.odd) = 500;
            return offset;
        }
        // An unusable record empties this, so only direct neighbours are ever compared.
        previous = time;
    }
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
    // A count of 5998 is 59.98 Hz.
    frequency->avgValue = static_cast<float>(cursor.read<std::uint16_t>() * 0.01);
    frequency->minValue = static_cast<float>(cursor.read<std::uint16_t>() * 0.01);
    frequency->maxValue = static_cast<float>(cursor.read<std::uint16_t>() * 0.01);
    return frequency;
}

} // namespace decoders
