#pragma once
// An interruption of one channel, or a period without measurements.
#include "model/Base.h"

#include <cstdint>

struct Interrupcion : Base {
    static constexpr std::uint8_t KindTag = 'I';
    static constexpr RecordLayout Layout = RecordLayout::Interrupcion;

    double duration = 0; // days
    std::uint8_t channel = 0;

    Interrupcion() { kindTag = KindTag; }

    template<class Self, class V> static void visitLayout(Self& self, V& v)
    {
        Base::visitLayout(self, v);
        v.scalar("duration", self.duration);
        v.scalar("channel", self.channel);
    }
};

struct SinMedidas : Tagged<Interrupcion, 'j'> { };

// The record kinds of this file, gathered in model/Records.h for the kind table: a new class here
// adds its line. X(class)
// clang-format off
#define LUMARIX_INTERRUPCION_KINDS(X) \
    X(Interrupcion) \
    X(SinMedidas)
// clang-format on
