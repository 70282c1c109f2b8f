/*
 * Counts dips and swells in tables of depth by duration and supplies the points of the ITIC and
 * CBEMA curves. A row found from the percentage and a column found from the milliseconds make one
 * index into a flat table stored row by row. An event whose percentage fits no row is not counted.
 */
#include "charts/DipSwellTable.h"

#include <cmath>

namespace charts {

namespace {

// Must ascend, since column takes the first bound that holds. The first and last columns have no
// entry here, hence the two fewer.
constexpr long long kDipUpperBounds[kDipColumns - 2] = { 200, 500, 1000, 5000, 60000 };
constexpr long long kSwellUpperBounds[kSwellColumns - 2] = { 500, 5000, 60000 };

// The first column below 10 ms, the last above 60 s; upper bounds inclusive in between.
int column(long long ms, std::span<const long long> upperBounds)
{
    // Negative durations land here too. For dips, 200 ms gives column 1, 201 ms column 2 and 60001
    // ms column 6.
    if (ms < 10)
        return 0;
    for (std::size_t i = 0; i < upperBounds.size(); ++i)
        if (ms <= upperBounds[i])
            return int(i) + 1;
    return int(upperBounds.size()) + 1;
}

// Neighbouring X values such as 2999 and 3000 make the drop from 140 to 120 almost vertical.
constexpr CurvePoint kIticUpper[] = { { 100, 500 }, { 1000, 200 }, { 2999, 140 }, { 3000, 120 },
    { 20000, 120 }, { 499999, 120 }, { 500000, 110 }, { 10000000, 110 }, { 100000000, 110 } };
constexpr CurvePoint kIticLower[] = { { 19998, 0 }, { 19999, 40 }, { 20000, 70 }, { 499999, 70 },
    { 500000, 80 }, { 9999999, 80 }, { 10000000, 90 }, { 100000000, 90 } };
constexpr CurvePoint kCbemaUpper[] = { { 0.002, 350 }, { 0.006, 300 }, { 0.019, 250 },
    { 0.06, 200 }, { 0.2, 150 }, { 0.5, 130 }, { 1, 120 }, { 10, 110 }, { 120, 106 },
    { 1000, 106 } };
constexpr CurvePoint kCbemaLower[] = { { 0.5, 0 }, { 1, 30 }, { 6, 58 }, { 30, 80 }, { 120, 87 },
    { 1000, 87 } };

} // namespace

int dipColumn(long long milliseconds)
{
    return column(milliseconds, kDipUpperBounds);
}

int swellColumn(long long milliseconds)
{
    return column(milliseconds, kSwellUpperBounds);
}

std::optional<int> dipRow(double percent)
{
    // Written as a negation so that NaN is refused along with negative values; 90 itself is no
    // longer a dip.
    if (!(percent >= 0) || percent >= 90)
        return std::nullopt;
    if (percent >= 80)
        return 0;
    if (percent >= 70)
        return 1;
    if (percent >= 40)
        return 2;
    if (percent >= 5)
        return 3;
    return 4;
}

std::optional<int> swellRow(double percent)
{
    if (percent >= 120)
        return 0;
    // Exactly 110 is not a swell, while exactly 120 belongs to row 0 above. NaN fails both tests.
    if (percent > 110)
        return 1;
    return std::nullopt;
}

void ClasificarDip(TablaDips& table, long long milliseconds, double percent)
{
    if (const auto row = dipRow(percent))
        ++table[std::size_t(*row * kDipColumns + dipColumn(milliseconds))];
}

void ClasificarSwell(TablaSwells& table, long long milliseconds, double percent)
{
    if (const auto row = swellRow(percent))
        ++table[std::size_t(*row * kSwellColumns + swellColumn(milliseconds))];
}

std::optional<double> percentOfNominal(double volts, int ptRatio, double nominalVolts)
{
    const double base = double(ptRatio) * nominalVolts;
    // Refuses NaN and negative volts, and a base that is zero, negative or not finite, before
    // dividing.
    if (!(volts >= 0) || !(base > 0) || !std::isfinite(base))
        return std::nullopt;
    // With a ratio of 10 and 230 V nominal, 2070 V is 90 percent. Huge volts can still overflow,
    // hence the second check.
    const double percent = 100.0 * volts / base;
    if (!std::isfinite(percent))
        return std::nullopt;
    return percent;
}

MicrosecondRange topAxisRange(double nominalFrequency)
{
    const double f =
        nominalFrequency > 0 && std::isfinite(nominalFrequency) ? nominalFrequency : 50;
    // 50 Hz gives 20 and 20000000, 60 Hz gives 16 and 16666666; an unusable frequency counts as
    // 50.
    return { std::trunc(1e3 / f), std::trunc(1e9 / f) };
}

std::span<const CurvePoint> iticUpper()
{
    return kIticUpper;
}
std::span<const CurvePoint> iticLower()
{
    return kIticLower;
}
std::span<const CurvePoint> cbemaUpper()
{
    return kCbemaUpper;
}
std::span<const CurvePoint> cbemaLower()
{
    return kCbemaLower;
}

} // namespace charts
