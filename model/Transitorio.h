#pragma once
// A captured transient: up to 1280 samples of each channel, held at the size they are.
#include "model/Base.h"
#include "model/ChannelMask.h"
#include "model/SharedBoundedArray.h"

#include <array>
#include <cstdint>
#include <type_traits>

struct Transitorio : Base {
    static constexpr std::uint8_t KindTag = 'T';
    static constexpr RecordLayout Layout = RecordLayout::Transitorio;
    static constexpr std::uint32_t MaxSamples = 1280;
    using Samples = shared_bounded_array<float, MaxSamples>;

    std::int32_t extra1 = 0;
    double extra2 = 0; // a copy derives it from extra1
    // By channel, not by slot; copies of the record share them.
    std::array<Samples, 8> samples;
    std::uint32_t sampleCount = 0; // appended per channel so far

    Transitorio() { kindTag = KindTag; }
    Transitorio(const Transitorio& other);
    Transitorio& operator=(const Transitorio& other);

    template<class Self, class V> static void visitLayout(Self& self, V& v)
    {
        Base::visitLayout(self, v);
        v.scalar("extra1", self.extra1);
        v.scalar("extra2", self.extra2);
        for (unsigned channel = 0; channel < self.samples.size(); ++channel) {
            // A channel the transient did not record holds no samples, whatever its count says
            // (a capacity of zeros), and reads as such; readers fill every channel they are given.
            if constexpr (std::is_const_v<Self>) {
                if (!TestChannelBit(channel, self.channelMask)) {
                    v.bounded("samples", NoSamples());
                    continue;
                }
            }
            v.bounded("samples", self.samples[channel]);
        }
        v.scalar("sampleCount", self.sampleCount);
    }

private:
    static const Samples& NoSamples();
};

// The record kinds of this file, gathered in model/Records.h for the kind table: a new class here
// adds its line. X(class)
// clang-format off
#define LUMARIX_TRANSITORIO_KINDS(X) \
    X(Transitorio)
// clang-format on
