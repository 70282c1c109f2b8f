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
    None, // a layout the file has no body for: its records are neither written nor read
};

// The body of a class's entries follows its layout; three Medida classes have bodies of
// their own. Reader and writer both go by this, so a class added to the kind table is
// written and read alike. A new layout needs its case here and its body in both.
template<class T> constexpr BodyFamily bodyFamilyOfClass()
{
    if constexpr (std::is_same_v<T, Medida>)
        return BodyFamily::PeriodValues;
    else if constexpr (std::is_same_v<T, DVV>)
        return BodyFamily::FourChannel;
    else if constexpr (std::is_same_v<T, TDD>)
        return BodyFamily::TimeOnly;
    else {
        switch (T::Layout) {
        case RecordLayout::Base:
            return BodyFamily::TimeOnly;
        case RecordLayout::Medida:
            return BodyFamily::PerChannel;
        case RecordLayout::UnbalanceVn:
            return BodyFamily::SingleValue;
        case RecordLayout::Pst:
            return BodyFamily::Flicker;
        case RecordLayout::Espectro:
            return BodyFamily::Spectrum;
        case RecordLayout::VHarm:
            return BodyFamily::Harmonics;
        case RecordLayout::Dip:
            return BodyFamily::DipSwell;
        case RecordLayout::Interrupcion:
            return BodyFamily::Interruption;
        case RecordLayout::VRT:
            return BodyFamily::RapidChange;
        case RecordLayout::Transitorio:
            return BodyFamily::Transient;
        case RecordLayout::PerfilRMS:
            return BodyFamily::RmsProfile;
        case RecordLayout::MapaDeBits:
            return BodyFamily::Screen;
        case RecordLayout::InrushCurrent:
            return BodyFamily::Inrush;
        case RecordLayout::Info:
            return BodyFamily::Identification;
        case RecordLayout::EventoVelka:
            return BodyFamily::WaveEvent;
        case RecordLayout::None:
            break;
        }
        return BodyFamily::None;
    }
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
    default:
        // The reader drops these entries whatever their time.
        return kindTag == InterWHarm::KindTag ? IsScreenTime(time) : IsRecordTime(time);
    }
}

// The number V of the version text in bytes 13-16 (10 x value, truncated, at most 50), or 0
// when the first 11 bytes are not a wzd magic.
int versionOfHeader(std::string_view first17);

bool isAcceptedVersion(int v);

} // namespace logfile::wzd
