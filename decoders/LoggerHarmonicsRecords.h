#pragma once
// The 6280 logger's harmonics records (application modes 7, 8, 9): each becomes a measurement,
// a frequency, a current K-factor, a THD and the voltage and current harmonic records.
#include "decoders/LoggerImage.h"
#include "decoders/LoggerSettings.h"
#include "model/Instrument.h"

namespace qz {
class vector;
}

namespace decoders {

// Refuses the image (LoggerImageError) when the records reach past its end.
void DecodeHarmonicsRecords(LoggerImage image, qz::vector& records,
    const LoggerDirectory& directory, const LoggerSettings& settings, const LoggerScales& scales,
    Instrument instrumentType);

} // namespace decoders
