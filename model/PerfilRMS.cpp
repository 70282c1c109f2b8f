/*
 * Answers peak, minimum and presence queries over a range of profile steps. Each query first
 * checks the channel with present, then folds the stored samples through forSteps, so gaps and
 * range limits are handled in one place.
 */
#include "model/PerfilRMS.h"

#include "model/ChannelMask.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Calls f for each step from..to of the channel's vector that exists and holds a sample: a
// step without one (NaN) is a gap in the profile.
template<class F> void forSteps(const std::vector<float>& steps, unsigned from, int to, F f)
{
    // Converted to size_t, -2 plus 1 would wrap to a huge number and select the whole vector.
    if (to < 0)
        return;
    // The end is exclusive and cut to the vector: to = 9 over 5 steps stops after index 4.
    const auto last = std::min<std::size_t>(static_cast<std::size_t>(to) + 1, steps.size());
    for (std::size_t i = from; i < last; ++i)
        if (!std::isnan(steps[i]))
            f(steps[i]);
}

bool present(const PerfilRMS& profile, int channel)
{
    // The range test comes first because the channel then indexes arrays of eight.
    return channel >= 0 && channel <= 7 && profile.hasValues != 0 &&
        TestChannelBit(static_cast<unsigned>(channel), profile.profileMask);
}

} // namespace

float PerfilRMS::MaxValue(int channel, unsigned from, int to) const
{
    float result = 0;
    if (present(*this, channel))
        forSteps(maxima[static_cast<std::size_t>(channel)], from, to,
            [&](float v) { result = std::max(result, v); });
    return result;
}

float PerfilRMS::MinValue(int channel, unsigned from, int to) const
{
    float result = std::numeric_limits<float>::infinity();
    if (present(*this, channel))
        forSteps(minima[static_cast<std::size_t>(channel)], from, to,
            [&](float v) { result = std::min(result, v); });
    return result;
}

bool PerfilRMS::HasSample(int channel, unsigned from, int to) const
{
    bool found = false;
    if (present(*this, channel))
        forSteps(minima[static_cast<std::size_t>(channel)], from, to, [&](float) { found = true; });
    return found;
}
