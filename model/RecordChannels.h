#pragma once
// Applying a channel choice to a record under construction.
#include "model/Base.h"
#include "model/ChannelSets.h"

#include <optional>

// Sets mask and channel count when there is a choice; leaves both alone otherwise.
template<class Record> void ApplyChannelSet(Record& record, const std::optional<ChannelSet>& set)
{
    if (!set)
        return;
    record.channelMask = set->mask;
    record.channelCount = set->count;
}
