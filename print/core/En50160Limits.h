#pragma once
// The published limits for low-voltage public supply that the EN50160 report checks: every
// limit the evaluator applies and the report prints comes from this one table.
#include <array>
#include <limits>
#include <span>

namespace en50160 {

enum class Measure {
    Voltage, // 10-min mean RMS voltage, % deviation from the nominal voltage
    Frequency, // 10-s mean frequency, % deviation from the nominal frequency
    Flicker, // long-term flicker severity Plt
    Unbalance, // negative-sequence voltage unbalance, %
    Thd, // total harmonic distortion of the voltage, %
    Harmonic, // one harmonic voltage, % of the nominal voltage
};

inline constexpr double NoBound = std::numeric_limits<double>::infinity();

struct Limit {
    Measure measure;
    int order = 0; // harmonic order; 0 for the other measures
    double lower = -NoBound; // inclusive, in the measure's unit
    double upper = NoBound; // inclusive
    double requiredShare = 0; // % of the week's intervals that must lie within
};

// In report order: for each measure its share rule first, then its "always" rule.
std::span<const Limit> Limits();

// The lowest and highest harmonic order the table limits.
inline constexpr int FirstHarmonicOrder = 2;
inline constexpr int LastHarmonicOrder = 25;

// Event classification: dips by residual voltage (% of nominal) and duration, swells by
// highest voltage and duration, interruptions by duration.
inline constexpr std::array<double, 4> DipResidualFloors { 80, 70, 40, 5 }; // rows top-down
// Seconds; the standard's tables end at 1 min, longer events get a column of their own.
inline constexpr std::array<double, 5> DipDurationCeilings { 0.2, 0.5, 1, 5, 60 };
inline constexpr std::array<double, 1> SwellLevelFloors { 120 }; // row 0: above 120 %
inline constexpr std::array<double, 3> SwellDurationCeilings { 0.5, 5, 60 }; // seconds
inline constexpr double ShortInterruptionCeiling = 180; // seconds

inline constexpr int DipRows = int(DipResidualFloors.size()) + 1;
inline constexpr int DipColumns = int(DipDurationCeilings.size()) + 1;
inline constexpr int SwellRows = int(SwellLevelFloors.size()) + 1;
inline constexpr int SwellColumns = int(SwellDurationCeilings.size()) + 1;

// Row and column of an event in its table. A dip recorded above 90 % (an instrument threshold
// set higher than the standard's) counts in the top row; an event longer than the last
// ceiling counts in the column after it, so no recorded event is left out.
int DipRow(double residualPercent);
int DipColumn(double seconds);
int SwellRow(double levelPercent);
int SwellColumn(double seconds);

} // namespace en50160
