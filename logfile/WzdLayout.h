#pragma once
// Facts of the wzd layout shared by the reader, the writer and the fixture generator.
#include "model/DateTime.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace logfile::wzd {

inline constexpr std::string_view kWrittenMagic = "Fichero WZD V 4.2";
inline constexpr std::size_t kMagicBytes = 17;
inline constexpr int kWrittenVersion = 42;
inline constexpr int kWriterProgramVersion = 4600; // LXVer of files written here
inline constexpr std::size_t kMaxLineBytes = 511;

// Capacities of the record members that file counts must respect.
inline constexpr std::uint32_t kMaxChannels = 8;
inline constexpr std::uint32_t kMaxHarmonicChannels = 4;
inline constexpr std::uint32_t kMaxOrders = 51;
inline constexpr std::uint32_t kMaxInrushPoints = 240;
inline constexpr std::uint32_t kMaxTransientSamples = 1280;

enum class BodyFamily : std::uint8_t {
    TimeOnly,
    PerChannel,
    PeriodValues,
    FourChannel,
    SingleValue,
    Flicker,
    Harmonics,
    Spectrum,
    Interruption,
    DipSwell,
    RapidChange,
    Transient,
    RmsProfile,
    Inrush,
    WaveEvent,
    Identification,
    Screen,
};

constexpr std::array<BodyFamily, 256> makeBodyFamilies()
{
    std::array<BodyFamily, 256> table {};
    for (int code = 0; code < 256; ++code)
        table[code] = code <= 151 ? BodyFamily::PerChannel : BodyFamily::TimeOnly;
    auto set = [&table](std::initializer_list<int> codes, BodyFamily family) {
        for (int code : codes)
            table[code] = family;
    };
    set({ 4, 5, 69, 150 }, BodyFamily::TimeOnly);
    set({ 77 }, BodyFamily::PeriodValues);
    set({ 151 }, BodyFamily::FourChannel);
    set({ 6, 13, 57, 70, 85, 88, 89, 90, 116, 117, 120, 121, 122, 128, 130, 131, 132, 133, 134,
            142 },
        BodyFamily::SingleValue);
    set({ 53, 75, 76, 107 }, BodyFamily::Flicker);
    set({ 92, 93, 94, 102, 103, 112 }, BodyFamily::Harmonics);
    set({ 65, 97, 98, 99, 105 }, BodyFamily::Spectrum);
    set({ 73, 106 }, BodyFamily::Interruption);
    set({ 68, 80 }, BodyFamily::DipSwell);
    set({ 83 }, BodyFamily::RapidChange);
    set({ 84 }, BodyFamily::Transient);
    set({ 82 }, BodyFamily::RmsProfile);
    set({ 48 }, BodyFamily::Inrush);
    set({ 95 }, BodyFamily::WaveEvent);
    set({ 108 }, BodyFamily::Identification);
    set({ 66 }, BodyFamily::Screen);
    return table;
}

inline constexpr std::array<BodyFamily, 256> kBodyFamilies = makeBodyFamilies();

inline BodyFamily bodyFamilyOf(std::uint8_t code)
{
    return kBodyFamilies[code];
}

// Whether a record of this kind may carry `time` in a log of either format. The entries that
// the wzd reader makes records of need a record time; a screen, the identity and the entries
// it skips any number.
inline bool isStorableTime(std::uint8_t kindTag, double time)
{
    switch (bodyFamilyOf(kindTag)) {
    case BodyFamily::TimeOnly:
    case BodyFamily::Identification:
    case BodyFamily::Screen:
        return IsScreenTime(time);
    default:
        return kindTag == 112 ? IsScreenTime(time) : IsRecordTime(time);
    }
}

// The number V of the version text in bytes 13-16 (10 x value, truncated, at most 50), or 0
// when the first 11 bytes are not a wzd magic.
int versionOfHeader(std::string_view first17);

bool isAcceptedVersion(int v);

} // namespace logfile::wzd
