#pragma once
// A captured transient: up to 1280 samples of each channel, held at the size they are.
#include "model/Base.h"
#include "model/SharedBoundedArray.h"

#include <array>
#include <cstdint>

struct Transitorio : Base {
    static constexpr std::uint8_t KindTag = 'T';
    static constexpr RecordLayout Layout = RecordLayout::Transitorio;
    static constexpr std::uint32_t MaxSamples = 1280;

    std::int32_t extra1 = 0;
    double extra2 = 0; // a copy derives it from extra1
    // By channel, not by slot; copies of the record share them.
    std::array<shared_bounded_array<float, MaxSamples>, 8> samples;
    std::uint32_t sampleCount = 0; // appended per channel so far

    Transitorio() { kindTag = KindTag; }
    Transitorio(const Transitorio& other);
    Transitorio& operator=(const Transitorio& other);

    template<class Self, class V> static void visitLayout(Self& self, V& v)
    {
        Base::visitLayout(self, v);
        v.scalar("extra1", self.extra1);
        v.scalar("extra2", self.extra2);
        for (auto& channel : self.samples)
            v.bounded("samples", channel);
        v.scalar("sampleCount", self.sampleCount);
    }
};

// The record kinds of this file, gathered in model/Records.h for the kind table: a new class here
// adds its line. X(class)
// clang-format off
#define LUMARIX_TRANSITORIO_KINDS(X) \
    X(Transitorio)
// clang-format on
