#pragma once
// Stair-step series of a quantity's maximum, average and minimum per recording interval, and
// the extracts that cut one channel and one time window out of the cached records. Values are
// kept as whole columns, so a million records become three vectors, not a million objects.
#include "charts/BuilderContext.h"
#include "model/Instrument.h"
#include "model/RecordValues.h"
#include "model/TimeWindow.h"
#include "platform/chart/ChartColumn.h"
#include "platform/core/LargeBlockAllocator.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

class MedidaWindow;
struct Medida;
struct Pst;
struct UnbalanceVn;
namespace platform {
class Chart;
enum class ChartAxisId;
} // namespace platform

namespace charts {

// One channel's values, time-ordered as the records were, already divided by the exponent.
struct StairColumns {
    std::uint8_t kindTag = 0; // of the records the values come from
    platform::LargeVector<double> time;
    platform::LargeVector<double> max;
    platform::LargeVector<double> avg;
    platform::LargeVector<double> min;
    // Set instead of `time` by the channel cuts; channels cut together that hold the same
    // records share it.
    platform::ChartColumn sharedTime;
    // Set instead of max, avg and min by the channel cuts: columns of the records' own float
    // values where no scale divides them (exact, in half the memory), else of doubles.
    platform::ChartColumn maxColumn;
    platform::ChartColumn avgColumn;
    platform::ChartColumn minColumn;
    // The own time of a first record stamped at the window's start (stairTime); NaN when it
    // stands at its own time.
    double leadTime = std::numeric_limits<double>::quiet_NaN();
    // The channels the values stand for, which a period without measurements ends as the
    // record cache says; none for values a period does not end (sums over intervals).
    std::optional<std::uint8_t> channels;

