#pragma once
// What the logger's trend, harmonics and power records share: their walk through the records
// section with the half-second time stamps, their channels by phase layout, their frequency.
#include "decoders/InstrumentDecoder.h"
#include "decoders/LoggerImage.h"
#include "decoders/LoggerSettings.h"
#include "model/RecordArena.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

struct Frecuencia;

namespace decoders {

// Milliseconds of a record's time stamp by the parity of its place in the records section:
// with the 0.5 s interval two records share each second.
struct HalfSecondOffset {
    int even = 0;
    int odd = 0;
    int Of(std::uint32_t index) const { return index % 2 == 0 ? even : odd; }
};

// Which parity starts a second, read from the first two records (the section's cursor is not
// moved); when one of them was never received or bears an impossible time, from the
// first two neighbours that are whole and possible, so that a record left out changes no
// other record's half-second.
HalfSecondOffset MakeHalfSecondOffset(
    const LoggerSettings& settings, const LoggerRecordsSection& records);

// Channels of a mode's layout; each group's first mode is three-phase, the second split-phase,
// the third single-phase (`layout` 0, 1, 2).
struct LoggerChannels {
    std::size_t phases = 0;
    std::size_t storedCurrents = 0; // I1-I4, or I1, I2 and neutral, or I1 and neutral
    std::array<unsigned, 4> currentChannels {};
    std::size_t shownCurrents = 0; // delta wirings carry no neutral

    std::span<const unsigned> Voltages() const;
    std::span<const unsigned> Currents() const
    {
        return std::span(currentChannels).first(shownCurrents);
    }
};
LoggerChannels LoggerChannelsOf(int layout, int wiring);

// Calls each(cursor at the record's values, time stamp, index) for every whole record the
// image holds whose time stamp is possible; names those it leaves out for an impossible one. The
// index is the record's place, whatever was left out before it.
template<class Each>
LoggerRecordsLeftOut ForEachLoggerRecord(LoggerImage image, const LoggerDirectory& directory,
    const LoggerSettings& settings, const platform::RegionalFormats& formats, Each each)
{
    const std::uint32_t size = LoggerRecordSize(settings.applicationMode).value_or(0);
    LoggerRecordsSection section = LoggerRecords(image, directory, size);
    const HalfSecondOffset halfSecond = MakeHalfSecondOffset(settings, section);
    LoggerRecordsLeftOut leftOut { section.leftOut };
    std::optional<double> lastKept;
    for (std::uint32_t n = 0; n < section.count; ++n) {
        const std::string_view bytes = section.cursor.bytes(size);
        if (section.NeverReceived(bytes))
            continue; // the download names it
        logfile::BinaryCursor record(bytes.data(), size);
        record.skip(2);
        const auto time = LoggerDateTime(ReadLoggerTime(record), halfSecond.Of(n));
        if (!time) {
            AddUndated(leftOut.undated, n, lastKept, formats);
            continue;
        }
        lastKept = time;
        each(record, *time, n);
    }
    return leftOut;
}

// Average, minimum and maximum frequency counts in hundredths of a hertz.
TypedRecordPtr<Frecuencia> ReadLoggerFrequency(
    RecordArena& arena, logfile::BinaryCursor& cursor, double time);

} // namespace decoders
