// Trend records every ten minutes: voltages and currents with a daily swing, and the line
// frequency, which places the samples of transients.
#include "tools/demolog/DemoLog.h"

#include "model/Medida.h"
#include "model/UnbalanceVn.h"

#include <bit>
#include <cmath>

namespace {

constexpr std::uint8_t kChannels = 0xF7; // V1-V3, I1-I4
// The same step as config.interval in MakeDemoDocument; change both together.
constexpr double kStep = 10.0 / 1440.0; // days

void fill(demolog::DemoLog& log)
{
    const int steps = int(log.days / kStep);
    // Both ends are included: 4 days make 576 steps, so 577 records of each kind.
    for (int i = 0; i <= steps; ++i) {
        const double t = log.start + i * kStep;
        // One sine period per day from log.start, peaking after six hours (i = 36).
        const double swing = std::sin(i * kStep * 2 * M_PI);
        auto& m = log.add<Medida>(Medida::KindTag, t);
        m.channelMask = kChannels;
        m.channelCount = std::popcount(kChannels);
        m.sizeArrays(m.channelCount);
        // The arrays hold only the channels in the mask, packed: bit 3 is clear, so c = 4 fills
        // slot 3 and c = 7 slot 6.
        for (int c = 0, slot = 0; c < 8; ++c) {
            if (!((kChannels >> c) & 1U))
                continue;
            const double value = c < 4 ? 230 + 3 * swing + c : 80 + 30 * swing + 4 * c;
            const double spread = c < 4 ? 2 : 10;
            m.avgValues[std::size_t(slot)] = float(value);
            m.maxValues[std::size_t(slot)] = float(value + spread);
            m.minValues[std::size_t(slot)] = float(value - spread);
            ++slot;
        }
        auto& f = log.add<UnbalanceVn>(70, t);
        f.avgValue = float(log.frequency + 0.02 * swing);
        f.maxValue = f.avgValue + 0.03f;
        f.minValue = f.avgValue - 0.03f;
    }
}

// Kept for its constructor, which adds fill to families(); without it the log has no trend
// records.
const demolog::Registration trend("trend", &fill);

} // namespace
