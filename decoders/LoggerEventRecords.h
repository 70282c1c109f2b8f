#pragma once
// The 6280 logger's event records (application modes 3, 4, 5): transitions of each phase into
// and out of dips, swells and interruptions, paired into events, with RMS profiles from the
// curve pieces.
#include "decoders/InstrumentDecoder.h"
#include "decoders/LoggerImage.h"
#include "decoders/LoggerSettings.h"
#include "platform/core/RegionalFormats.h"

namespace qz {
class vector;
}

namespace decoders {

inline constexpr std::uint16_t CurveMarker = 0xFFF0;
inline constexpr std::uint16_t OverRangeCount = 32000;

// Milliseconds after the record's second: 200-ms blocks and mains cycles, within 0-999.
int EventMilliseconds(std::uint16_t blocks, std::int16_t cycles, std::int16_t frequencyCode);

double ProfileSampleValue(std::uint16_t count, double scale, double overRange);

// Reads the records that lie whole inside the image and stamped with a possible time; returns
// how many the directory lists past its end and which had an impossible time. A profile window
// outside the image makes no profile. A curve piece the download never received (its bytes in
// `lost`, in order) leaves its second in the profile without a sample (NaN), and the events
// whose profile has such a gap are named.
LoggerRecordsLeftOut DecodeEventRecords(LoggerImage image, qz::vector& records,
    const LoggerDirectory& directory, const LoggerSettings& settings, const LoggerScales& scales,
    const platform::RegionalFormats& formats = {}, std::span<const ImageGap> lost = {});

} // namespace decoders
