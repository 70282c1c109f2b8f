#pragma once

#include "logview/PageTable.h"
#include "logview/RecordCounters.h"
#include "model/KindFacts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct Configuration;
struct PerfilRMS;
struct EventoVelka;
namespace qz {
class vector;
}

constexpr int ChartsPerPanel = 8;
constexpr int ExponentBlocks = 11;

// What the record walk learns about the charts of one panel: which charts have data and the
// decimal exponent (a multiple of 3) by which each block of quantities is shown.
struct PanelMarks {
    std::array<std::uint8_t, ChartsPerPanel> visible {};
    std::array<std::uint8_t, ChartsPerPanel> created {};
    std::array<std::array<std::int32_t, ChartsPerPanel>, ExponentBlocks> exponents {};

    void mark(int chart)
    {
        visible[chart] = 1;
        created[chart] = 1;
    }
    void unmark(int chart)
    {
        visible[chart] = 0;
        created[chart] = 0;
    }
};

using ChannelFlags = std::array<std::uint8_t, 8>;
// By kind tag: the channels its records carry, all together (bit c for channel c).
using KindChannelArray = std::array<std::uint8_t, KindTagCount>;

// Everything one pass over a freshly read log yields for its views.
struct RecordSurvey {
    RecordCountArray counts {};
    KindChannelArray kindChannels {};
    std::array<PanelMarks, PanelCount> panels {};
    std::int32_t firstEvent = -1;
    std::int32_t lastEvent = -1;
    std::int32_t firstTransient = -1;
    std::int32_t lastTransient = -1;
    std::int32_t firstInrush = -1;
    std::int32_t lastInrush = -1;
    std::int32_t inrushCount = 0;
    ChannelFlags channelPresent {};
    ChannelFlags eventChannels {};
    ChannelFlags waveformChecked {};
    ChannelFlags waveformPresent {};
    ChannelFlags waveEventChecked {};
    std::vector<PerfilRMS*> profiles;
    std::vector<EventoVelka*> waveEvents;
    bool waveEventsPresent = false;
    // Nominal frequency derived from the frequency records; empty when the log gives none.
    std::optional<float> nominalFrequency;
};

// Walks every record once: counts per parameter, chart marks, exponents, event indexes and the
// profile and wave-event lists. Numbers transients, inrush captures, profiles and wave events,
// recomputes recorder THD values from their harmonics records and narrows index masks where a
// channel must not be charted, so it needs the list writable. `pump`, when given, is called
// every SurveyPumpRecords records.
RecordSurvey SurveyRecords(const Configuration& config, qz::vector& records,
    std::size_t screenCount, const std::function<void()>& pump = {});
inline constexpr std::uint32_t SurveyPumpRecords = 1 << 16;

// The counters of the kind's row.
KindCounters CountersOfKind(std::uint8_t kind);

// The nominal frequency (Hz) that a mean measured frequency suggests: 400 above the midpoint
// of 60 and 400, else 60 above the quadratic mean of 50 and 60, else 50. Empty when there is
// nothing to average.
std::optional<float> NominalFrequencyFromMean(double frequencySum, std::int32_t count);

// The nominal voltage (V) a recorder log suggests: 120 when the mean of the first channel's
// averages, taken over the half-cycle RMS records or, without any, over the RMS records, lies
// below 166 V. Empty when it does not or when there is nothing to average.
std::optional<float> RecorderNominalVoltage(const qz::vector& records);
