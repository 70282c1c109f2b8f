#include "charts/EventMarks.h"
#include "charts/BuilderTexts.h"

#include "logview/PageTable.h"
#include "model/CacheManager.h"
#include "model/ChannelNames.h"
#include "model/ChannelMask.h"
#include "model/Configuration.h"
#include "model/Interrupcion.h"
#include "model/KindFacts.h"
#include "model/Records.h"
#include "model/Transitorio.h"
#include "model/VRT.h"
#include "platform/chart/Chart.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace charts {

namespace {

constexpr int kMarkFontSize = 7;
constexpr int kDipArrowLength = 4; // pixels
// Transient marks on a chart without points: at the foot of an axis that starts at 0, never a
// height that an axis scaled later would have to reach.
constexpr double kNoValueHeight = 0.0;
// Stretches of a time span with one transient mark each: on a chart as wide as a 4K screen a
// stretch is at most two pixels, less than half a diamond.
constexpr double kTransientStretches = 2048;

EventMark markOf(const Base& record)
{
    return FactsOf(record.kindTag).eventMark;
}

// The window's records of the kinds marked so that `keep` takes, kind after kind; the cache
// hands them where they lie, so none is copied for a mark.
template<class T, class Keep>
std::vector<const T*> marked(
    const CacheManager& cache, std::initializer_list<EventMark> marks, Keep&& keep)
{
    std::vector<const T*> out;
    for (EventMark mark : marks)
        for (std::uint8_t tag : KindsMarked(mark))
            cache.Visit<T>(tag, [&](const T& r) {
                if (keep(r))
                    out.push_back(&r);
            });
    return out;
}

template<class T> std::vector<const T*> byChannelNumber(std::span<const T> records, int channel)
{
    std::vector<const T*> out;
    for (const T& r : records)
        if (r.channel == channel)
            out.push_back(&r);
    return out;
}

platform::ChartSeries& addMarkSeries(platform::Chart& chart, const char* title,
    platform::PointerStyle pointer, std::int32_t color, bool active)
{
    platform::ChartSeries& s = chart.addSeries(platform::SeriesKind::Points);
    s.setTitle(QString::fromLatin1(title));
    s.setColor(platform::colorFromBgr(color));
    s.setPointer(pointer);
    s.setActive(active);
    s.setShowInLegend(false);
    s.setMarksVisible(false);
    return s;
}

} // namespace

std::vector<const Interrupcion*> FiltrarInterrupciones(
    std::span<const Interrupcion> records, int channel)
{
    return byChannelNumber(records, channel);
}

std::vector<Dip> FiltrarDips(
    std::span<const Dip> records, int channel, const std::int32_t* exponents)
{
    std::vector<Dip> out;
    const int exponent = exponents && channel >= 0 && channel < 8 ? exponents[channel] : 0;
    const auto divisor = static_cast<float>(std::pow(10.0, exponent));
    for (const Dip& r : records) {
        if (r.channel != channel)
            continue;
        out.push_back(r);
        out.back().extremeValue /= divisor;
    }
    return out;
}

std::vector<const VRT*> FiltrarVRT(std::span<const VRT> records, int channel)
{
    return byChannelNumber(records, channel);
}

std::vector<const Transitorio*> FiltrarTransitorios(
    std::span<const Transitorio> records, int channel)
{
    std::vector<const Transitorio*> out;
    for (const Transitorio& r : records)
        if (TestChannelBit(unsigned(channel), r.channelMask))
            out.push_back(&r);
    return out;
}

