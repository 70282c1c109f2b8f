#pragma once
// A dip or a swell of one channel.
#include "model/Base.h"

#include <cmath>
#include <cstdint>
#include <optional>

struct Dip : Base {
    static constexpr std::uint8_t KindTag = 'D';
    static constexpr RecordLayout Layout = RecordLayout::Dip;
    static constexpr UnitRule ValueUnit = { "", UnitMarks::None, true };

    double duration = 0; // days
    std::uint8_t channel = 0;
    float extremeValue = -1.0f; // residual voltage of a dip, highest voltage of a swell
    std::uint32_t extra1 = 0;
    std::int32_t extra2 = -1;
    std::int32_t extra3 = -1;

    Dip() { kindTag = KindTag; }

    template<class Self, class V> static void visitLayout(Self& self, V& v)
    {
        Base::visitLayout(self, v);
        v.scalar("duration", self.duration);
        v.scalar("channel", self.channel);
        v.scalar("extremeValue", self.extremeValue);
        v.scalar("extra1", self.extra1);
        v.scalar("extra2", self.extra2);
        v.scalar("extra3", self.extra3);
    }
};

struct Swell : Tagged<Dip, 'P'> { };

// The event's extreme, when one is known: none for what a new record holds (-1) nor for what a
// search over no samples gives (infinity for a dip, 0 for a swell).
inline std::optional<float> KnownExtreme(const Dip& event)
{
    const float value = event.extremeValue;
    if (!std::isfinite(value) || value < 0 || (value == 0 && event.kindTag == Swell::KindTag))
        return std::nullopt;
    return value;
}

// The record kinds of this file, gathered in model/Records.h for the kind table: a new class here
// adds its line. X(class)
// clang-format off
#define LUMARIX_DIP_KINDS(X) \
    X(Dip) \
    X(Swell)
// clang-format on
