#pragma once
// Facts of the wzd layout shared by the reader, the writer and the fixture generator.
#include "model/DateTime.h"
#include "model/RecordKinds.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace logfile::wzd {

inline constexpr std::string_view kWrittenMagic = "Fichero WZD V 4.2";
inline constexpr std::size_t kMagicBytes = 17;
inline constexpr int kWrittenVersion = 42;
inline constexpr int kWriterProgramVersion = 4600; // LXVer of files written here
inline constexpr std::size_t kMaxLineBytes = 511;

// The application mode whose logs hold in/out pairs, read from entries 0, 2, 87 and 144.
inline constexpr int kAppModeInOut = 17;

// Capacities of the record members that file counts must respect.
inline constexpr std::uint32_t kMaxChannels = 8;
inline constexpr std::uint32_t kMaxHarmonicChannels = 4;
inline constexpr std::uint32_t kMaxOrders = 51;
inline constexpr std::uint32_t kMaxInrushPoints = 240;
inline constexpr std::uint32_t kMaxTransientSamples = 1280;
// Samples per channel of a wave event: five cycles of 900, the most of any nominal frequency
// (five cycles of 750 at 50 Hz, of 900 at 60 Hz, one of 750 at 400 Hz). Not the limit of the
// log's own nominal frequency: opening a log sets that from its frequency records, after its
// wave events were recorded, and a log saved after it moved must open again.
inline constexpr std::uint32_t kMaxWaveEventSamples = 5 * 900;

// The bodies of wzd entries: each layout's description names its own (model/RecordLayouts.h).
using BodyFamily = WzdBody;

// The body of a class's entries is its layout's; three Medida classes have bodies of their own.
// Reader and writer both go by this, so a class added to the kind table is written and read
// alike.
template<class T> constexpr BodyFamily bodyFamilyOfClass()
{
    if constexpr (std::is_same_v<T, Medida>)
        return BodyFamily::PeriodValues;
    else if constexpr (std::is_same_v<T, DVV>)
        return BodyFamily::FourChannel;
    else if constexpr (std::is_same_v<T, TDD>)
        return BodyFamily::TimeOnly;
    else
        return DescriptionOf<T>::wzdBody;
}

// By entry code: the family of the code's class; a code without a class is a time only.
constexpr std::array<BodyFamily, 256> makeBodyFamilies()
{
    std::array<BodyFamily, 256> table {};
    table.fill(BodyFamily::TimeOnly);
#define LUMARIX_WZD_BODY(T) table[T::KindTag] = bodyFamilyOfClass<T>();
    LUMARIX_RECORD_KINDS(LUMARIX_WZD_BODY)
#undef LUMARIX_WZD_BODY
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
    case BodyFamily::PerChannel:
    case BodyFamily::PeriodValues:
    case BodyFamily::FourChannel:
    case BodyFamily::SingleValue:
    case BodyFamily::Flicker:
    case BodyFamily::Harmonics:
    case BodyFamily::Spectrum:
    case BodyFamily::Interruption:
    case BodyFamily::DipSwell:
    case BodyFamily::RapidChange:
    case BodyFamily::Transient:
    case BodyFamily::RmsProfile:
    case BodyFamily::Inrush:
    case BodyFamily::WaveEvent:
    case BodyFamily::None:
        break;
    }
    // The reader drops InterWHarm entries, so a screen's time will do; every other body needs a
    // record time.
    return kindTag == InterWHarm::KindTag ? IsScreenTime(time) : IsRecordTime(time);
}

// The number V of the version text in bytes 13-16 (10 x value, truncated, at most 50), or 0
// when the first 11 bytes are not a wzd magic.
int versionOfHeader(std::string_view first17);

bool isAcceptedVersion(int v);

} // namespace logfile::wzd
