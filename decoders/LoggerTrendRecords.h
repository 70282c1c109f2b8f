#pragma once
// The 6280 logger's volts, amps and hertz records (application modes 0, 1, 2): each becomes a
// measurement and a frequency record.
#include "decoders/LoggerImage.h"
#include "decoders/LoggerSettings.h"

namespace qz {
class vector;
}
struct Medida;

namespace decoders {

// Milliseconds of a record's time stamp by the parity of its index: with the 0.5 s interval
// two records share each second.
struct HalfSecondOffset {
    int even = 0;
    int odd = 0;
    int Of(std::uint32_t index) const { return index % 2 == 0 ? even : odd; }
};

// Reads the first two records' times from `records` (a section cursor) without moving it.
HalfSecondOffset MakeHalfSecondOffset(
    const LoggerSettings& settings, logfile::BinaryCursor records, std::uint32_t recordCount);

// Average, minimum and maximum counts (three arrays of `stored` counts, one after the other)
// into a measurement, the first of each array to `channels`. Every channel's bit is set first
// so the count matches the mask even where the mode does not suit the wiring.
void ReadValueSets(logfile::BinaryCursor& cursor, std::span<const unsigned> channels,
    std::size_t stored, double scale, Medida& record);

// Refuses the image (LoggerImageError) when the records reach past its end.
void DecodeTrendRecords(LoggerImage image, qz::vector& records, const LoggerDirectory& directory,
    const LoggerSettings& settings, const LoggerScales& scales, char instrumentType);

} // namespace decoders
