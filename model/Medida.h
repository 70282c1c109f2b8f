#pragma once
// The common record of a measured quantity: maximum, average and minimum of the interval and
// a status word for each present channel, stored by slot (ChannelMask.h).
#include "model/Base.h"
#include "model/BoundedArray.h"
#include "model/Instrument.h"

#include <cstdint>

struct Medida : Base {
    static constexpr std::uint8_t KindTag = 'M';
    static constexpr RecordLayout Layout = RecordLayout::Medida;
    static constexpr UnitRule ClassUnit = PlainUnit("");
    static constexpr UnitRule ValueUnit = { "", UnitMarks::OfValue, true };

    // Producers that use a channel combination without a rule set it themselves; it starts
    // at 0 so that no array is ever sized from an unset count.
    std::int32_t channelCount = 0;
    bounded_array<float, 8> maxValues;
    bounded_array<float, 8> avgValues;
    bounded_array<float, 8> minValues;
    bounded_array<std::uint32_t, 8> statusFlags;

    // Only the tag; readers fill the rest.
    Medida() { kindTag = KindTag; }

    // Chooses the channels for an instrument type and wiring code and zeroes the values.
    Medida(Instrument instrument, unsigned wiring, bool voltages, bool currents);

    // Copies drop the status words: the copy has eight zero words, so copies never show
    // status marks.
    Medida(const Medida& other);
    Medida& operator=(const Medida& other);

    // Sets the element count of all four arrays.
    void sizeArrays(std::int32_t count);
    void sizeValueSets(std::int32_t count);
    // Makes the record count and keep values stored at slots below `count`: raises
    // channelCount and the element counts of the four arrays to at least that (capacity at
    // most). Producers that fill slots of a record whose constructor chose fewer channels
    // (none, for most kinds outside the second-generation analysers) call it, or copies and
    // saved files would drop those values.
    void holdSlots(std::int32_t count);
    // Keeps the values of the channels of `mask` alone, each moved to its slot among them: a
    // record's values are packed in the order of its channel bits, so a mask cut without them
    // would read one channel's values for another. A record of one value set keeps it.
    void keepChannels(std::uint8_t mask);

    template<class Self, class V> static void visitLayout(Self& self, V& v)
    {
        Base::visitLayout(self, v);
        v.scalar("channelCount", self.channelCount);
        v.bounded("maxValues", self.maxValues);
        v.bounded("avgValues", self.avgValues);
        v.bounded("minValues", self.minValues);
        v.bounded("statusFlags", self.statusFlags);
    }
};

// The record kinds of this file, gathered in model/Records.h for the kind table: a new class here
// adds its line. X(class)
// clang-format off
#define LUMARIX_MEDIDA_KINDS(X) \
    X(Medida)
// clang-format on
