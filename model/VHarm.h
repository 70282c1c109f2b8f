#pragma once
// Harmonic orders 0 to 50 of channels 0 to 3.
#include "model/Base.h"
#include "model/BoundedArray.h"

#include <array>
#include <cstdint>

struct HarmonicValue {
    float magnitude = 0;
    float phase = 0; // degrees
};

// One harmonic order: maximum, average and minimum, each a magnitude and a phase angle.
struct ArmMaxMedMin {
    HarmonicValue maximum;
    HarmonicValue average;
    HarmonicValue minimum;

    template<class Self, class V> static void visitLayout(Self& self, V& v)
    {
        v.scalar("maximumMagnitude", self.maximum.magnitude);
        v.scalar("maximumPhase", self.maximum.phase);
        v.scalar("averageMagnitude", self.average.magnitude);
        v.scalar("averagePhase", self.average.phase);
        v.scalar("minimumMagnitude", self.minimum.magnitude);
        v.scalar("minimumPhase", self.minimum.phase);
    }
};

struct VHarm : Base {
    static constexpr std::uint8_t KindTag = '\\'; // voltage harmonics
    static constexpr RecordLayout Layout = RecordLayout::VHarm;
    static constexpr int OrderCount = 51;

    std::uint8_t flag = 1; // kept in log files, not interpreted
    std::array<bounded_array<ArmMaxMedMin, OrderCount>, 4> orders; // by channel, not by slot
    bounded_array<std::uint32_t, 4> statusFlags; // by channel

    VHarm();

    template<class Self, class V> static void visitLayout(Self& self, V& v)
    {
        Base::visitLayout(self, v);
        v.scalar("flag", self.flag);
        for (auto& channel : self.orders)
            v.bounded("orders", channel);
        v.bounded("statusFlags", self.statusFlags);
    }
};

struct AHarm : Tagged<VHarm, ']'> { };
struct WHarm : Tagged<VHarm, '^'> { };
struct InterVHarm : Tagged<VHarm, 'f'> { };
struct InterAHarm : Tagged<VHarm, 'g'> { };
struct InterWHarm : Tagged<VHarm, 'p'> { }; // power interharmonics: only read from files

// The record kinds of this file, gathered in model/Records.h for the kind table: a new class here
// adds its line. X(class)
// clang-format off
#define LUMARIX_VHARM_KINDS(X) \
    X(VHarm) \
    X(AHarm) \
    X(WHarm) \
    X(InterVHarm) \
    X(InterAHarm) \
    X(InterWHarm)
// clang-format on
