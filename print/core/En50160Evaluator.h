#pragma once
// Evaluates a log against the EN50160 limits in one pass over its records, week by week: the
// weeks are 7-day periods counted from the first record. Each record's average is one
// interval of the share rules; dips, swells and interruptions are counted in their tables.
#include "print/core/En50160Limits.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

struct Configuration;
namespace qz {
class vector;
}

namespace en50160 {

inline constexpr int PhaseCount = 3;
inline constexpr double WeekDays = 7.0; // a week's length as a date-time

struct Tally {
    std::uint32_t intervals = 0;
    std::uint32_t within = 0;

    // % of the intervals within the limit; 0 without intervals.
    double Share() const;
    bool Passes(double requiredShare) const;
};

// One limit of one week: a tally per phase, or for a measure of the whole system (frequency,
// unbalance) in phase 0 alone.
struct LimitResult {
    std::array<Tally, PhaseCount> phases;

    bool Recorded() const;
    // Fails when any recorded phase fails; none when nothing was recorded.
    std::optional<bool> Verdict(const Limit& limit) const;
};

struct EventCounts {
    std::array<std::array<std::uint32_t, DipColumns>, DipRows> dips {};
    std::array<std::array<std::uint32_t, SwellColumns>, SwellRows> swells {};
    std::uint32_t shortInterruptions = 0;
    std::uint32_t longInterruptions = 0;
    std::uint32_t unclassified = 0; // dips or swells without a recorded voltage
};

// The characteristics a week is judged on, each on its own means.
inline constexpr std::array<Measure, 6> Characteristics { Measure::Voltage, Measure::Frequency,
    Measure::Flicker, Measure::Unbalance, Measure::Thd, Measure::Harmonic };

// How many of a characteristic's own intervals in a week hold a mean.
struct Coverage {
    std::uint32_t recorded = 0;
    std::uint32_t inWeek = 0; // 0 when the log holds no such mean at all

    // A mean in every interval of the week's 7 days.
    bool Whole() const { return inWeek > 0 && recorded >= inWeek; }
};

struct Week {
    long index = 0; // 0 for the week of the first record; weeks without a record are left out
    double start = 0; // date-time of the week's first instant
    double end = 0; // start + 7 days, or the log's last record time when sooner
    // Recording intervals of the week that hold any mean, of all the week's intervals.
    std::uint32_t intervalsRecorded = 0;
    std::uint32_t intervalsInWeek = 0;
    // Each characteristic's own intervals, counted from its own first value at the rate the
    // log holds it: the 10-s frequency in 10 s, long-term flicker typically in two hours, the
    // others in the recording interval or the instrument's own for that kind. Only a
    // characteristic whose means cover the week gets a verdict, so days one of them lacks are
    // never judged on what the others hold.
    std::array<Coverage, Characteristics.size()> coverage;
    // Every characteristic the log records covers the week.
    bool complete = false;
    std::vector<LimitResult> limits; // parallel to Limits()
    EventCounts events;

    const Coverage& CoverageOf(Measure m) const { return coverage[std::size_t(m)]; }
    // The verdict of Limits()[limit]: none when nothing was recorded or its characteristic's
    // means leave an interval of the week empty.
    std::optional<bool> Verdict(std::size_t limit) const;
};

enum class FrequencySource { None, TenSeconds, LogInterval };
// Where the supply voltage came from: the RMS voltage records, or the voltage channels of the
// voltage-and-current or half-cycle records of the instruments that log no RMS records.
enum class VoltageSource { None, RmsVoltage, Measurement, HalfCycle };

struct Evaluation {
    std::vector<Week> weeks;
    double nominalVoltage = 0;
    double nominalFrequency = 0;
    FrequencySource frequency = FrequencySource::None;
    VoltageSource voltage = VoltageSource::None;
    bool phaseToPhase = false; // the voltages and the nominal are those between phases
    // False for an instrument that records no events: its empty event tables mean nothing.
    bool eventsRecorded = true;
    bool cancelled = false;
};

// Voltages are taken phase to neutral, or phase to phase on the wirings without a neutral,
// against the configuration's nominal voltage at the primary side; on phase-to-phase values a
// nominal given phase to neutral is scaled by the square root of 3. Harmonics of phases 1 to 3
// are taken against their fundamental; with no nominal frequency set, the first frequency
// value chooses 50 or 60 Hz. `cancel`, when set, stops the pass early and marks the result.
Evaluation Evaluate(const qz::vector& records, const Configuration& config,
    const std::atomic<bool>* cancel = nullptr);

} // namespace en50160
