#include "model/EventoVelka.h"

#include <limits>

EventoVelka::EventoVelka(int a, int b, int c)
{
    kindTag = KindTag;
    // Negative dimensions, and a product beyond a 32-bit count, make empty arrays rather than
    // huge or wrapped ones.
    const long long product = a > 0 && b > 0 ? static_cast<long long>(a) * b : 0;
    const auto samplesPerChannel = static_cast<std::uint32_t>(
        product <= std::numeric_limits<std::uint32_t>::max() ? product : 0);
    const auto cycles = static_cast<std::uint32_t>(c > 0 ? c : 0);
    timeAxis.resize(samplesPerChannel);
    waves.resize(8);
    for (auto& wave : waves)
        wave.samples.resize(samplesPerChannel);
    cycleValues.resize(cycles);
    cycleInfo.resize(cycles);
}
