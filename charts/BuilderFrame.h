#pragma once
// What every chart builder shares: the choice of record cache, the start of a build (the
// chart emptied, the legend styled), the time axis, unit prefixes, the line frequency and the
// transient sample rate, and the wirings whose voltages are phase to phase.
#include <QString>

#include <cstdint>
#include <span>

class CacheManager;
struct Configuration;
namespace qz {
class vector;
}
namespace platform {
class Chart;
struct RegionalFormats;
} // namespace platform

namespace charts {

class BuilderTexts;
struct BuilderContext;

// The report's own cache while a report is built for a window other than the log window's.
// Windows are compared exactly; an unordered comparison counts as different.
CacheManager* activeCache(CacheManager* own, bool useAlternative, double alternativeFrom,
    double alternativeTo, CacheManager* alternative);

// Frees every series and styles the legend: readable (black) on the chart that carries the
// legend flag, white without symbols on the others so that stacked plot areas line up.
void startBuild(platform::Chart& chart, bool legendFlag, bool legendVisible);

// Both vertical axes shown with their lines and a blank title, for the builder to name.
void showVerticalAxes(platform::Chart& chart);
// Volts on the left axis, Amps on the right, both with a grid and value labels: the axes of the
// capture pages.
void showVoltsAmpsAxes(platform::Chart& chart, const BuilderTexts& texts);
// The same with grid and value labels on both, for pages with quantities on either axis.
void showValueAxes(platform::Chart& chart);

// With no option checked, checks the first whose kind (by `kindOf`) the log holds.
void checkFirstHeldKind(
    std::span<bool> options, const BuilderContext& context, std::uint8_t (*kindOf)(int));

struct TimeAxisStep {
    double incrementDays;
    const char* format;
};

// The bottom axis' label step and date-time pattern for a window of `lengthDays`, in a log
// whose first and last records lie `logSpanDays` apart (dates are shown from one whole day on,
// years from a window of a year on).
TimeAxisStep timeAxisStep(double lengthDays, double logSpanDays);
// Days between the log's first and last records; 0 without records.
double logSpanDays(const qz::vector* records);
// The bottom axis spans the time window from start to end (days) with the step above; a window
// of one instant, or under a second, spans one recording interval (`interval`, days; a minute
// without one) around it, and a window shorter than its label step spans three steps around
// its middle, so that every axis shows its times. Each stair value holds until the next
// record: when the log goes on after the window (`heldToEnd`), the window's last value, or its
// only one, is drawn up to the window's end however far its next record lies; the log's last
// value holds for an interval. No value holds past the window's end into the room an axis
// spans around a short window: an instant's values stand at the instant alone.
void AjustarEjeTiempo(platform::Chart& chart, double start, double end, double logSpanDays,
    double interval = 0, bool heldToEnd = false);
// Whether the log holds a record after `end`.
bool logGoesOnAfter(const qz::vector* records, double end);
// The same for the log the context holds.
void AjustarEjeTiempo(
    platform::Chart& chart, const BuilderContext& context, double start, double end);

// " k", " M", " G" for the exponents 3, 6, 9; one blank for any other.
QString PrefijoUnidad(int exponent);

// The average of the last frequency record at or before position n; 50 Hz without one.
double BuscarFrecuencia(const qz::vector& records, int n);
// Samples per second of a transient taken at line frequency `frequency` (Hz).
int FrecuenciaMuestreo(double frequency);

// The title line of one capture (a transient, a profile, a wave event): the caption, its
// number " of " the total, five blanks, " c " date and time, its milliseconds and "msec".
QString captureTitle(const QString& caption, long long number, long long total, double time,
    const QString& of, const QString& msec, const platform::RegionalFormats& formats);
// The time of one capture: " c " date and time, its milliseconds and "msec".
QString captureTime(double time, const QString& msec, const platform::RegionalFormats& formats);
// " c " date and time of a capture: the desktop's short date and long time, as the time axes
// and read-outs beside it write them.
QString captureDateTime(double time, const platform::RegionalFormats& formats);

// Wiring codes whose voltage channels are phase to phase.
bool IsPhaseToPhaseWiring(std::int32_t wiring);

} // namespace charts
