#pragma once
// Power-quality events laid over the time charts: interruptions and periods without
// measurements as bands with their duration above them, dips and swells as triangles at their
// extreme value, rapid voltage changes as crosses at the nominal voltage, transients as
// diamonds under the plotted values. The mark series carry reserved titles, by which the
// cursor read-out and the main window's commands skip them.
#include "charts/BuilderContext.h"
#include "model/Dip.h"
#include "model/Instrument.h"
#include "platform/chart/ChartColumn.h"

#include <QString>

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

struct Interrupcion;
struct Transitorio;
struct VRT;
class CacheManager;
namespace platform {
class Chart;
}

namespace charts {

// Fixed mark colours (blue-green-red).
inline constexpr std::int32_t kDipColor = 0x008000;
inline constexpr std::int32_t kSwellColor = 0x0000FF;
inline constexpr std::int32_t kInterruptionColor = 0xC0C0C0;
inline constexpr std::int32_t kNoMeasurementColor = 0xFFFFFF;
inline constexpr std::int32_t kTransientColor = 0xFF0000;

// The events of one channel, in their order. Dips come back as copies with the extreme value
// divided by 10 to exponents[channel]; the cached records keep theirs.
std::vector<const Interrupcion*> FiltrarInterrupciones(
    std::span<const Interrupcion> records, int channel);
std::vector<Dip> FiltrarDips(
    std::span<const Dip> records, int channel, const std::int32_t* exponents);
std::vector<const VRT*> FiltrarVRT(std::span<const VRT> records, int channel);
std::vector<const Transitorio*> FiltrarTransitorios(
    std::span<const Transitorio> records, int channel);

// Where the interruption bands take their height from.
enum class InterruptionMode {
    LeftAxis = 0, // the left axis' range, no axis change
    RightToLeft = 1, // the right axis' range, which the left axis takes too
    LeftToRight = 2, // the left axis' range, which the right axis takes too
};

// A duration to the nearest millisecond, whole days carried into the hours; 64-bit, so
// events of thousands of hours keep their length.
struct DurationParts {
    long long totalMilliseconds = 0;
    long long hours = 0;
    int minutes = 0;
    int seconds = 0;
    int milliseconds = 0;
};
// Negative or not finite durations count as 0.
DurationParts splitDuration(double durationDays);

// The duration label of an interruption: "59m:59s" below an hour, "1h.0m.0s" below a day,
// "1d.2h.0m.0s" from a day on.
QString durationLabel(double durationDays);

// The dips and swells of one channel as columns of time and extreme value (divided by 10 to
// the channel's exponent), the dips' apart from the swells'. An event's channel is read as the
// instrument's input (model/ChannelNames.h: ChannelOfInput).
struct DipSwellColumns {
    platform::ChartColumn dipTimes;
    platform::ChartColumn dipValues;
    platform::ChartColumn swellTimes;
    platform::ChartColumn swellValues;
    bool empty() const { return dipTimes.size() + swellTimes.size() == 0; }
};
DipSwellColumns dipSwellColumns(std::span<const Dip> records, Instrument instrument, int channel,
    const std::int32_t* exponents);
// The same for the cache's window, the records of every kind whose row marks them as dips or
// swells, made once and shared by every chart and page drawn from it.
DipSwellColumns cachedDipSwellColumns(
    CacheManager& cache, Instrument instrument, int channel, const std::int32_t* exponents);

// The window's events of `channel` of every kind whose row gives them the mark, kind by kind:
// interruptions and periods without measurements (with, on a recorder's log, those of channel
// 0, which stop every channel), rapid voltage changes, transients (of every channel for -1).
// Their channels are read as the instrument's inputs. They lie where the cache keeps them,
// copied or not, while it lives.
std::vector<const Interrupcion*> cachedInterruptions(
    const CacheManager& cache, Instrument instrument, int channel);
std::vector<const VRT*> cachedRapidChanges(
    const CacheManager& cache, Instrument instrument, int channel);
std::vector<const Transitorio*> cachedTransients(
    const CacheManager& cache, Instrument instrument, int channel);

// Each band's duration stands over the middle of the band's part in the window [from, to],
// readable where the band began before the window or lasts beyond it.
void MarcarInterrupciones(platform::Chart& chart, const std::vector<const Interrupcion*>& records,
    InterruptionMode mode, double from = -std::numeric_limits<double>::infinity(),
    double to = std::numeric_limits<double>::infinity());
// colors[0] for dips, colors[1] for swells; `marks` shows the triangles and their values.
void MarcarDipsSwells(platform::Chart& chart, const BuilderContext& context,
    const std::int32_t* colors, const DipSwellColumns& columns, bool marks);
void MarcarDipsSwells(platform::Chart& chart, const BuilderContext& context,
    const std::int32_t* colors, const std::vector<Dip>& records, bool marks);
void MarcarVRT(platform::Chart& chart, const BuilderContext& context, const std::int32_t* colors,
    const std::vector<const VRT*>& records);
// The cached dips and swells of channel 0, divided by 10^exponents[0], as marks without values:
// pages other than Voltage and Current show the voltage events of the first phase.
void marcarDipsSwellsCanal0(
    platform::Chart& chart, const BuilderContext& context, const std::int32_t* exponents);
// The instrument of the builder's log (Unknown without one).
Instrument instrumentOf(const BuilderContext& context);
// The cached interruptions and periods without measurements of `channel` as bands.
void marcarInterrupcionesCanal(
    platform::Chart& chart, const BuilderContext& context, int channel, InterruptionMode mode);

// The last step of a page with quantities on both vertical axes: an axis without a checked
// quantity loses its title and labels, and the interruption bands of `channel` take their
// height from an axis in use; no bands while nothing is checked.
void finishBothAxes(platform::Chart& chart, const BuilderContext& context, int channel,
    bool leftChecked, bool rightChecked);

void MarcarTransitorios(platform::Chart& chart, const BuilderContext& context,
    const std::vector<const Transitorio*>& records);

} // namespace charts
