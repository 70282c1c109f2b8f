#pragma once
// Records of generated logs shared by the benchmarks.
#include "model/Records.h"

#include <cstdint>

namespace bench {

// A six-channel trend record (three voltages, three currents) whose values follow `i`.
inline Medida* TrendRecord(double time, std::uint32_t i)
{
    auto* record = new Medida();
    record->time = time;
    record->channelMask = 0x77;
    record->sizeArrays(6);
    for (int c = 0; c < 6; ++c) {
        record->maxValues[c] = static_cast<float>(i + c);
        record->avgValues[c] = static_cast<float>(i);
        record->minValues[c] = static_cast<float>(i - c);
        record->statusFlags[c] = 0;
    }
    return record;
}

} // namespace bench
