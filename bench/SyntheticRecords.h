#pragma once
// Records of generated logs shared by the benchmarks.
#include "model/Records.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace bench {

// The records of a generated log: LUMARIX_BENCH_RECORDS when it holds a positive count, a
// million otherwise; read once.
inline std::uint32_t RecordCount()
{
    static const std::uint32_t count = [] {
        std::uint32_t n = 0;
        if (const char* text = std::getenv("LUMARIX_BENCH_RECORDS"))
            std::from_chars(text, text + std::strlen(text), n);
        return n > 0 ? n : 1'000'000u;
    }();
    return count;
}

// A six-channel trend record (three voltages, three currents) whose values follow `i`.
inline Medida* TrendRecord(double time, std::uint32_t i)
{
    auto* record = new Medida();
    record->time = time;
    record->channelMask = 0x77;
    record->sizeArrays(6);
    for (int c = 0; c < 6; ++c) {
        // In floating point: the counter is unsigned, and i - c would wrap below zero.
        const float value = static_cast<float>(i);
        record->maxValues[c] = value + static_cast<float>(c);
        record->avgValues[c] = value;
        record->minValues[c] = value - static_cast<float>(c);
        record->statusFlags[c] = 0;
    }
    return record;
}

} // namespace bench
