#pragma once
// Logs whose dips and swells stand where an instrument puts them: each event's extreme is the
// minimum (a dip) or maximum (a swell) of the record of its minute, so the deepest dip and the
// highest swell of a channel share their place with the Min and Max dots, and the others lie on
// the Min and Max lines.
#include "model/Dip.h"
#include "model/Instrument.h"
#include "model/Interrupcion.h"
#include "model/LogDocument.h"
#include "model/Medida.h"
#include "model/RecordOperations.h"
#include "model/Transitorio.h"
#include "platform/core/FormatDateTime.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace eventvalues {

inline constexpr double kMinute = 1.0 / 1440.0; // days
inline constexpr double kSecond = kMinute / 60;

struct Event {
    bool swell;
    int channel;
    double minute; // from the log's first record, fractions for the seconds
    float value;
};

// An interruption at a minute of the log.
struct Cut {
    double minute;
    double seconds; // its length
};

struct ValuesLog {
    std::string name;
    Instrument instrument;
    std::uint8_t channels; // of the records
    float nominal; // volts
    int minutes; // records, one a minute
    std::vector<Event> events;
    std::int32_t wiring = 0;
    std::vector<Cut> interruptions {};
    std::vector<double> transients {}; // minutes
};

// The value of channel c at minute i: a slow swing around the nominal voltage, a current around
// 80 A, a neutral-to-ground voltage under a volt.
inline float averageAt(float nominal, int channel, int i)
{
    const double swing = std::sin(i * 2 * M_PI / 180);
    if (channel == 3)
        return float(0.4 + 0.2 * swing);
    if (channel < 4)
        return float(nominal + 3 * swing + channel);
    return float(80 + 20 * swing + 4 * channel);
}

// Dips or swells of one channel at the minutes given, with their values.
inline std::vector<Event> Events(
    bool swell, int channel, std::initializer_list<std::pair<double, float>> at)
{
    std::vector<Event> out;
    for (const auto& [minute, value] : at)
        out.push_back({ swell, channel, minute, value });
    return out;
}

// A recorder's five hours (its voltage and neutral-to-ground charts) with a dip beside the
// dot of its minimum, and events on both charts; an analyser's five hours of a 400 V supply,
// four voltages and four currents, with a dip half a minute into the window and pairs of dips
// a few pixels apart under a swell; a recorder's half hour with events at both edges. The
// deepest dip and the highest swell of a channel stand on its Min and Max dots.
inline std::vector<ValuesLog> ValuesLogs()
{
    std::vector<ValuesLog> logs {
        { "recorder", Instrument::Recorder6250, 0x09, 230, 300, {} },
        { "analyser", Instrument::AnalyserLogStore, 0xFF, 400, 300, {} },
        { "short", Instrument::Recorder6250, 0x09, 230, 30, {} },
    };
    const auto add = [](ValuesLog& log, std::vector<Event> events) {
        log.events.insert(log.events.end(), events.begin(), events.end());
    };
    add(logs[0],
        Events(false, 0,
            { { 1.55, 93.789f }, { 40.2, 205.1f }, { 41.3, 198.4f }, { 95.7, 210.3f },
                { 150.1, 201.2f }, { 151.0, 215.0f }, { 230.5, 190.5f } }));
    add(logs[0],
        Events(true, 0,
            { { 20.3, 251.2f }, { 60.2, 258.9f }, { 61.1, 255.5f }, { 230.9, 245.0f },
                { 270.4, 262.3f } }));
    add(logs[0], Events(false, 3, { { 100.0, 0.1f }, { 299.7, 0.05f } }));
    add(logs[0], Events(true, 3, { { 0.0, 1.5f }, { 150.0, 2.1f } }));
    add(logs[1],
        Events(false, 1,
            { { 0.55, 284.515f }, { 2.4, 300.2f }, { 100.5, 320.0f }, { 101.0, 330.0f },
                { 180.2, 340.0f }, { 181.6, 341.0f } }));
    add(logs[1], Events(true, 1, { { 100.7, 450.0f }, { 181.0, 440.0f } }));
    add(logs[1], Events(false, 0, { { 1.55, 93.789f }, { 50.2, 305.1f }, { 299.5, 310.0f } }));
    add(logs[1], Events(true, 2, { { 0.1, 455.0f }, { 200.5, 460.0f }, { 201.5, 450.0f } }));
    add(logs[2], Events(false, 0, { { 0.2, 199.0f }, { 10.5, 205.1f }, { 29.5, 190.0f } }));
    add(logs[2], Events(true, 0, { { 12.5, 255.0f }, { 29.8, 249.0f } }));
    return logs;
}

