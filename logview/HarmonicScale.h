#pragma once
// Voltage and current harmonics of an analyser log rewritten from one scale into another: per
// cent of the fundamental, per cent of the RMS value, or absolute RMS.
#include "model/RecordList.h"

namespace harmonics {

enum Scale : int { PercentOfFundamental = 0, PercentOfRms = 1, Rms = 2 };

// Converts every VHarm and AHarm record of the list, in one pass in list order, from scale
// `from` into scale `to`, with the nearest fundamental and RMS records before each as
// references. A value whose reference is missing, zero or not finite stays as it is, so no
// infinity or undefined value is stored. appMode 1 converts orders 2 to 25 only. Returns the
// number of records changed; nothing changes when from equals to or either is no scale.
int ConvertHarmonicScale(qz::vector& records, int from, int to, int appMode);

} // namespace harmonics
