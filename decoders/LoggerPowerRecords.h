#pragma once
// The 6280 logger's power and energy records (application modes 11, 12, 13): measurement,
// frequency, powers, power factors, THD and energies, with system totals where the wiring
// has them.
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
LoggerRecordsLeftOut DecodePowerRecords(LoggerImage image, qz::vector& records,
    const LoggerDirectory& directory, const LoggerSettings& settings, const LoggerScales& scales,
    Instrument instrumentType, const platform::RegionalFormats& formats = {});

// Watt- or var-hours of an energy counter; not a number gives 0.
double LoggerEnergy(std::int64_t counter, double powerScale);

} // namespace decoders