// An analyser's hour in a delta wiring: a dip on each of the first two line voltages at the
// plot's left edge, on the Min dots, an interruption of 2 min 17 s beside them, and on the third
// a deep dip and one beside a transient, whose diamond stands at the foot of every chart.
inline ValuesLog DeltaLog()
{
    ValuesLog log { "delta", Instrument::AnalyserLogStore, 0xFF, 400, 60, {} };
    log.wiring = 4;
    log.events = { { false, 0, 1.55, 93.789f }, { false, 1, 1.55, 284.515f },
        { false, 2, 2.9, 155.211f }, { false, 2, 3.65, 192.387f }, { true, 1, 4.2, 460.0f } };
    log.interruptions = { { 2.2, 137 } };
    log.transients = { 3.62 };
    return log;
}

// A log of `count` dips and swells, one after the other, on the first voltage of a 300-minute
// log, spread over it or gathered in its middle half hour: each dip its own depth, each swell
// its own height, so that the triangles stand at many heights.
inline ValuesLog DenseLog(std::string name, Instrument instrument, std::uint8_t channels,
    float nominal, int count, bool gathered)
{
    ValuesLog log { std::move(name), instrument, channels, nominal, 300, {} };
    for (int e = 0; e < count; ++e) {
        const double share = (e + 0.5) / count;
        const bool swell = e % 2 == 1;
        // A fixed scatter of depths and heights, the same at every run.
        const double scatter = double((e * 37) % 23) / 23.0;
        log.events.push_back({ swell, 0, gathered ? 135 + 30 * share : 300 * share,
            float(nominal * (swell ? 1.1 + 0.1 * scatter : 0.4 + 0.5 * scatter)) });
    }
    return log;
}

inline void MakeValuesLog(const ValuesLog& spec, LogDocument& document)
{
    Configuration& config = document.Config;
    config.instrumentType = spec.instrument;
    config.Topol = spec.wiring;
    config.VNom = spec.nominal;
    config.FNom = 50;
    config.interval = kMinute;
    config.location = spec.name;
    const double start = platform::encodeDateTime(2026, 3, 2, 8, 0, 0).value();
    std::vector<RecordPtr> records;
    const int count = std::popcount(spec.channels);
    std::vector<Medida*> trend;
    for (int i = 0; i < spec.minutes; ++i) {
        RecordPtr record = MakeRecord(Medida::KindTag);
        record->time = start + i * kMinute;
        auto& m = static_cast<Medida&>(*record);
        m.channelMask = spec.channels;
        m.channelCount = count;
        m.sizeArrays(count);
        for (int c = 0, slot = 0; c < 8; ++c) {
            if (!((spec.channels >> c) & 1U))
                continue;
            const float average = averageAt(spec.nominal, c, i);
            const float spread = c == 3 ? 0.1f : c < 4 ? 2.0f : 8.0f;
            m.avgValues[std::size_t(slot)] = average;
            m.maxValues[std::size_t(slot)] = average + spread;
            m.minValues[std::size_t(slot)] = average - spread;
            ++slot;
        }
        trend.push_back(&m);
        records.push_back(std::move(record));
    }
    for (const Event& e : spec.events) {
        RecordPtr record = MakeRecord(e.swell ? Swell::KindTag : Dip::KindTag);
        auto& d = static_cast<Dip&>(*record);
        d.time = start + e.minute * kMinute;
        d.channel = std::uint8_t(e.channel);
        d.channelMask = std::uint8_t(1U << e.channel);
        d.duration = 0.3 * kSecond;
        d.extremeValue = e.value;
        // The record of the event's minute holds its extreme.
        Medida& m = *trend[std::size_t(std::clamp(int(e.minute), 0, spec.minutes - 1))];
        const int slot = std::popcount(unsigned(spec.channels) & ((1U << e.channel) - 1));
        float& held = e.swell ? m.maxValues[std::size_t(slot)] : m.minValues[std::size_t(slot)];
        held = e.swell ? std::max(held, e.value) : std::min(held, e.value);
        records.push_back(std::move(record));
    }
    for (const Cut& cut : spec.interruptions) {
        RecordPtr record = MakeRecord(Interrupcion::KindTag);
        auto& i = static_cast<Interrupcion&>(*record);
        i.time = start + cut.minute * kMinute;
        i.channelMask = 0x01;
        i.duration = cut.seconds * kSecond;
        records.push_back(std::move(record));
    }
    for (const double minute : spec.transients) {
        RecordPtr record = MakeRecord(Transitorio::KindTag);
        auto& t = static_cast<Transitorio&>(*record);
        t.time = start + minute * kMinute;
        t.channelMask = std::uint8_t(spec.channels & 0x77);
        t.extra1 = 1;
        for (int c = 0; c < 8; ++c)
            if ((t.channelMask >> c) & 1U) {
                auto& samples = t.samples[std::size_t(c)];
                samples.resize(64);
                for (std::size_t k = 0; k < samples.size(); ++k)
                    samples[k] = float(std::sin(double(k) * M_PI / 16) * 1000);
            }
        records.push_back(std::move(record));
    }
    std::stable_sort(records.begin(), records.end(),
        [](const auto& a, const auto& b) { return a->time < b->time; });
    for (auto& record : records)
        document.Records.Add(std::move(record));
}

} // namespace eventvalues
