/*
 * Copies a captured transient channel by channel and supplies the empty array shown for channels
 * it did not record.
 */
#include "model/Transitorio.h"

#include "model/ChannelMask.h"

Transitorio::Transitorio(const Transitorio& other) : Base(other)
{
    *this = other;
}

Transitorio& Transitorio::operator=(const Transitorio& other)
{
    if (this == &other)
        return *this;
    Base::operator=(other);
    extra1 = other.extra1;
    sampleCount = other.sampleCount;
    // Copies carry the first producer value in both places.
    extra2 = static_cast<double>(other.extra1);
    // The test reads this object's own channelMask, so Base is assigned before the loop. Channels
    // outside the mask are not touched.
    for (unsigned channel = 0; channel < samples.size(); ++channel)
        if (TestChannelBit(channel, channelMask))
            samples[channel] = other.samples[channel];
    return *this;
}

const Transitorio::Samples& Transitorio::NoSamples()
{
    static const Samples none = [] {
        Samples empty;
        empty.resize(0);
        return empty;
    }();
    return none;
}
