#pragma once
// Average, minimum and maximum groups of the logger's records: three arrays of counts, one
// after the other, and how they land in a per-channel record.
#include "logfile/BinaryCursor.h"

#include <array>
#include <cstddef>
#include <span>

struct Medida;

namespace decoders {

// Counts of up to four channels: [0] average, [1] minimum, [2] maximum.
using CountSets = std::array<std::array<double, 4>, 3>;

template<typename Count> CountSets ReadCountSets(logfile::BinaryCursor& cursor, std::size_t stored)
{
    CountSets sets {};
    for (auto& set : sets)
        for (std::size_t i = 0; i < stored; ++i)
            set[i] = cursor.read<Count>();
    return sets;
}

// Sets every channel's bit first, so the count matches the mask even where the mode does not
// suit the wiring, then writes set i x scale to channels[i]'s slot.
void WriteValueSets(
    Medida& record, std::span<const unsigned> channels, const CountSets& sets, double scale);

// One channel's average, minimum and maximum, already in units.
void WriteChannelValues(Medida& record, unsigned channel, double avg, double min, double max);

// The channel's bit set first, as WriteValueSets does.
void AddChannel(Medida& record, unsigned channel);

} // namespace decoders