    bool empty() const { return size() == 0; }
    std::size_t size() const { return sharedTime ? sharedTime.size() : time.size(); }
    std::span<const double> times() const
    {
        return sharedTime ? sharedTime.doubles() : std::span<const double>(time);
    }
    void reserve(std::size_t n);
    void push(double t, double maxValue, double avgValue, double minValue);
};

// A window's stairs start at its start: the record that leads its records (its kind's last
// one before the window, which the record cache hands stair readers) holds from there up to
// the window's first record, so it stands at the start; every other record at its own time.
inline double stairTime(double time, double start)
{
    return TimeBefore(time, start) ? start : time;
}
// Time-ordered `records` (or pointers to them) from the last one before `start`, when none lies
// at start; from the first at start otherwise.
template<class T> std::span<const T> heldFrom(std::span<const T> records, double start)
{
    const auto timeOf = [](const T& r) {
        if constexpr (std::is_pointer_v<T>)
            return r->time;
        else
            return r.time;
    };
    const auto inside = std::partition_point(
        records.begin(), records.end(), [&](const T& r) { return TimeBefore(timeOf(r), start); });
    const bool led =
        inside != records.begin() && (inside == records.end() || TimeAfter(timeOf(*inside), start));
    return records.subspan(std::size_t(inside - records.begin()) - (led ? 1 : 0));
}

// Where the values of a stair with points at `times` (ascending) end at `ends` (ascending):
// the positions before which a point without a value goes, and its time. A value held across
// an end stops there; one recorded at the end's own millisecond is read there and stops a
// millisecond later.
std::vector<std::pair<std::size_t, double>> stairBreaks(
    std::span<const double> times, std::span<const double> ends);
// Puts a point without a value (NaN) at each of those places in the columns.
void endAtGaps(StairColumns& values, std::span<const double> ends);
template<class Vector>
void endAtGaps(Vector& times, Vector& values, std::span<const double> ends)
{
    const auto breaks = stairBreaks(times, ends);
    if (breaks.empty())
        return;
    const std::size_t n = times.size();
    times.resize(n + breaks.size());
    values.resize(n + breaks.size());
    // From the back: each point moves up by the count of breaks at or before its position.
    std::size_t b = breaks.size();
    const auto placeBreaksAt = [&](std::size_t position, std::size_t offset) {
        for (; b > 0 && breaks[b - 1].first == position; --b) {
            times[offset + b - 1] = breaks[b - 1].second;
            values[offset + b - 1] = std::numeric_limits<double>::quiet_NaN();
        }
    };
    placeBreaksAt(n, n);
    for (std::size_t i = n; i-- > 0;) {
        times[i + b] = times[i];
        values[i + b] = values[i];
        placeBreaksAt(i, i);
    }
}

// Kinds whose values a chart shows divided by 10 to the exponent of their chart.
bool isScaledKind(std::uint8_t tag);
// Scaled kinds of one value per record: the value sits at slot 0 whatever the channel.
bool isSingleValueKind(std::uint8_t tag);

// The records of `channel` with start <= time <= end (a NaN time is dropped), led by the last
// one before start (stamped at start), scaled for the kind by exponents[channel].
StairColumns ExtraerCanal(std::span<const Medida> records, std::uint8_t tag, int channel,
    const std::int32_t* exponents, double start, double end);
StairColumns ExtraerCanal(const MedidaWindow& records, std::uint8_t tag, int channel,
    const std::int32_t* exponents, double start, double end);
// ExtraerCanal of all eight channels in one pass over the records. Channels held by every
// record of the cut share one time column. `pump`, when given, is called every
// ExtractPumpRecords records.
std::array<StairColumns, 8> ExtraerCanales(const MedidaWindow& records, std::uint8_t tag,
    const std::int32_t* exponents, double start, double end,
    const std::function<void()>& pump = {});
inline constexpr std::size_t ExtractPumpRecords = 1 << 16;

// Values of `channel` of records that all hold it. On a clamp-meter log (instrument '3') the
// current channel 4 is always read from slot 1.
StairColumns columnsOf(std::span<const Medida> records, int channel, Instrument instrument);
// The record's own maximum, average and minimum, from `start` on as heldFrom and stairTime say.
StairColumns columnsOf(
    std::span<const UnbalanceVn> records, double start = -std::numeric_limits<double>::infinity());
// The values each record holds at `at`, read by its layout's way to values, from `start` on as
// heldFrom and stairTime say; a record without values there is passed over.
template<class T>
StairColumns valueColumnsOf(std::span<const T> records, ValuePlace at,
    double start = -std::numeric_limits<double>::infinity())
{
    StairColumns out;
    records = heldFrom(records, start);
    out.reserve(records.size());
    for (const T& r : records) {
        const std::optional<RecordValues> v = ValuesAt(r, at);
        if (!v)
            continue;
        if (out.empty()) {
            out.kindTag = r.kindTag;
            out.channels = r.channelMask;
            if (TimeBefore(r.time, start))
                out.leadTime = r.time;
        }
        out.push(stairTime(r.time, start), v->max, v->avg, v->min);
    }
    return out;
}
// The slot of the first record's `channel`, used for every record.
StairColumns steppedColumnsOf(std::span<const Medida> records, int channel);

// The page whose series flags a kind follows: the Power page for the power kinds, else the
// Voltage and Current page.
int flagsPageOfKind(std::uint8_t tag);
// The same for system-wide triples: the Power page for the unbalance power kinds 13 and 142,
// else the Frequency / Unbalance page.
int flagsPageOfUnbalanceKind(std::uint8_t tag);

// Appends the Min, Max and Avg series (in this order) as inverted stairs on `axis`, titled
// `title` + " " + the Min/Max/Avg caption, coloured colors[2], [0], [1], active by the flags of
// page `flagsPage`. The title "ignorar" keeps the three out of the legend. The columns move
// into the series, ended at the periods without measurements of their channels.
void AnyadirSeriesMaxMedMin(platform::Chart& chart, const BuilderContext& context,
    const std::int32_t* colors, StairColumns values, platform::ChartAxisId axis,
    const QString& title, int flagsPage);

// One series of the maximum (colors[0]) or the average (colors[1]) of records of `kind`, active
// by the Power page's Max or Avg flag; empty columns give a series without points.
void AnyadirSerieMax(platform::Chart& chart, const BuilderContext& context,
    const std::int32_t* colors, const StairColumns& values, platform::ChartAxisId axis,
    const QString& title, std::uint8_t kind);
void AnyadirSerieMed(platform::Chart& chart, const BuilderContext& context,
    const std::int32_t* colors, const StairColumns& values, platform::ChartAxisId axis,
    const QString& title, std::uint8_t kind);

// One always-active series of the value of `channel` of each record that carries the channel
// (kept under the instrument's input that stands for it), from `start` on as heldFrom and
// stairTime say, titled as given; none when no record does.
// `ends`: as for endAtGaps.
void AnyadirSerieValor(platform::Chart& chart, std::int32_t color, std::span<const Pst> records,
    Instrument instrument, int channel, platform::ChartAxisId axis, const QString& title,
    double start = -std::numeric_limits<double>::infinity(), std::span<const double> ends = {});

} // namespace charts
