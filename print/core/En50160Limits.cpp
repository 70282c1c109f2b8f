#include "print/core/En50160Limits.h"

#include <algorithm>

namespace en50160 {
namespace {

constexpr Limit Share(Measure m, double lower, double upper, double share)
{
    return { m, 0, lower, upper, share };
}

constexpr Limit Harmonic(int order, double upper)
{
    return { Measure::Harmonic, order, -NoBound, upper, 95 };
}

constexpr Limit Table[] = {
    Share(Measure::Voltage, -10, 10, 95),
    Share(Measure::Voltage, -15, 10, 100),
    Share(Measure::Frequency, -1, 1, 99.5),
    Share(Measure::Frequency, -6, 4, 100),
    Share(Measure::Flicker, -NoBound, 1, 95),
    Share(Measure::Unbalance, -NoBound, 2, 95),
    Share(Measure::Thd, -NoBound, 8, 95),
    Harmonic(2, 2),
    Harmonic(3, 5),
    Harmonic(4, 1),
    Harmonic(5, 6),
    Harmonic(6, 0.5),
    Harmonic(7, 5),
    Harmonic(8, 0.5),
    Harmonic(9, 1.5),
    Harmonic(10, 0.5),
    Harmonic(11, 3.5),
    Harmonic(12, 0.5),
    Harmonic(13, 3),
    Harmonic(14, 0.5),
    Harmonic(15, 0.5),
    Harmonic(16, 0.5),
    Harmonic(17, 2),
    Harmonic(18, 0.5),
    Harmonic(19, 1.5),
    Harmonic(20, 0.5),
    Harmonic(21, 0.5),
    Harmonic(22, 0.5),
    Harmonic(23, 1.5),
    Harmonic(24, 0.5),
    Harmonic(25, 1.5),
};

// Voltages and durations come as floats and days: 184 V of 230 V is 80 % and a 200 ms dip
// stored in days is 0.2 s, give or take the last bits.
constexpr double kLimitTolerance = 1e-6;

// The index of the first floor the value reaches, else the row after the floors.
template<std::size_t N> int RowByFloors(const std::array<double, N>& floors, double value)
{
    for (std::size_t i = 0; i < N; ++i)
        if (value >= floors[i] - kLimitTolerance)
            return int(i);
    return int(N);
}

// Ranges are closed at the top: 0.2 s is still the first column.
template<std::size_t N> int ColumnByCeilings(const std::array<double, N>& ceilings, double value)
{
    for (std::size_t i = 0; i < N; ++i)
        if (value <= ceilings[i] + kLimitTolerance)
            return int(i);
    return int(N);
}

} // namespace

std::span<const Limit> Limits()
{
    return Table;
}

int DipRow(double residualPercent)
{
    return RowByFloors(DipResidualFloors, residualPercent);
}

int DipColumn(double seconds)
{
    return ColumnByCeilings(DipDurationCeilings, seconds);
}

int SwellRow(double levelPercent)
{
    return RowByFloors(SwellLevelFloors, levelPercent);
}

int SwellColumn(double seconds)
{
    return ColumnByCeilings(SwellDurationCeilings, seconds);
}

} // namespace en50160
