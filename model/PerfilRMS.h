#pragma once
// The RMS profile of an event: maxima, averages and minima of each half-cycle step.
#include "model/Base.h"
#include "model/BoundedArray.h"

#include <array>
#include <cstdint>
#include <vector>

struct PerfilRMS : Base {
    static constexpr std::uint8_t KindTag = 'R';
    static constexpr RecordLayout Layout = RecordLayout::PerfilRMS;

    double sampleInterval = 1.0 / 86400000.0; // days: one millisecond
    std::uint8_t profileMask = 0;
    std::uint8_t hasAverages = 0;
    std::uint8_t hasMinima = 0;
    std::uint8_t hasValues = 0; // the maxima are present
    bounded_array<std::uint32_t, 8> statusFlags;
    std::array<std::vector<float>, 8> maxima; // by channel
    std::array<std::vector<float>, 8> averages;
    std::array<std::vector<float>, 8> minima;

    PerfilRMS() { kindTag = KindTag; }

    // The largest maximum of steps from..to (inclusive, within the profile, a step without a
    // sample, NaN, passed over), starting from 0; 0 for an absent channel or a profile without
    // maxima.
    float MaxValue(int channel, unsigned from, int to) const;
    // The smallest minimum of the same steps, starting from +infinity, which is also the
    // result for an absent channel or a profile without values.
    float MinValue(int channel, unsigned from, int to) const;
    // Whether any of the same steps of a present channel holds a sample.
    bool HasSample(int channel, unsigned from, int to) const;

    template<class Self, class V> static void visitLayout(Self& self, V& v)
    {
        Base::visitLayout(self, v);
        v.scalar("sampleInterval", self.sampleInterval);
        v.scalar("profileMask", self.profileMask);
        v.scalar("hasAverages", self.hasAverages);
        v.scalar("hasMinima", self.hasMinima);
        v.scalar("hasValues", self.hasValues);
        v.bounded("statusFlags", self.statusFlags);
        for (auto& channel : self.maxima)
            v.vector("maxima", channel);
        for (auto& channel : self.averages)
            v.vector("averages", channel);
        for (auto& channel : self.minima)
            v.vector("minima", channel);
    }
};

// The record kinds of this file, gathered in model/Records.h for the kind table: a new class here
// adds its line. X(class)
// clang-format off
#define LUMARIX_PERFIL_RMS_KINDS(X) \
    X(PerfilRMS)
// clang-format on
