#pragma once
// The spectrum of a time window: per harmonic order, THD, TDD and K-factor the mean, the
// smallest and the largest of the records' values, gathered in one pass over each kind.
#include "model/Instrument.h"

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

struct Medida;
struct VHarm;

namespace charts {

inline constexpr int kHarmonicOrders = 51;

// Values seen for one spectrum position. Extremes start from infinity, so any real value (also
// one beyond 10 k) replaces them; a position without values shows 0 for all three.
struct WindowStatistic {
    double sum = 0.0;
    double maximum = -std::numeric_limits<double>::infinity();
    double minimum = std::numeric_limits<double>::infinity();
    int count = 0;

    void add(double value) { add(value, value, value); }
    // The mean takes `value`; the extremes take their own candidates.
    void add(double value, double maximumCandidate, double minimumCandidate);
    double mean() const { return count ? sum / count : 0.0; }
    double shownMaximum() const { return count ? maximum : 0.0; }
    double shownMinimum() const { return count ? minimum : 0.0; }
};

using OrderStatistics = std::array<WindowStatistic, kHarmonicOrders>;

// How a Medida-layout kind's records add to a statistic.
enum class Extremes {
    OfAverages, // the record's average is also its maximum and minimum candidate
    OwnExtremes, // the record's own maximum and minimum
};

// A record of a list that holds either records (the cache's views) or pointers to them.
template<class T> const T& recordOf(const T& r)
{
    return r;
}
template<class T> const T& recordOf(T* r)
{
    return *r;
}

// Adds the average at `channel`'s slot of the record when its mask holds the channel and its
// time lies in [start, end].
void addChannelValue(WindowStatistic& statistic, const Medida& record, int channel, double start,
    double end, Extremes extremes = Extremes::OfAverages);

// Adds the average magnitude of each order below `orderLimit` that the record holds for channel
// `channel` (0-3), kept by the instrument's input. A record without orders for the channel adds
// nothing; each order's mean counts only the records that hold it.
void addRecordOrders(OrderStatistics& orders, const VHarm& record, Instrument instrument,
    int channel, int orderLimit, double start, double end,
    Extremes extremes = Extremes::OfAverages);

// The same for every record of `records`.
template<class Records>
void addChannelValues(WindowStatistic& statistic, const Records& records, int channel, double start,
    double end, Extremes extremes = Extremes::OfAverages)
{
    for (const auto& r : records)
        addChannelValue(statistic, recordOf(r), channel, start, end, extremes);
}

template<class Records>
void addHarmonicOrders(OrderStatistics& orders, const Records& records, Instrument instrument,
    int channel, int orderLimit, double start, double end, Extremes extremes = Extremes::OfAverages)
{
    for (const auto& r : records)
        addRecordOrders(orders, recordOf(r), instrument, channel, orderLimit, start, end, extremes);
}

// Orders the histogram and the time evolution offer: 41 for the clamp meter, 26 for the
// three-phase logger, 51 for the others.
int harmonicOrderCount(Instrument instrument);
// Orders a record is read for: 26 on the logger, else the record's own (at most 51).
int recordOrderLimit(Instrument instrument);

struct OrderLook {
    std::int32_t color; // blue-green-red
    int width;
};
// Colour and pen width of order n's line: colour pairs from order 2 on, odd orders wider.
// `firstOrderColor` is order 1's colour (red, green on the power phase-angle view).
OrderLook orderLook(int order, std::int32_t firstOrderColor);

namespace color {
inline constexpr std::int32_t Black = 0x000000;
inline constexpr std::int32_t Red = 0x0000FF;
inline constexpr std::int32_t Blue = 0xFF0000;
inline constexpr std::int32_t Green = 0x008000;
inline constexpr std::int32_t Lime = 0x00FF00;
inline constexpr std::int32_t Aqua = 0xFFFF00;
inline constexpr std::int32_t Olive = 0x008080;
inline constexpr std::int32_t Gray = 0x808080;
} // namespace color

} // namespace charts
