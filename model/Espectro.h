#pragma once
// Spectra of older log files; the reader converts them, nothing builds them anew.
#include "model/Base.h"
#include "model/BoundedArray.h"

#include <array>
#include <cstdint>

struct Espectro : Base {
    static constexpr std::uint8_t KindTag = 'A'; // voltage and current spectrum
    static constexpr RecordLayout Layout = RecordLayout::Espectro;

    std::array<bounded_array<float, 51>, 8> spectra; // by channel; element k is order k

    Espectro() { kindTag = KindTag; }

    template<class Self, class V> static void visitLayout(Self& self, V& v)
    {
        Base::visitLayout(self, v);
        for (auto& spectrum : self.spectra)
            v.bounded("spectra", spectrum);
    }
};

struct EspectroW : Tagged<Espectro, 'a'> { }; // power spectrum
struct EspectroF : Tagged<Espectro, 'b'> { }; // voltage and current phase spectrum
struct EspectroFW : Tagged<Espectro, 'c'> { }; // power phase spectrum
struct InterEspectro : Tagged<Espectro, 'i'> { }; // interharmonic spectrum

// The record kinds of this file, gathered in model/Records.h for the kind table: a new class here
// adds its line. X(class)
// clang-format off
#define LUMARIX_ESPECTRO_KINDS(X) \
    X(Espectro) \
    X(EspectroW) \
    X(EspectroF) \
    X(EspectroFW) \
    X(InterEspectro)
// clang-format on
