/*
 * Prepares what the charts of a page have in common: an empty chart with its legend, the value
 * axes, the time axis, and the titles of captures. startBuild goes first, as it drops the series;
 * AjustarEjeTiempo goes after the series are filled, because it reads their last points to decide
 * how far the last value is drawn. Times and lengths are in days throughout, so seconds and hours
 * are fractions of 1.
 */
#include "charts/BuilderFrame.h"

#include "charts/BuilderContext.h"
#include "charts/BuilderTexts.h"
#include "model/CacheManager.h"
#include "model/ChannelSets.h"
#include "model/Configuration.h"
#include "model/RecordList.h"
#include "model/TimeWindow.h"
#include "model/UnbalanceVn.h"
#include "platform/chart/Chart.h"
#include "platform/core/FormatDateTime.h"

#include <algorithm>
#include <cmath>

namespace charts {

namespace {

constexpr double kSecond = 1.0 / 86400.0; // in days
constexpr double kMillisecond = kSecond / 1000;
constexpr double kMinute = 60 * kSecond;
constexpr double kHour = 60 * kMinute;
constexpr long long kDaysOfYear = 365;
constexpr int kLegendFontSize = 7;
constexpr std::uint8_t kFrequencyTag = Frecuencia::KindTag;
constexpr double kDefaultLineFrequency = 50.0; // Hz

} // namespace

// The bounds are compared exactly: when the alternative window is the one the own cache already
// covers, the own cache serves it. Otherwise the result is the alternative as passed, which may be
// null.
CacheManager* activeCache(CacheManager* own, bool useAlternative, double alternativeFrom,
    double alternativeTo, CacheManager* alternative)
{
    if (!useAlternative)
        return own;
    if (own && own->From() == alternativeFrom && own->To() == alternativeTo)
        return own;
    return alternative;
}

void startBuild(platform::Chart& chart, bool legendFlag, bool legendVisible)
{
    chart.clearSeries();
    platform::ChartLegend& legend = chart.legend();
    legend.setVisible(legendVisible);
    legend.setFontSize(kLegendFontSize);
    // The flag chooses between black text with series symbols and white text without them; whether
    // the legend shows at all is the separate legendVisible.
    const QColor ink = legendFlag ? Qt::black : Qt::white;
    legend.setTextColor(ink);
    legend.setFrameColor(ink);
    legend.setSymbolsVisible(legendFlag);
}

void showVoltsAmpsAxes(platform::Chart& chart, const BuilderTexts& texts)
{
    chart.leftAxis().setTitle(texts.text("CadenaVolts"));
    chart.rightAxis().setTitle(texts.text("CadenaAmps"));
    for (platform::ChartAxis* axis : { &chart.leftAxis(), &chart.rightAxis() }) {
        axis->setVisible(true);
        axis->setGridVisible(true);
        axis->setLabelsVisible(true);
    }
}

// An existing choice is left alone, even if the log holds none of its kind. When no option's kind
// is held, all stay unchecked.
void checkFirstHeldKind(
    std::span<bool> options, const BuilderContext& context, std::uint8_t (*kindOf)(int))
{
    if (std::find(options.begin(), options.end(), true) != options.end())
        return;
    for (std::size_t i = 0; i < options.size(); ++i)
        if (context.holdsKind(kindOf(int(i)))) {
            options[i] = true;
            return;
        }
}

// Picks label distance and format from the window's length, in whole units cut down: 2.9 days is
// handled as two and gets a label every 12 hours. The rows run from long to short, so each test
// relies on the longer ones having failed.
TimeAxisStep timeAxisStep(double lengthDays, double logSpanDays)
{
    // The log's span decides, not the window's: a three-hour window has labels every 15 minutes,
    // with the date in a log of five days and without it in a log of 20 hours.
    const bool dated = std::trunc(logSpanDays) != 0;
    const auto days = static_cast<long long>(std::trunc(lengthDays));
    if (days >= kDaysOfYear)
        return { 1.0, "d/m/yyyy" };
    if (days >= 3)
        return { 1.0, "d/m" };
    if (days == 2)
        return { 12 * kHour, "d/m h'h'" };
    if (days == 1)
        return { 6 * kHour, "d/m h'h'" };
    const auto hours = static_cast<long long>(std::trunc(lengthDays * 24));
    const char* withDate = "d/m hh:mm";
    if (hours >= 12)
        return { 2 * kHour, dated ? withDate : "h'h'" };
    if (hours >= 7)
        return { kHour, dated ? withDate : "h'h'" };
    if (hours >= 4)
        return { 30 * kMinute, dated ? withDate : "hh:mm" };
    if (hours >= 2)
        return { 15 * kMinute, dated ? withDate : "hh:mm" };
    if (hours == 1)
        return { 10 * kMinute, dated ? withDate : "hh:mm" };
    // The tenth of a minute absorbs rounding in the day fractions, so a window of two minutes is
    // not taken for one. It also moves the limits: from 54 seconds on a window counts as one
    // minute.
    const auto minutes = static_cast<long long>(std::trunc(lengthDays * 1440 + 0.1));
    if (minutes > 30)
        return { 5 * kMinute, dated ? withDate : "hh:mm" };
    if (minutes >= 6)
        return { kMinute, dated ? withDate : "hh:mm" };
    if (minutes >= 2)
        return { 30 * kSecond, dated ? withDate : "hh:mm:ss" };
    if (minutes == 1)
        return { 10 * kSecond, dated ? withDate : "hh:mm:ss" };
    return { 5 * kSecond, dated ? withDate : "hh:mm:ss" };
}

// A missing or empty log spans 0 days, which leaves the date out of labels under a day.
double logSpanDays(const qz::vector* records)
{
    return records && !records->IsEmpty() ? records->LastTime() - records->FirstTime() : 0.0;
}

bool logGoesOnAfter(const qz::vector* records, double end)
{
    return records && !records->IsEmpty() && TimeAfter(records->LastTime(), end);
}

void AjustarEjeTiempo(platform::Chart& chart, double start, double end, double logSpanDays,
    double interval, bool heldToEnd)
{
    const bool usableInterval = std::isfinite(interval) && interval > 0;
    const double windowEnd = end;
    // The From and To pickers show whole seconds: a window under a second is one instant to
    // the user (To may hold the milliseconds of the log's last record).
    if (!(end - start >= kSecond - kMillisecond / 2)) {
        // An end that is not after the start leaves the start as the middle. With an interval of
        // 10 minutes the window becomes 5 minutes to either side; without a usable one it is a
        // minute in all.
        const double middle = end > start ? start + (end - start) / 2 : start;
        const double half = (usableInterval ? interval : kMinute) / 2;
        start = middle - half;
        end = middle + half;
    }
    TimeAxisStep step = timeAxisStep(end - start, logSpanDays);
    // A window shorter than its label step may hold no label at all (a short band drawn with
    // the mouse, the instant of a log of sub-second records): three steps around its middle
    // hold two labels inside, away from the ends where a label may not fit.
    if (end - start < step.incrementDays) {
        // Only the 5-second step can be longer than its window. A window of 2 seconds grows to 15,
        // 7.5 to either side of its middle.
        const double middle = start + (end - start) / 2;
        start = middle - 1.5 * step.incrementDays;
        end = middle + 1.5 * step.incrementDays;
        step = timeAxisStep(end - start, logSpanDays);
    }
    platform::ChartAxis& bottom = chart.bottomAxis();
    // The window, not the chart's own points: stacked charts label the same times, also one
    // that holds nothing but an event mark.
    bottom.setMinMax(start, end);
    bottom.setDateTimeFormat(QString::fromLatin1(step.format));
    bottom.setIncrement(step.incrementDays);
    // Room around a short window is there for its times alone: the records and events the log
    // holds in it are not the window's, and a value held into it would stand over them.
    const bool roomAfter = end > windowEnd;
    // None of the three reasons to set a last step applies, so the series keep theirs.
    if (!usableInterval && !heldToEnd && !roomAfter)
        return;
    for (int i = 0; i < chart.seriesCount(); ++i)
        if (platform::ChartSeries& series = chart.series(i);
            series.stairs() == platform::StairStyle::InvertedStairs) {
            double step = usableInterval ? interval : 0.0;
            // The last point has no successor to end its step. If it is at 10:00, the window ends
            // at 10:30 and the log goes on, an interval of 10 minutes is stretched to 30.
            if (heldToEnd && series.count() > 0)
                step = std::max(step, end - series.x(series.count() - 1));
            // Comes after the stretching, which used the widened end: the step is cut back to the
            // window asked for, and to 0 when the last point lies beyond it. The upper bound is
            // never negative here, as std::clamp requires.
            if (roomAfter && series.count() > 0)
                step = std::clamp(windowEnd - series.x(series.count() - 1), 0.0, step);
            series.setLastStep(step);
        }
}

// Takes span, interval and continuation from the context. Without a configuration the interval is
// 0, which counts as unusable.
void AjustarEjeTiempo(
    platform::Chart& chart, const BuilderContext& context, double start, double end)
{
    AjustarEjeTiempo(chart, start, end, logSpanDays(context.records),
        context.config ? context.config->interval : 0.0, logGoesOnAfter(context.records, end));
}

// The blank before the unit is part of the prefix, so " k" and "W" join to " kW". An exponent not
// listed gives the blank alone.
QString PrefijoUnidad(int exponent)
{
    switch (exponent) {
    case 3:
        return QStringLiteral(" k");
    case 6:
        return QStringLiteral(" M");
    case 9:
        return QStringLiteral(" G");
    default:
        return QStringLiteral(" ");
    }
}

// Looks backwards from record n for the nearest frequency record at or before it. An n past the
// end starts at the last record; a negative n, or a log with no such record up to n, gives 50 Hz.
double BuscarFrecuencia(const qz::vector& records, int n)
{
    if (records.IsEmpty())
        return kDefaultLineFrequency;
    const int last = static_cast<int>(records.Count()) - 1;
    for (int i = n > last ? last : n; i >= 0; --i)
        if (records.Item(std::uint32_t(i)).kindTag == kFrequencyTag)
            return static_cast<const UnbalanceVn*>(records.Get(std::uint32_t(i)))->avgValue;
    return kDefaultLineFrequency;
}

// Takes the nearer of 50 and 60 Hz, and 50 on a tie at 55. Both results are 640 times their
// frequency: 32000 / 50 and 38400 / 60.
int FrecuenciaMuestreo(double frequency)
{
    return std::fabs(frequency - 60) < std::fabs(frequency - 50) ? 38400 : 32000;
}

// No blanks are put around the numbers, so caption and `of` have to bring their own.
QString captureTitle(const QString& caption, long long number, long long total, double time,
    const QString& of, const QString& msec, const platform::RegionalFormats& formats)
{
    return caption + QString::number(number) + of + QString::number(total) +
        QStringLiteral("     ") + captureTime(time, msec, formats);
}

QString captureTime(double time, const QString& msec, const platform::RegionalFormats& formats)
{
    // A time that cannot be decoded shows 0 milliseconds.
    const auto calendar = platform::decodeDateTime(time);
    return captureDateTime(time, formats) +
        withUnit(QString::number(calendar ? calendar->millisecond : 0), msec);
}

QString captureDateTime(double time, const platform::RegionalFormats& formats)
{
    return QString::fromStdString(
        platform::formatDateTime(time, " c ", formats.dateTime));
}

bool IsPhaseToPhaseWiring(std::int32_t wiring)
{
    return PhaseToPhaseWiring(wiring);
}

} // namespace charts

namespace charts {

// The single blank replaces any title set before, so a builder with its own axis titles sets them
// after this call or after showValueAxes.
void showVerticalAxes(platform::Chart& chart)
{
    for (platform::ChartAxis* axis : { &chart.leftAxis(), &chart.rightAxis() }) {
        axis->setVisible(true);
        axis->setAxisLineVisible(true);
        axis->setTitle(QStringLiteral(" "));
    }
}

void showValueAxes(platform::Chart& chart)
{
    showVerticalAxes(chart);
    for (platform::ChartAxis* axis : { &chart.leftAxis(), &chart.rightAxis() }) {
        axis->setGridVisible(true);
        axis->setLabelsVisible(true);
    }
}

} // namespace charts
