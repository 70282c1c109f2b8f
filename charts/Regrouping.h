#pragma once
// Thinning of one kind and one channel into time buckets before plotting. A level bucket keeps
// the largest maximum, the smallest minimum and the mean of the averages of its records; an
// increment bucket is the rise of a running total (energy, losses, costs) over the bucket.
// Results are written straight into stair columns tagged with the result kind, so the series
// flags of that kind apply; the cached records are only read.
#include "charts/MinAvgMax.h"

#include <cstdint>
#include <span>

struct Medida;
struct UnbalanceVn;

namespace charts {

// Bucket length (days) of level thinning for a window of `span` days: 250 ms under 3 h up to
// 600 s from 15 days on, never shorter than the log's interval.
double PasoAgrupacion(double span, double logInterval);

// The level routines, each with its result kind and its own list of divided kinds.
enum class LevelRoutine {
    PActiva,
    CosenoPhi,
    EfficiencyFactor,
    Mains1V3s,
    UnbalanceVn,
};
enum class IncrementRoutine {
    PActiva, // one reading: the average on analyser log-store logs, else the maximum
    ActLoadUnbalance, // maximum, average and minimum, each its own total
};

// Records of `kind` holding `channel` in [from, to], led by the last one before from (stamped
// at from), as level buckets; values divided by
// 10^exponents[channel] when the routine divides the kind. Records with a value that is not a
// number are left out; a bucket that took nothing emits nothing.
StairColumns AgruparNivel(LevelRoutine routine, std::span<const Medida> records, double from,
    double to, std::uint8_t kind, int channel, double logInterval, const std::int32_t* exponents);
// System-wide records: every record of `kind` counts, whatever its channels.
StairColumns AgruparUnbalanceVn(std::span<const UnbalanceVn> records, double from, double to,
    std::uint8_t kind, int channel, double logInterval, const std::int32_t* exponents);

// The rise of the totals of `channel` per bucket of `bucketLength` days, stamped at the
// bucket's start and divided by 10^exponents[channel]. A bucket without a reading before it
// emits nothing. A length <= 0 takes the log interval, else the level length of the window.
StairColumns AgruparIncrementos(IncrementRoutine routine, std::span<const Medida> records,
    double from, double to, std::uint8_t kind, int channel, double bucketLength, double logInterval,
    const std::int32_t* exponents, Instrument instrument);

} // namespace charts
