#pragma once
// A wave event: the sampled waveforms of eight channels and values per mains cycle.
#include "model/Base.h"
#include "model/UnboundedArray.h"

#include <array>
#include <cstdint>

// The samples of one channel.
struct WavData2 {
    unbounded_array<double> samples;

    template<class Self, class V> static void visitLayout(Self& self, V& v)
    {
        v.unbounded("samples", self.samples);
    }
};

// Four values of each of the eight channels for one cycle, carried as the files hold them.
struct InfoCycData2 {
    std::array<std::array<std::int16_t, 4>, 8> values {};

    template<class Self, class V> static void visitLayout(Self& self, V& v)
    {
        for (auto& channel : self.values)
            for (auto& value : channel)
                v.scalar("values", value);
    }
};

struct EventoVelka : Base {
    static constexpr std::uint8_t KindTag = '_';
    static constexpr RecordLayout Layout = RecordLayout::EventoVelka;

    std::uint32_t extra = 0;
    unbounded_array<double> timeAxis; // one value per sample
    unbounded_array<WavData2> waves; // by channel
    unbounded_array<double> cycleValues; // one value per cycle
    unbounded_array<InfoCycData2> cycleInfo; // one per cycle

    EventoVelka() { kindTag = KindTag; }
    // a x b samples on the time axis and for each of the eight channels, c cycles.
    EventoVelka(int a, int b, int c);

    template<class Self, class V> static void visitLayout(Self& self, V& v)
    {
        Base::visitLayout(self, v);
        v.scalar("extra", self.extra);
        v.unbounded("timeAxis", self.timeAxis);
        v.unbounded("waves", self.waves);
        v.unbounded("cycleValues", self.cycleValues);
        v.unbounded("cycleInfo", self.cycleInfo);
    }
};

// The record kinds of this file, gathered in model/Records.h for the kind table: a new class here
// adds its line. X(class)
// clang-format off
#define LUMARIX_EVENTO_VELKA_KINDS(X) \
    X(EventoVelka)
// clang-format on
