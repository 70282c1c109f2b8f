#pragma once
// Flicker: one value per slot of the phase set.
#include "model/Base.h"
#include "model/BoundedArray.h"

#include <cstdint>

struct Pst : Base {
    static constexpr std::uint8_t KindTag = 'K';
    static constexpr RecordLayout Layout = RecordLayout::Pst;

    bounded_array<float, 8> values;
    bounded_array<std::uint32_t, 8> statusFlags;

    Pst() { kindTag = KindTag; }
    explicit Pst(unsigned wiring);

    template<class Self, class V> static void visitLayout(Self& self, V& v)
    {
        Base::visitLayout(self, v);
        v.bounded("values", self.values);
        v.bounded("statusFlags", self.statusFlags);
    }
};

struct Plt : Tagged<Pst, 76> {
    using Tagged::Tagged;
}; // long-term flicker
struct Pst1min : Tagged<Pst, 107> {
    using Tagged::Tagged;
};
struct PInst : Tagged<Pst, 53> {
    using Tagged::Tagged;
}; // instantaneous flicker

// The record kinds of this file, gathered in model/Records.h for the kind table: a new class here
// adds its line. X(class)
// clang-format off
#define LUMARIX_PST_KINDS(X) \
    X(Pst) \
    X(Plt) \
    X(Pst1min) \
    X(PInst)
// clang-format on
