#pragma once
// The 6280 logger's harmonics records (application modes 7, 8, 9): each becomes a measurement,
// a frequency, a current K-factor, a THD and the voltage and current harmonic records.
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
LoggerRecordsLeftOut DecodeHarmonicsRecords(LoggerImage image, qz::vector& records,
    const LoggerDirectory& directory, const LoggerSettings& settings, const LoggerScales& scales,
    Instrument instrumentType, const platform::RegionalFormats& formats = {});

} // namespace decoders
