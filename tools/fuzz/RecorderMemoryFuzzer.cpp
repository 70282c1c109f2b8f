// Decodes arbitrary bytes as a KS6250 recorder memory image: any image must decode or give
// nothing, never read past it or hit undefined behaviour, whole or with pieces lost in it.
#include "decoders/RecorderMemoryDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Recording intervals in seconds: among them every way older firmware dates its sets (by the
// value, by alternating periods of 5 and 10 minutes, by 10 minutes, by one second).
constexpr int Intervals[] = { 60, 1, 10, 600, 900, 1200, 1800, 4500 };

void Decode(const std::uint8_t* data, std::size_t size,
    std::span<const decoders::ImageGap> gaps)
{
    const std::uint8_t first = size > 0 ? data[0] : 0;
    Configuration config;
    config.instrumentType = Instrument::Recorder6250;
    config.firmware = first & 1 ? "1.25" : "2.10";
    config.interval = Intervals[first >> 2 & 7] / 86400.0;
    config.secondInterval = first & 2 ? 10.0 / 1440 : 0;
    config.PT = 1;
    config.ST = 1000;
    qz::vector records;
    texts::NumberRuns undated;
    std::vector<RecorderGapLoss> losses;
    const bool any =
        DecodeRecorderMemory(config, records, { data, size }, 0.25, &undated, gaps, &losses);
    if (any != (records.Count() > 0) || losses.size() != gaps.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Decode(data, size, {});
    // Pieces lost where the last bytes say: up to three, in order, as a transfer leaves them.
    std::vector<decoders::ImageGap> gaps;
    std::size_t at = 0;
    for (std::size_t i = 0; i < 3 && size >= 8 + 3 * i && size > 0; ++i) {
        const std::uint8_t* g = data + size - 3 * (i + 1);
        at += (std::size_t { g[0] } << 8 | g[1]) % (size + 1);
        const std::size_t end = std::min(size, at + std::size_t { g[2] } * 2);
        if (at >= size || end <= at)
            break;
        gaps.push_back({ at, end });
        at = end;
    }
    Decode(data, size, gaps);
    return 0;
}
