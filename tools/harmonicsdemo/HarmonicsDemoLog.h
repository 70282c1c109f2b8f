#pragma once
// Generated harmonic logs whose THD, K-factor and TDD records follow from their own spectra:
// THD = sqrt(sum of the squared orders 2 and up) in % of the fundamental, K = sum (I_h h)^2 /
// sum I_h^2, TDD = THD x fundamental / demand current.
#include "model/ChannelMask.h"
#include "model/RecordList.h"
#include "model/RecordOperations.h"
#include "model/Records.h"

#include <array>
#include <bit>
#include <cmath>
#include <vector>

namespace harmonicsdemo {

inline constexpr double kStart = 46000.0; // days
inline constexpr double kInterval = 10.0 / 1440.0; // ten minutes
inline constexpr double kDemandCurrent = 200.0; // A

// Per cent of the fundamental for orders 0-50 (order 1 is 100).
using Spectrum = std::array<double, 51>;

inline Spectrum currentSpectrum(double drift)
{
    Spectrum s {};
    s[1] = 100;
    s[5] = 20 * drift;
    s[7] = 12 * drift;
    s[11] = 4;
    s[13] = 2;
    for (int n = 17; n <= 49; n += 2)
        s[std::size_t(n)] = 40.0 / n;
    return s;
}

inline Spectrum voltageSpectrum(double drift)
{
    Spectrum s {};
    s[1] = 100;
    s[3] = 1.2;
    s[5] = 3.5 * drift;
    s[7] = 2.1 * drift;
    s[11] = 0.9;
    s[13] = 0.6;
    return s;
}

inline Spectrum powerSpectrum(double drift)
{
    Spectrum s {};
    s[1] = 100;
    s[3] = 2;
    s[5] = 4 * drift;
    s[7] = 1.5;
    return s;
}

inline double thdOf(const Spectrum& s, int orders)
{
    double sum = 0;
    for (int n = 2; n < orders; ++n)
        sum += s[std::size_t(n)] * s[std::size_t(n)];
    return std::sqrt(sum);
}

inline double kFactorOf(const Spectrum& s, int orders)
{
    double weighted = 0, plain = 0;
    for (int n = 1; n < orders; ++n) {
        const double i2 = s[std::size_t(n)] * s[std::size_t(n)];
        weighted += i2 * n * n;
        plain += i2;
    }
    return plain > 0 ? weighted / plain : 0.0;
}

inline void fillHarmonics(VHarm& r, std::uint8_t mask, const Spectrum& s, int orders, double t)
{
    r.channelMask = mask;
    for (int c = 0; c < 4; ++c) {
        if (!TestChannelBit(unsigned(c), mask))
            continue;
        auto& held = r.orders[std::size_t(c)];
        held.resize(std::uint32_t(orders));
        for (int n = 0; n < orders; ++n) {
            const float v = float(s[std::size_t(n)]);
            const float phase = float(std::fmod(n * 37.0 + c * 120.0 + t * 200.0, 360.0) - 180.0);
            held[std::size_t(n)].average = { v, phase };
            held[std::size_t(n)].maximum = { v * 1.08f, phase };
            held[std::size_t(n)].minimum = { v * 0.93f, phase };
        }
    }
}

// Every channel of `mask` gets `value` (with a spread of 3 % for the extremes).
inline Medida* medida(
    std::uint8_t tag, double time, std::uint8_t mask, const std::vector<double>& values)
{
    auto* m = static_cast<Medida*>(MakeRecord(tag).release());
    m->time = time;
    m->channelMask = mask;
    m->channelCount = std::popcount(mask);
    m->sizeArrays(m->channelCount);
    for (int s = 0; s < m->channelCount; ++s) {
        const float v = float(values[std::size_t(s) % values.size()]);
        m->avgValues[std::size_t(s)] = v;
        m->maxValues[std::size_t(s)] = v * 1.03f;
        m->minValues[std::size_t(s)] = v * 0.97f;
    }
    return m;
}

// An analyser log: voltage, current and power harmonics of 51 orders with their THD, K-factor
// and TDD; or (logger) voltage and current harmonics of 26 orders with THD.
inline void makeLog(qz::vector& records, bool logger, int count)
{
    const int orders = logger ? 26 : 51;
    for (int i = 0; i < count; ++i) {
        const double t = kStart + i * kInterval;
        const double drift = 1.0 + 0.15 * std::sin(i * 0.2);
        const Spectrum v = voltageSpectrum(drift), a = currentSpectrum(drift);
        auto* vh = static_cast<VHarm*>(MakeRecord(VHarm::KindTag).release());
        vh->time = t;
        fillHarmonics(*vh, 0x07, v, orders, t);
        records.Add(RecordPtr(vh));
        auto* ah = static_cast<VHarm*>(MakeRecord(AHarm::KindTag).release());
        ah->time = t;
        fillHarmonics(*ah, 0x07, a, orders, t);
        records.Add(RecordPtr(ah));
        const double thdV = thdOf(v, orders), thdA = thdOf(a, orders);
        records.Add(
            RecordPtr(medida(THD::KindTag, t, 0x77, { thdV, thdV, thdV, thdA, thdA, thdA })));
        if (logger)
            continue;
        const double k = kFactorOf(a, orders);
        records.Add(RecordPtr(medida(KFactorA::KindTag, t, 0x70, { k })));
        records.Add(RecordPtr(medida(TDD::KindTag, t, 0x70, { thdA * 100.0 / kDemandCurrent })));
        const Spectrum w = powerSpectrum(drift);
        auto* wh = static_cast<VHarm*>(MakeRecord(WHarm::KindTag).release());
        wh->time = t;
        fillHarmonics(*wh, 0x0F, w, orders, t);
        records.Add(RecordPtr(wh));
        records.Add(RecordPtr(medida(THDW::KindTag, t, 0x0F, { thdOf(w, orders) })));
        records.Add(RecordPtr(medida(KFactorW::KindTag, t, 0x0F, { kFactorOf(w, orders) })));
    }
}

} // namespace harmonicsdemo
