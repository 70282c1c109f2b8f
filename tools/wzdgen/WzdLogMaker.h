#pragma once
// Whole logs of any instrument, wiring and set of record kinds, written as wzd images: the
// input of reader, round-trip, chart-builder and page tests. Every value follows the rules
// below, so a test states what it expects without reading the file back by hand.
//
//   LogSpec spec { .instrument = 'F', .wiring = 0, .kinds = { 77, 75 } };
//   std::vector<unsigned char> image = MakeLog(spec);
//   float v = AverageValue(77, /*channel*/ 2, /*record*/ 1);
//
// Record i (from 0) of every kind is stamped RecordTime(spec, i); a log holds spec.count
// records of each kind, interleaved by time.
#include "logfile/WzdLayout.h"
#include "model/ChannelSets.h"
#include "tools/wzdgen/WzdBodies.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wzdgen {

struct LogSpec {
    char instrument = 'F'; // '1', '3', '4', 'F' (a wzd file of '5' is refused by design)
    unsigned wiring = 0; // wiring code 0 to 9
    double nominalVoltage = 230;
    double nominalFrequency = 50;
    int appMode = 0;
    int count = 3; // records of each kind
    double start = kT0; // days
    double interval = 10 * kMinute; // days between the records of one kind
    std::vector<std::uint8_t> kinds = { 77 };
    bool identification = false; // an identification entry (code 108) before the records
    // Every setting a wzd file holds given a value (RichSettings), notes and a second interval
    // included; the fields above keep theirs.
    bool everySetting = false;
    // Status word of position q of the per-channel, single-value and flicker bodies: this
    // plus q, or 0 (no marks) when this is 0.
    std::uint32_t statusWords = 0;
};

inline std::uint32_t StatusWord(const LogSpec& spec, unsigned position)
{
    return spec.statusWords == 0 ? 0 : spec.statusWords + position;
}


inline double RecordTime(const LogSpec& spec, int i)
{
    return spec.start + (i + 1) * spec.interval;
}

// Power-like kinds (their channels are the power set: phases and total).
inline bool IsPowerKind(std::uint8_t t)
{
    return (t >= 7 && t <= 12) || (t >= 14 && t <= 17) || t == 30 || t == 31 || t == 49 ||
        t == 50 || t == 51 || t == 54 || t == 56 || t == 67 || t == 86 || t == 87 || t == 96 ||
        t == 101 || t == 104 || t == 118 || t == 119 || t == 126 || (t >= 135 && t <= 141) ||
        t == 148 || t == 149;
}

// One system value (channel 3): load unbalance, losses and costs.
inline bool IsSystemKind(std::uint8_t t)
{
    return (t >= 20 && t <= 47) || (t >= 58 && t <= 64) || t == 91;
}

// Kinds of the measurement rule: voltages and currents of the instrument.
inline bool IsMeasurementKind(std::uint8_t t)
{
    return t == 77 || t == 71 || t == 81 || t == 109 || t == 100 || t == 74 || t == 3 || t == 55 ||
        t == 72 || t == 113 || t == 114 || t == 115 || t == 123;
}

// The channels a generated record of `tag` carries on this instrument and wiring.
inline std::uint8_t ChannelsOf(const LogSpec& spec, std::uint8_t tag)
{
    const unsigned w = spec.wiring < WiringCount ? spec.wiring : 0;
    const auto set = [w](StandardSet s) { return StandardChannelSet(s, w)->mask; };
    if (IsMeasurementKind(tag)) {
        switch (spec.instrument) {
        case '1':
            return 0x09;
        case '3':
            return 0x11;
        case 'F': {
            constexpr std::uint8_t logger[] = { 0xF7, 0x77, 0x91, 0xB3, 0x77 };
            return logger[w <= 4 ? w : 0];
        }
        default:
            return set(StandardSet::Voltage) | set(StandardSet::Current);
        }
    }
    if (IsSystemKind(tag))
        return 0x08;
    if (IsPowerKind(tag))
        return set(StandardSet::Power);
    if (tag == 1 || tag == 124 || tag == 125)
        return set(StandardSet::Phase);
    if (tag == 2 || tag == 52 || tag == 146 || tag == 147)
        return set(StandardSet::Current);
    if (tag == 151)
        return set(StandardSet::Voltage) & 0x0F;
    return set(StandardSet::Voltage);
}

