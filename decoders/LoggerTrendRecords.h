#pragma once
// The 6280 logger's volts, amps and hertz records (application modes 0, 1, 2): each becomes a
// measurement and a frequency record.
#include "decoders/LoggerImage.h"
#include "decoders/LoggerSettings.h"
#include "model/Instrument.h"
#include "platform/core/RegionalFormats.h"

namespace qz {
class vector;
}

namespace decoders {

// Reads the records that lie whole inside the image and stamped with a possible time; returns
// how many the directory lists past its end and which had an impossible time.
LoggerRecordsLeftOut DecodeTrendRecords(LoggerImage image, qz::vector& records,
    const LoggerDirectory& directory, const LoggerSettings& settings, const LoggerScales& scales,
    Instrument instrumentType, const platform::RegionalFormats& formats = {});

} // namespace decoders
