/*
 * Sizes a flicker record's values and status words to the wiring's phase set, if there is one.
 */
#include "model/Pst.h"

#include "model/ChannelSets.h"

Pst::Pst(unsigned wiring)
{
    kindTag = KindTag;
    if (const auto set = StandardChannelSet(StandardSet::Phase, wiring)) {
        channelMask = set->mask;
        values.resize(static_cast<std::uint32_t>(set->count));
        statusFlags.resize(static_cast<std::uint32_t>(set->count));
    }
}
