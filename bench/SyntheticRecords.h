#pragma once
// Records of generated logs shared by the benchmarks.
#include "model/LogDocument.h"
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

// LUMARIX_BENCH_TRANSIENTS when it holds a positive count, 100,000 otherwise.
inline std::uint32_t TransientCount()
{
    std::uint32_t n = 0;
    if (const char* text = std::getenv("LUMARIX_BENCH_TRANSIENTS"))
        std::from_chars(text, text + std::strlen(text), n);
    return n > 0 ? n : 100'000u;
}

// A short transient on the three voltage channels, 64 samples each, that follow `i`.
inline Transitorio* ShortTransient(double time, std::uint32_t i)
{
    constexpr std::uint32_t kSamples = 64;
    auto* t = new Transitorio();
    t->time = time;
    t->channelMask = 0x07;
    t->sampleCount = kSamples;
    for (std::size_t c = 0; c < 3; ++c) {
        t->samples[c].resize(kSamples);
        for (std::uint32_t k = 0; k < kSamples; ++k)
            t->samples[c][k] = float((k * 37 + i + c * 11) % 2000) - 1000.0f;
    }
    return t;
}

// A logger log of RecordCount() trend records a second with `transients` short transients
// spread evenly among them.
inline void FillTransientLog(LogDocument& log, std::uint32_t transients)
{
    constexpr double kSecond = 1.0 / 86400;
    log.Config.instrumentType = Instrument::Logger6280;
    log.Config.Topol = 1;
    log.Config.interval = kSecond;
    const std::uint32_t records = RecordCount();
    std::uint32_t added = 0;
    for (std::uint32_t i = 0; i < records; ++i) {
        const double time = 45000 + i * kSecond;
        log.Records.Add(RecordPtr(TrendRecord(time, i)));
        for (; std::uint64_t(added) * records < std::uint64_t(i + 1) * transients; ++added)
            log.Records.Add(RecordPtr(ShortTransient(time + kSecond / 2, added)));
    }
}

} // namespace bench