DurationParts splitDuration(double durationDays)
{
    // Beyond this (days) the count of milliseconds leaves 64 bits.
    constexpr double kLongest = 1e11;
    if (!std::isfinite(durationDays) || durationDays < 0)
        durationDays = 0;
    const long long ms = std::llround(std::min(durationDays, kLongest) * 86'400'000.0);
    return { ms, ms / 3'600'000, int(ms / 60'000 % 60), int(ms / 1000 % 60), int(ms % 1000) };
}

QString durationLabel(double durationDays)
{
    const DurationParts parts = splitDuration(durationDays);
    const long long ms = parts.totalMilliseconds;
    const long long seconds = parts.seconds;
    const long long minutes = parts.minutes;
    const long long hours = parts.hours % 24;
    const long long days = parts.hours / 24;
    if (ms < 3'600'000)
        // xgettext:no-c-format
        return readerText(N_("%1m:%2s")).arg(minutes).arg(seconds);
    if (days == 0)
        return readerText(N_("%1h.%2m.%3s")).arg(hours).arg(minutes).arg(seconds);
    return readerText(N_("%1d.%2h.%3m.%4s")).arg(days).arg(hours).arg(minutes).arg(seconds);
}

void MarcarInterrupciones(platform::Chart& chart, const std::vector<const Interrupcion*>& records,
    InterruptionMode mode, double from, double to)
{
    using platform::ChartAxisId;
    const bool fromRight = mode == InterruptionMode::RightToLeft;
    const platform::ChartAxis& reference = fromRight ? chart.rightAxis() : chart.leftAxis();
    const double top = reference.maximum();
    const double bottom = reference.minimum();
    if (mode == InterruptionMode::RightToLeft)
        chart.leftAxis().setMinMax(bottom, top);
    else if (mode == InterruptionMode::LeftToRight)
        chart.rightAxis().setMinMax(bottom, top);

    for (const Interrupcion* r : records) {
        const bool interruption = markOf(*r) == EventMark::Interruption;
        platform::ChartSeries& band = chart.addSeries(platform::SeriesKind::Rectangle);
        band.setTitle(interruption ? QStringLiteral("Interr") : QStringLiteral("NoMeas"));
        band.setColor(
            platform::colorFromBgr(interruption ? kInterruptionColor : kNoMeasurementColor));
        band.setShowInLegend(false);
        band.setRectangle(r->time, bottom, r->time + r->duration, top);
    }

    platform::ChartSeries& labels = chart.addSeries(platform::SeriesKind::Points);
    labels.setTitle(QStringLiteral("LabelDuracion"));
    labels.setShowInLegend(false);
    // The labels stand at the reference's top, so they take an axis with the reference's
    // range: in mode LeftAxis the right axis keeps a range of its own, where that top may lie
    // outside the plot.
    labels.setVerticalAxis(
        mode == InterruptionMode::LeftToRight ? ChartAxisId::Right : ChartAxisId::Left);
    labels.setPointerVisible(false);
    labels.setMarkStyle(platform::MarkStyle::Label);
    labels.setMarksBackground(Qt::white);
    labels.setMarksFontSize(kMarkFontSize);
    // Labels sit at the top of the axis: their boxes hang below the point, inside the plot,
    // where the chart places them among the dip and swell values.
    labels.setMarksArrowLength(-kDipArrowLength);
    // A duration names its band, which reaches from the top to the foot of the plot: it may
    // stand lower where a dip's or swell's triangle and value take the top.
    labels.setMarksNameBands(true);
    labels.setMarksVisible(true);
    // Short interruptions sit a whole number of axis units below the top, clear of the long.
    const double offset = std::trunc(0.05 * (top - bottom));
    constexpr double kHourDays = 1.0 / 24.0;
    for (const Interrupcion* r : records) {
        const double y = r->duration < kHourDays ? top - offset : top;
        const double shownFrom = std::max(r->time, from);
        const double shownTo = std::max(shownFrom, std::min(r->time + r->duration, to));
        labels.addPoint((shownFrom + shownTo) * 0.5, y, durationLabel(r->duration));
    }
}

namespace {

std::int32_t exponentOf(const std::int32_t* exponents, int channel)
{
    return exponents && channel >= 0 && channel < 8 ? exponents[channel] : 0;
}

// Whether an interruption or a period without measurements bands the charts of `channel`.
bool bandsChannel(const Interrupcion& r, Instrument instrument, int channel)
{
    return ChannelOfInput(instrument, r.channel) == channel ||
        (GapsStopEveryChannel(instrument) && r.channel == 0);
}

// Columns of the dips and swells of `channel` among the records `visit` hands over, each in
// time order.
template<class Visit>
DipSwellColumns columnsOf(Visit&& visit, Instrument instrument, int channel, std::int32_t exponent)
{
    const auto divisor = static_cast<float>(std::pow(10.0, exponent));
    std::vector<std::pair<double, float>> points[2];
    visit([&](const Dip& r) {
        const EventMark mark = markOf(r);
        if (ChannelOfInput(instrument, r.channel) != channel ||
            (mark != EventMark::Dip && mark != EventMark::Swell))
            return;
        points[mark == EventMark::Dip ? 0 : 1].emplace_back(r.time, r.extremeValue / divisor);
    });
    DipSwellColumns out;
    platform::ChartColumn* columns[2][2] = { { &out.dipTimes, &out.dipValues },
        { &out.swellTimes, &out.swellValues } };
    for (int k = 0; k < 2; ++k) {
        // Kinds come one after another: the marks of several interleave in time.
        std::stable_sort(points[k].begin(), points[k].end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<double> times;
        std::vector<float> values;
        times.reserve(points[k].size());
        values.reserve(points[k].size());
        for (const auto& [time, value] : points[k]) {
            times.push_back(time);
            values.push_back(value);
        }
        *columns[k][0] = platform::makeChartColumn(std::move(times));
        *columns[k][1] = platform::makeChartColumn(std::move(values));
    }
    return out;
}

} // namespace

DipSwellColumns dipSwellColumns(std::span<const Dip> records, Instrument instrument, int channel,
    const std::int32_t* exponents)
{
    return columnsOf(
        [records](auto&& f) {
            for (const Dip& r : records)
                f(r);
        },
        instrument, channel, exponentOf(exponents, channel));
}

DipSwellColumns cachedDipSwellColumns(
    CacheManager& cache, Instrument instrument, int channel, const std::int32_t* exponents)
{
    const std::int32_t exponent = exponentOf(exponents, channel);
    // Kind, channel and exponent name the columns.
    const std::uint64_t key = (std::uint64_t(Dip::KindTag) << 40) |
        (std::uint64_t(std::uint8_t(channel)) << 32) | std::uint32_t(exponent);
    std::shared_ptr<const void>& slot = cache.Derived(key);
    if (!slot)
        slot = std::make_shared<const DipSwellColumns>(columnsOf(
            [&cache](auto&& f) {
                for (EventMark mark : { EventMark::Dip, EventMark::Swell })
                    for (std::uint8_t tag : KindsMarked(mark))
                        cache.Visit<Dip>(tag, f);
            },
            instrument, channel, exponent));
    return *std::static_pointer_cast<const DipSwellColumns>(slot);
}

std::vector<const Interrupcion*> cachedInterruptions(
    const CacheManager& cache, Instrument instrument, int channel)
{
    return marked<Interrupcion>(cache, { EventMark::Interruption, EventMark::NoMeasurement },
        [=](const Interrupcion& r) { return bandsChannel(r, instrument, channel); });
}

std::vector<const VRT*> cachedRapidChanges(
    const CacheManager& cache, Instrument instrument, int channel)
{
    return marked<VRT>(cache, { EventMark::RapidChange },
        [=](const VRT& r) { return ChannelOfInput(instrument, r.channel) == channel; });
}

std::vector<const Transitorio*> cachedTransients(
    const CacheManager& cache, Instrument instrument, int channel)
{
    return marked<Transitorio>(cache, { EventMark::Transient }, [=](const Transitorio& r) {
        return channel < 0 ||
            TestChannelBit(unsigned(channel), ChannelsOfRecord(instrument, r.channelMask));
    });
}

void MarcarDipsSwells(platform::Chart& chart, const BuilderContext& context,
    const std::int32_t* colors, const std::vector<Dip>& records, bool marks)
{
    // Records handed over keep their values; their times may come in any order.
    std::vector<double> times[2];
    std::vector<double> values[2];
    for (const Dip& r : records)
        if (const EventMark mark = markOf(r); mark == EventMark::Dip || mark == EventMark::Swell) {
            const int k = mark == EventMark::Dip ? 0 : 1;
            times[k].push_back(r.time);
            values[k].push_back(r.extremeValue);
        }
    DipSwellColumns columns;
    columns.dipTimes = platform::makeChartColumn(std::move(times[0]));
    columns.dipValues = platform::makeChartColumn(std::move(values[0]));
    columns.swellTimes = platform::makeChartColumn(std::move(times[1]));
    columns.swellValues = platform::makeChartColumn(std::move(values[1]));
    MarcarDipsSwells(chart, context, colors, columns, marks);
}

void MarcarDipsSwells(platform::Chart& chart, const BuilderContext& context,
    const std::int32_t* colors, const DipSwellColumns& columns, bool marks)
{
    const bool active = context.pageSeries[LogPage::VoltsAmps].events;
    platform::ChartSeries* series[2] = {
        &addMarkSeries(chart, "Dip", platform::PointerStyle::DownTriangle, colors[0], active),
        &addMarkSeries(chart, "Swell", platform::PointerStyle::Triangle, colors[1], active),
    };
    for (platform::ChartSeries* s : series) {
        s->setPointerVisible(marks);
        s->setMarkStyle(platform::MarkStyle::Value);
        s->setMarksBackground(Qt::white);
        s->setMarksFontSize(kMarkFontSize);
        s->setMarksArrowLength(kDipArrowLength);
        s->setMarksVisible(marks);
    }
    series[0]->setColumns(columns.dipTimes, columns.dipValues);
    series[1]->setColumns(columns.swellTimes, columns.swellValues);
}

void MarcarVRT(platform::Chart& chart, const BuilderContext& context, const std::int32_t* colors,
    const std::vector<const VRT*>& records)
{
    const bool active = context.pageSeries[LogPage::VoltsAmps].events;
    platform::ChartSeries& cross =
        addMarkSeries(chart, "VRT_Cross", platform::PointerStyle::Cross, colors[0], active);
    addMarkSeries(chart, "VRT_DiagCross", platform::PointerStyle::DiagCross, colors[1], active);
    const double nominal = context.config ? context.config->VNom : 0.0;
    for (const VRT* r : records)
        cross.addPoint(r->time, nominal);
}

void MarcarTransitorios(platform::Chart& chart, const BuilderContext& context,
    const std::vector<const Transitorio*>& records)
{
    // Under the lowest point drawn on the left axis, or on the right one when the left has none:
    // a height read from the other axis' scale would put the diamonds off the chart.
    const auto lowestOn = [&chart](platform::ChartAxisId axis) {
        std::optional<double> lowest;
        for (int i = 0; i < chart.seriesCount(); ++i) {
            const platform::ChartSeries& s = chart.series(i);
            if (s.count() > 0 && s.verticalAxis() == axis)
                lowest = std::min(lowest.value_or(s.minY()), s.minY());
        }
        return lowest;
    };
    platform::ChartAxisId axis = platform::ChartAxisId::Left;
    std::optional<double> lowest = lowestOn(axis);
    if (!lowest) {
        lowest = lowestOn(platform::ChartAxisId::Right);
        if (lowest)
            axis = platform::ChartAxisId::Right;
    }
    double y = lowest.value_or(kNoValueHeight);
    // The lowest point may be a dip's below a scale set by hand: the diamonds stand at its foot.
    // Only raised, never lowered: a rebuild meets the range the page set on its last build.
    if (const platform::ChartAxis& scale = chart.axis(axis);
        lowest && !scale.isAutomatic() && scale.minimum() <= scale.maximum())
        y = std::max(y, scale.minimum());
    platform::ChartSeries& marks = addMarkSeries(
        chart, "Trans", platform::PointerStyle::Diamond, kTransientColor, context.eventsGraph);
    marks.setVerticalAxis(axis);
    // The diamonds of transients closer than a pixel cover each other: the first of each
    // stretch of the records' time span stands for the rest, and names the one a click finds.
    double first = HUGE_VAL, last = -HUGE_VAL;
    for (const Transitorio* r : records) {
        first = std::min(first, r->time);
        last = std::max(last, r->time);
    }
    const double stretch = (last - first) / kTransientStretches;
    std::optional<double> marked;
    for (const Transitorio* r : records) {
        const double at = stretch > 0 ? std::floor((r->time - first) / stretch) : r->time;
        if (marked == at)
            continue;
        marked = at;
        marks.addPoint(r->time, y, QString::number(r->extra1));
    }
}

} // namespace charts

namespace charts {

void marcarDipsSwellsCanal0(
    platform::Chart& chart, const BuilderContext& context, const std::int32_t* exponents)
{
    if (!context.cache || !exponents)
        return;
    const DipSwellColumns marks =
        cachedDipSwellColumns(*context.cache, instrumentOf(context), 0, exponents);
    constexpr std::int32_t colors[2] = { kDipColor, kSwellColor };
    if (!marks.empty())
        MarcarDipsSwells(chart, context, colors, marks, false);
}

Instrument instrumentOf(const BuilderContext& context)
{
    return context.config ? context.config->instrumentType : Instrument::Unknown;
}

void marcarInterrupcionesCanal(
    platform::Chart& chart, const BuilderContext& context, int channel, InterruptionMode mode)
{
    if (context.cache)
        MarcarInterrupciones(chart,
            cachedInterruptions(*context.cache, instrumentOf(context), channel), mode,
            context.cache->From(), context.cache->To());
}

void finishBothAxes(platform::Chart& chart, const BuilderContext& context, int channel,
    bool leftChecked, bool rightChecked)
{
    if (!leftChecked && rightChecked) {
        chart.leftAxis().setTitle(QStringLiteral(" "));
        chart.leftAxis().setLabelsVisible(false);
    } else if (leftChecked && !rightChecked) {
        chart.rightAxis().setTitle(QStringLiteral(" "));
        chart.rightAxis().setLabelsVisible(false);
    }
    if (leftChecked || rightChecked)
        marcarInterrupcionesCanal(chart, context, channel,
            leftChecked && rightChecked ? InterruptionMode::LeftAxis
                : leftChecked           ? InterruptionMode::LeftToRight
                                        : InterruptionMode::RightToLeft);
}

} // namespace charts
