#pragma once
// An inrush capture: two traces of up to 240 points.
#include "model/Base.h"
#include "model/BoundedArray.h"

#include <cstdint>

struct InrushCurrent : Base {
    static constexpr std::uint8_t KindTag = '0';
    static constexpr RecordLayout Layout = RecordLayout::InrushCurrent;
    static constexpr UnitRule ClassUnit = PlainUnit("A");

    std::int32_t extra1 = -1;
    std::int32_t extra2 = 0; // decoders store the number of points of the traces
    std::int32_t extra3 = -1; // decoders store a code (0 to 5) of the capture length
    float extra4 = 0;
    std::uint8_t byte1 = 0; // non-zero when trace2 holds values
    std::uint8_t byte2 = 0; // non-zero when trace1 holds values
    bounded_array<float, 240> trace1;
    bounded_array<float, 240> trace2;
    bounded_array<std::uint32_t, 8> statusFlags;
    float extra5 = 0;
    std::int32_t extra6 = 0;

    InrushCurrent() { kindTag = KindTag; }

    template<class Self, class V> static void visitLayout(Self& self, V& v)
    {
        Base::visitLayout(self, v);
        v.scalar("extra1", self.extra1);
        v.scalar("extra2", self.extra2);
        v.scalar("extra3", self.extra3);
        v.scalar("extra4", self.extra4);
        v.scalar("byte1", self.byte1);
        v.scalar("byte2", self.byte2);
        v.bounded("trace1", self.trace1);
        v.bounded("trace2", self.trace2);
        v.bounded("statusFlags", self.statusFlags);
        v.scalar("extra5", self.extra5);
        v.scalar("extra6", self.extra6);
    }
};

// The record kinds of this file, gathered in model/Records.h for the kind table: a new class here
// adds its line. X(class)
// clang-format off
#define LUMARIX_INRUSH_CURRENT_KINDS(X) \
    X(InrushCurrent)
// clang-format on