// Average of channel `channel` in record i of `tag`; maximum and minimum lie `Spread` above and
// below. Voltages near 230 V (phase to phase near 400 V), currents from 100 A, powers from
// 5 kW, tolerance and modulation near 1.
inline constexpr float kSpread = 2.0f;
inline float AverageValue(std::uint8_t tag, int channel, int i)
{
    float base;
    if (tag == 1)
        base = 400.0f + channel;
    else if (IsPowerKind(tag))
        base = 5000.0f + 100.0f * channel;
    else if (IsSystemKind(tag))
        base = 20.0f;
    else if (tag == 127 || tag == 129)
        base = 1.0f + 0.1f * channel;
    else if (channel < 4)
        base = 230.0f + channel;
    else
        base = 100.0f + 10.0f * (channel - 4);
    return base + 0.5f * i;
}
inline float MaximumValue(std::uint8_t tag, int channel, int i)
{
    return AverageValue(tag, channel, i) + kSpread;
}
inline float MinimumValue(std::uint8_t tag, int channel, int i)
{
    return AverageValue(tag, channel, i) - kSpread;
}

// Single-value kinds: average base + i / 10, spread 0.1; the base is the nominal frequency for
// the frequency kinds, 2 for the others (unbalance, sequences).
inline bool IsFrequencyKind(std::uint8_t t)
{
    return t == 6 || t == 70 || t == 131 || t == 133;
}
inline float SingleAverage(const LogSpec& spec, std::uint8_t tag, int i)
{
    const float base = IsFrequencyKind(tag) ? float(spec.nominalFrequency) : 2.0f;
    return base + 0.1f * i;
}

// Flicker: channel c of record i holds 0.5 + c / 10 + i / 100.
inline float FlickerValue(int channel, int i)
{
    return 0.5f + 0.1f * channel + 0.01f * i;
}

inline void WriteValues(File& f, std::uint8_t tag, int channel, int i)
{
    f.out.f32(MinimumValue(tag, channel, i));
    f.out.f32(MaximumValue(tag, channel, i));
    f.out.f32(AverageValue(tag, channel, i));
}

// Per-channel bodies: channel c present by the mask.
inline void WriteChannels(
    File& f, const LogSpec& spec, std::uint8_t tag, std::uint8_t mask, unsigned n, int i)
{
    f.out.u32(n);
    for (unsigned c = 0; c < n; ++c) {
        const bool present = (mask >> c) & 1;
        f.out.u8(present);
        status(f, StatusWord(spec, c));
        if (present)
            WriteValues(f, tag, int(c), i);
    }
}

// The period-values body: the recorder writes channel 3 at position 1, the clamp meter its
// current (channel 4) at position 4.
inline void WritePeriodValues(File& f, const LogSpec& spec, std::uint8_t mask, int i)
{
    f.out.u32(8);
    for (int q = 0; q < 8; ++q) {
        const int channel = spec.instrument == '1' && q == 1 ? 3 : q;
        const bool present = spec.instrument == '1' ? (q == 0 || q == 1) : ((mask >> q) & 1);
        f.out.u8(present);
        status(f, StatusWord(spec, unsigned(q)));
        if (present)
            WriteValues(f, 77, channel, i);
    }
}

