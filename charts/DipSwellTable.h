#pragma once
// Dips and swells classed by depth and duration, and the voltage-tolerance curves they are
// plotted against: the tables behind the Dips and Swells page, without widgets.
#include <array>
#include <optional>
#include <span>

namespace charts {

inline constexpr int kDipRows = 5;
inline constexpr int kDipColumns = 7;
inline constexpr int kSwellRows = 2;
inline constexpr int kSwellColumns = 5;

// Row-major counts (cell = row × columns + column).
using TablaDips = std::array<int, kDipRows * kDipColumns>;
using TablaSwells = std::array<int, kSwellRows * kSwellColumns>;

// Duration column of a dip: < 10, ≤ 200, ≤ 500, ≤ 1000, ≤ 5000, ≤ 60000, > 60000 ms.
int dipColumn(long long milliseconds);
// Duration column of a swell: < 10, ≤ 500, ≤ 5000, ≤ 60000, > 60000 ms.
int swellColumn(long long milliseconds);
// Residual-voltage row of a dip (% of nominal, lower bounds inclusive); none at 90 % and
// above, for negative values and for NaN.
std::optional<int> dipRow(double percent);
// Row of a swell: ≥ 120 %, or above 110 %; none otherwise.
std::optional<int> swellRow(double percent);

// Count one event; an event outside every row leaves the table as it was.
void ClasificarDip(TablaDips& table, long long milliseconds, double percent);
void ClasificarSwell(TablaSwells& table, long long milliseconds, double percent);

// The voltage of an event in % of the nominal voltage seen through the PT; none where no
// such percentage exists (nominal ≤ 0, PT 0, an unset negative value, not a number).
std::optional<double> percentOfNominal(double volts, int ptRatio, double nominalVolts);

// The top (µs) axis over the same 0.001 to 1000 cycles as the bottom axis: 20 to 20,000,000
// at 50 Hz or an unset (≤ 0) frequency.
struct MicrosecondRange {
    double minimum;
    double maximum;
};
MicrosecondRange topAxisRange(double nominalFrequency);

struct CurvePoint {
    double x;
    double y;
};
// x in µs, y in % of nominal.
std::span<const CurvePoint> iticUpper();
std::span<const CurvePoint> iticLower();
// x in cycles.
std::span<const CurvePoint> cbemaUpper();
std::span<const CurvePoint> cbemaLower();

} // namespace charts
