#pragma once
// Writers of the wzd entry bodies, field by field in file order, shared by the fixture
// generator and the log maker. Values follow simple rules (see each writer) so that tests can
// state what they expect.
#include "tools/wzdgen/WzdEmitter.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace wzdgen {

inline constexpr double kT0 = 45000.0; // 13 March 2023, 00:00
inline constexpr double kMinute = 1.0 / 1440;

// The identity an identification entry carries, as the reader stores it (blank padded).
inline constexpr std::uint32_t kIdentityVersion = 4321;
inline constexpr char kIdentityModel[] = "Logger 6280       "; // 18
inline constexpr char kIdentityFirmware[] = "1.02      "; // 10
inline constexpr char kIdentitySerial[] = "SN123       "; // 12

// A file under construction: its bytes and its version number V (10 x the version text).
struct File {
    WzdEmitter out;
    int v;
    std::map<std::string, std::size_t> marks; // byte offsets for the truncated fixtures
    void mark(const std::string& name) { marks[name] = out.size(); }
};

inline void entry(File& f, unsigned code, double time)
{
    f.out.u8(code);
    f.out.f64(time);
}

inline void status(File& f, std::uint32_t word)
{
    if (f.v >= 40)
        f.out.u32(word);
}

// Present channel i: minimum base+i, maximum base+i+0.5, average base+i+0.25. The status word
// of every position is 0x100 + the slot it lands in (the present channels before it), which
// is all a record keeps of them.
inline void perChannel(File& f, unsigned mask, unsigned n, float base)
{
    f.out.u32(n);
    unsigned slot = 0;
    for (unsigned i = 0; i < n; ++i) {
        const bool present = (mask >> i) & 1;
        f.out.u8(present);
        status(f, 0x100 + slot);
        slot += present;
        if (present) {
            f.out.f32(base + i);
            f.out.f32(base + i + 0.5f);
            f.out.f32(base + i + 0.25f);
        }
    }
}

inline void singleValue(File& f, float min, float max, float avg, std::uint32_t st)
{
    f.out.u32(1);
    f.out.u8(1);
    status(f, st);
    f.out.f32(min);
    f.out.f32(max);
    f.out.f32(avg);
}

// Present position i carries the value base + i; status 0x200+i.
inline void flicker(File& f, unsigned mask, unsigned n, float base)
{
    f.out.u32(n);
    for (unsigned i = 0; i < n; ++i) {
        const bool present = (mask >> i) & 1;
        f.out.u8(present);
        status(f, 0x200 + i);
        if (present)
            f.out.f32(base + i);
    }
}

// Order j of channel i: the six floats 100*i + 10*j + 1..6; status 0x300+i.
inline void harmonics(File& f, unsigned mask, unsigned n, unsigned orders)
{
    f.out.u8(1);
    f.out.u32(n);
    for (unsigned i = 0; i < n; ++i) {
        const bool present = (mask >> i) & 1;
        f.out.u8(present);
        status(f, 0x300 + i);
        if (present) {
            f.out.u32(orders);
            for (unsigned j = 0; j < orders; ++j)
                for (int k = 1; k <= 6; ++k)
                    f.out.f32(100.0f * i + 10.0f * j + k);
        }
    }
}

inline void floats(File& f, std::initializer_list<float> values)
{
    f.out.u32(static_cast<std::uint32_t>(values.size()));
    for (float v : values)
        f.out.f32(v);
}

// Legacy spectrum: per channel the listed values.
inline void spectrum(
    File& f, const std::map<unsigned, std::vector<float>>& channels, unsigned n = 8)
{
    f.out.u32(n);
    for (unsigned i = 0; i < n; ++i) {
        const auto it = channels.find(i);
        f.out.u8(it != channels.end());
        if (it != channels.end()) {
            f.out.u32(static_cast<std::uint32_t>(it->second.size()));
            for (float v : it->second)
                f.out.f32(v);
        }
    }
}

// Channel c, sample j: 1000*c + j; time axis j * 0.001; cycle k: value 50 + k, info words
// 10*k + channel and its three successors. Counts above 64 (damaged files) are written
// without their data.
inline void waveEvent(File& f, unsigned c, unsigned y, unsigned s, unsigned q, unsigned c2)
{
    constexpr unsigned kMaxWritten = 64;
    f.out.u32(c);
    f.out.u32(y);
    f.out.u32(s);
    const unsigned samples = std::min(y * s, kMaxWritten), cycles = std::min(q, kMaxWritten);
    for (unsigned j = 0; j < samples; ++j)
        f.out.f64(j * 0.001);
    for (unsigned ch = 0; ch < std::min(c, 8u); ++ch)
        for (unsigned j = 0; j < samples; ++j)
            f.out.f64(1000.0 * ch + j);
    f.out.u32(q);
    f.out.u32(c2);
    for (unsigned k = 0; k < cycles; ++k)
        f.out.f64(50 + k);
    for (unsigned k = 0; k < cycles; ++k)
        for (unsigned ch = 0; ch < c2; ++ch)
            for (int w = 0; w < 4; ++w)
                f.out.i16(static_cast<std::int16_t>(10 * k + ch + w));
}

inline void transient(
    File& f, const std::map<unsigned, std::vector<float>>& channels, unsigned n = 8)
{
    f.out.f64(640.0);
    spectrum(f, channels, n);
}

inline void profile(File& f, std::uint32_t count)
{
    f.out.f64(0.01 / 86400);
    f.out.u8(1); // maxima
    f.out.u8(1); // averages
    f.out.u8(0); // no minima
    for (std::uint32_t i = 0; i < 8; ++i)
        status(f, 0x400 + i);
    f.out.u32(8);
    for (unsigned i = 0; i < 8; ++i) {
        f.out.u8(i == 1);
        if (i == 1) {
            f.out.u32(count);
            for (std::uint32_t j = 0; j < std::min<std::uint32_t>(count, 2); ++j)
                f.out.f32(1.0f + j);
            f.out.u32(2);
            f.out.f32(1.5f);
            f.out.f32(2.5f);
        }
    }
}

inline void inrush(File& f, std::uint32_t points)
{
    f.out.u32(3); // extra1
    f.out.u32(2); // extra3
    f.out.f32(1.5f); // extra4
    f.out.u8(1); // trace 1 present
    f.out.u8(1); // trace 2 present
    f.out.f32(0.25f); // extra5
    f.out.u32(7); // extra6
    for (std::uint32_t i = 0; i < 8; ++i)
        status(f, 0x500 + i);
    f.out.u32(points);
    for (std::uint32_t i = 0; i < std::min<std::uint32_t>(points, 240); ++i)
        f.out.f32(i * 0.5f);
    floats(f, { 7.0f, 8.0f, 9.0f });
}

inline void identification(File& f)
{
    f.out.u32(kIdentityVersion);
    f.out.raw(kIdentityModel);
    f.out.raw(kIdentityFirmware);
    f.out.raw(kIdentitySerial);
}

} // namespace wzdgen