// The entry of record i of `tag`; false for a kind a wzd file keeps no record of its own.
inline bool WriteRecord(File& f, const LogSpec& spec, std::uint8_t tag, int i)
{
    using logfile::wzd::BodyFamily;
    const double t = RecordTime(spec, i);
    const std::uint8_t mask = ChannelsOf(spec, tag);
    const BodyFamily family = logfile::wzd::bodyFamilyOf(tag);
    switch (family) {
    case BodyFamily::PerChannel:
        if (tag == 144 && spec.appMode != 17)
            return false; // read as a time-only record
        entry(f, tag, t);
        WriteChannels(f, spec, tag, mask, 8, i);
        return true;
    case BodyFamily::FourChannel:
        entry(f, tag, t);
        WriteChannels(f, spec, tag, mask, 4, i);
        return true;
    case BodyFamily::PeriodValues:
        entry(f, tag, t);
        WritePeriodValues(f, spec, mask, i);
        return true;
    case BodyFamily::SingleValue: {
        entry(f, tag, t);
        const float average = SingleAverage(spec, tag, i);
        singleValue(f, average - 0.1f, average + 0.1f, average, StatusWord(spec, 0));
        return true;
    }
    case BodyFamily::Flicker: {
        entry(f, tag, t);
        const std::uint8_t phases = StandardChannelSet(StandardSet::Phase, spec.wiring % 10)->mask;
        f.out.u32(3);
        for (int c = 0; c < 3; ++c) {
            const bool present = (phases >> c) & 1;
            f.out.u8(present);
            status(f, StatusWord(spec, unsigned(c)));
            if (present)
                f.out.f32(FlickerValue(c, i));
        }
        return true;
    }
    case BodyFamily::Harmonics:
        entry(f, tag, t);
        harmonics(f, mask & 0x0F, 4, 3);
        return true;
    case BodyFamily::Interruption:
        entry(f, tag, t);
        f.out.f64(0.001);
        f.out.u8(0);
        return true;
    case BodyFamily::DipSwell:
        entry(f, tag, t);
        f.out.f64(0.0005);
        f.out.f32(tag == 68 ? 180.5f : 260.5f);
        f.out.u8(0);
        return true;
    case BodyFamily::RapidChange:
        entry(f, tag, t);
        f.out.f32(12.5f);
        f.out.u8(0);
        return true;
    case BodyFamily::Transient:
        entry(f, tag, t);
        transient(f, { { 0, { 1, 2, 3 } }, { 4, { 4.5f } } });
        return true;
    case BodyFamily::RmsProfile:
        entry(f, tag, t);
        profile(f, 2);
        return true;
    case BodyFamily::Inrush:
        entry(f, tag, t);
        inrush(f, 10);
        return true;
    case BodyFamily::WaveEvent:
        entry(f, tag, t);
        waveEvent(f, 8, 1, 4, 2, 8);
        return true;
    case BodyFamily::TimeOnly:
    case BodyFamily::Spectrum:
    case BodyFamily::Identification:
    case BodyFamily::Screen:
    case BodyFamily::None:
        break; // time marks, legacy spectra, the identity and screens are made elsewhere
    }
    return false;
}

// Every kind a current wzd file holds as a record of its own (codes the reader converts or
// drops left out), in tag order.
inline std::vector<std::uint8_t> RecordKindsOfWzd()
{
    using logfile::wzd::BodyFamily;
    std::vector<std::uint8_t> kinds;
    for (int tag = 0; tag < KindTagCount; ++tag) {
        const BodyFamily family = logfile::wzd::bodyFamilyOf(std::uint8_t(tag));
        if (family == BodyFamily::TimeOnly || family == BodyFamily::Spectrum ||
            family == BodyFamily::Identification || family == BodyFamily::Screen || tag == 112 ||
            tag == 144)
            continue;
        kinds.push_back(std::uint8_t(tag));
    }
    return kinds;
}

// Kinds whose records carry the Medida layout among `kinds`.
inline bool HasPerChannelValues(std::uint8_t tag)
{
    using logfile::wzd::BodyFamily;
    const BodyFamily family = logfile::wzd::bodyFamilyOf(tag);
    return family == BodyFamily::PerChannel || family == BodyFamily::FourChannel ||
        family == BodyFamily::PeriodValues;
}

inline std::vector<unsigned char> MakeLog(const LogSpec& spec)
{
    File f { {}, 42, {} };
    Settings s = spec.everySetting ? RichSettings() : Settings {};
    s.type = spec.instrument;
    s.topol = int(spec.wiring);
    s.vnom = spec.nominalVoltage;
    s.fnom = spec.nominalFrequency;
    s.appMode = spec.appMode;
    s.lxver = 4600;
    if (spec.identification) {
        // The settings line carries the same firmware and serial number.
        s.fw = kIdentityFirmware;
        s.ns = kIdentitySerial;
    }
    const std::vector<std::string> notes = spec.everySetting
        ? std::vector<std::string> { "First note", "", "Caf\xe9" }
        : std::vector<std::string> {};
    header(f.out, " 4.2", 42, s, notes, spec.interval, spec.everySetting ? 15 * kMinute : 0);
    File body { {}, 42, {} };
    std::uint32_t entries = 0;
    if (spec.identification) {
        entry(body, 108, spec.start);
        identification(body);
        ++entries;
    }
    for (int i = 0; i < spec.count; ++i)
        for (std::uint8_t tag : spec.kinds)
            entries += WriteRecord(body, spec, tag, i);
    f.out.u32(entries);
    f.out.bytes.insert(f.out.bytes.end(), body.out.bytes.begin(), body.out.bytes.end());
    return f.out.bytes;
}

} // namespace wzdgen
