#pragma once
// A rapid voltage change.
#include "model/Base.h"

#include <cstdint>

struct VRT : Base {
    static constexpr std::uint8_t KindTag = 'S';
    static constexpr RecordLayout Layout = RecordLayout::VRT;
    static constexpr UnitRule ClassUnit = PlainUnit(" V");

    float value = 0; // volts
    std::uint8_t channel = 0;
    std::uint32_t extra1 = 0;

    VRT() { kindTag = KindTag; }

    template<class Self, class V> static void visitLayout(Self& self, V& v)
    {
        Base::visitLayout(self, v);
        v.scalar("value", self.value);
        v.scalar("channel", self.channel);
        v.scalar("extra1", self.extra1);
    }
};

// The record kinds of this file, gathered in model/Records.h for the kind table: a new class here
// adds its line. X(class)
// clang-format off
#define LUMARIX_VRT_KINDS(X) \
    X(VRT)
// clang-format on
