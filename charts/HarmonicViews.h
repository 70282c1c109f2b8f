#pragma once
// What the Harmonics and Power Harmonics builders share: the order boxes and their default,
// the spectrum's bars and markers, the time lines of orders and the axis texts.
#include "charts/BuilderFrame.h"
#include "charts/EventMarks.h"
#include "charts/GraficosPanel.h"
#include "charts/HarmonicStatistics.h"
#include "charts/MinAvgMax.h"
#include "charts/VerticalScale.h"
#include "model/CacheManager.h"
#include "model/ChannelMask.h"
#include "model/ChannelNames.h"
#include "model/Configuration.h"
#include "model/RecordList.h"
#include "model/Records.h"
#include "platform/chart/Chart.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "charts/BuilderTexts.h"
#include "charts/HarmonicStatistics.h"
#include "charts/VoltageCurrent.h"

#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>

namespace charts::harmonic_views {

using platform::ChartAxisId;
using platform::ChartSeries;

// Half a position of room left and right of the outer bars, whatever the chart last drew.
constexpr double kSpectrumMargin = 0.6;
constexpr int kSpectrumBarWidthPercent = 40;

enum : std::uint8_t {
    kTHD = THD::KindTag,
    kTHD_GF = THD_GF::KindTag,
    kTHD_GR = THD_GR::KindTag,
    kTHD_SF = THD_SF::KindTag,
    kTHD_SR = THD_SR::KindTag,
    kTDD = TDD::KindTag,
    kKFactorA = KFactorA::KindTag,
    kVHarm = VHarm::KindTag,
    kAHarm = AHarm::KindTag,
    kInterVHarm = InterVHarm::KindTag,
    kInterAHarm = InterAHarm::KindTag,
    kWHarm = WHarm::KindTag,
    kTHDW = THDW::KindTag,
    kTHDW_GF = THDW_GF::KindTag,
    kTHDW_GR = THDW_GR::KindTag,
    kKFactorW = KFactorW::KindTag,
    kInterruption = Interrupcion::KindTag,
    kNoMeasurement = SinMedidas::KindTag,
};
constexpr std::uint8_t kTHDKinds[] = { kTHD, kTHD_GF, kTHD_GR, kTHD_SF, kTHD_SR };

template<std::size_t N> bool& checkedAt(std::array<OptionState, N>& o, int i)
{
    return o[std::size_t(i)].checked;
}

template<std::size_t N> void disable(std::array<OptionState, N>& o, int i)
{
    o[std::size_t(i)].checked = false;
    o[std::size_t(i)].enabled = false;
}

// Order n's box: its own for 0-11, "Rest" above.
inline int orderBox(int firstOrderBox, int order)
{
    return firstOrderBox + (order <= 11 ? order : 12);
}

struct OrderSelection {
    std::array<bool, kHarmonicOrders> selected {};
    bool any = false;
    bool anyAvailable = false;
};

template<std::size_t N>
OrderSelection readSelection(const std::array<OptionState, N>& o, int firstOrderBox, int orders)
{
    OrderSelection s;
    for (int n = 0; n < orders && n < kHarmonicOrders; ++n) {
        const OptionState& box = o[std::size_t(orderBox(firstOrderBox, n))];
        s.selected[std::size_t(n)] = box.checked;
        s.any = s.any || box.checked;
        s.anyAvailable = s.anyAvailable || box.enabled;
    }
    return s;
}

// The records of the kinds in time order (of one kind, in list order).
inline std::vector<const Medida*> medidaOf(CacheManager& cache,
    std::initializer_list<std::uint8_t> tags, CacheManager::Lead lead = CacheManager::Lead::None)
{
    std::vector<const Medida*> all;
    int sources = 0;
    for (std::uint8_t tag : tags) {
        const std::span<const Medida> records = cache.GetMedida(tag, lead);
        sources += !records.empty();
        for (const Medida& r : records)
            all.push_back(&r);
    }
    if (sources > 1)
        std::stable_sort(all.begin(), all.end(),
            [](const Medida* a, const Medida* b) { return a->time < b->time; });
    return all;
}

// One spectrum position: its place, its label and what it shows.
struct SpectrumPosition {
    double x;
    QString label;
    const WindowStatistic* values;
};

// The bars of the averages and the markers of the extremes; no series when nothing was seen.
inline void drawSpectrum(platform::Chart& chart, const BuilderContext& context, int page,
    int channel, std::vector<SpectrumPosition> positions, bool anyValue)
{
    // Bars keep their points sorted by position; the markers and labels follow the same order.
    std::sort(positions.begin(), positions.end(),
        [](const SpectrumPosition& a, const SpectrumPosition& b) { return a.x < b.x; });
    platform::ChartAxis& bottom = chart.bottomAxis();
    bottom.setTitle(QString());
    bottom.setDateTimeFormat(QString());
    if (anyValue) {
        const SeriesFlags& flags = context.pageSeries[std::size_t(page)];
        ChartSeries& avg = chart.addSeries(platform::SeriesKind::Bars);
        avg.setTitle(context.text("CadenaAvg"));
        avg.setRole({ platform::SeriesValues::Average });
        avg.setBarWidthPercent(kSpectrumBarWidthPercent);
        avg.setColor(platform::colorFromBgr(channel > 3 ? color::Red : color::Blue));
        avg.setActive(flags.avg);
        ChartSeries& min = chart.addSeries(platform::SeriesKind::Points);
        min.setTitle(context.text("CadenaMin"));
        min.setRole({ platform::SeriesValues::Minimum });
        min.setPointer(platform::PointerStyle::DownTriangle);
        min.setColor(platform::colorFromBgr(color::Green));
        min.setActive(flags.min);
        ChartSeries& max = chart.addSeries(platform::SeriesKind::Points);
        max.setTitle(context.text("CadenaMax"));
        max.setRole({ platform::SeriesValues::Maximum });
        max.setPointer(platform::PointerStyle::Triangle);
        max.setColor(platform::colorFromBgr(color::Red));
        max.setActive(flags.max);
        std::vector<std::pair<double, QString>> labels;
        double first = 0.0, last = 0.0;
        for (const SpectrumPosition& p : positions) {
            avg.addPoint(p.x, p.values->mean(), p.label);
            min.addPoint(p.x, p.values->shownMinimum(), p.label);
            max.addPoint(p.x, p.values->shownMaximum(), p.label);
            labels.emplace_back(p.x, p.label);
            first = labels.size() == 1 ? p.x : std::min(first, p.x);
            last = labels.size() == 1 ? p.x : std::max(last, p.x);
        }
        bottom.setTextLabels(std::move(labels));
        bottom.setMinMax(first - kSpectrumMargin, last + kSpectrumMargin);
    } else {
        bottom.setTextLabels({});
    }
    if (context.panel)
        applyVerticalScale(chart, *context.panel, channel);
    chart.cursor().setActive(context.cursorsOn);
}

// A time line's stairs start at the window's start, with the value its kind's record before the
// window holds there.
constexpr CacheManager::Lead kTimeLineLead = CacheManager::Lead::RecordBefore;

// A stair line of one quantity over the window.
struct TimeLine {
    QString title;
    std::int32_t color;
    int width;
    std::vector<double> x, y;
    // The own time of a first point stamped at the window's start; NaN when it has its own.
    double leadTime = std::numeric_limits<double>::quiet_NaN();

    // `recordTime`: the time of the record the point stands for, where stairTime moved it.
    void add(double time, double value, double recordTime)
    {
        if (x.empty() && TimeBefore(recordTime, time))
            leadTime = recordTime;
        x.push_back(time);
        y.push_back(value);
    }
};

inline TimeLine orderLine(const BuilderContext& context, int order, std::int32_t firstOrderColor)
{
    const OrderLook look = orderLook(order, firstOrderColor);
    return { context.text("CadenaOrder") + QString::number(order), look.color, look.width, {}, {} };
}

// The lines in their order, the helper series the cursor skips, the time axis and the scale.
inline void drawTimeLines(platform::Chart& chart, const BuilderContext& context, int channel,
    std::vector<TimeLine>& lines, const QString& helperTitle, double start, double end)
{
    chart.bottomAxis().setTextLabels({});
    chart.bottomAxis().setTitle(QString());
    const std::vector<double> ends = context.cache && channel >= 0 && channel < 8
        ? context.cache->StairEnds(std::uint8_t(1u << channel))
        : std::vector<double>();
    for (TimeLine& line : lines) {
        endAtGaps(line.x, line.y, ends);
        ChartSeries& s = chart.addSeries(platform::SeriesKind::Line);
        s.setTitle(line.title);
        s.setColor(platform::colorFromBgr(line.color));
        s.setLineWidth(line.width);
        s.setStairs(platform::StairStyle::InvertedStairs);
        s.setData(std::move(line.x), std::move(line.y));
        s.setFirstPointTime(line.leadTime);
    }
    ChartSeries& helper = chart.addSeries(platform::SeriesKind::Points);
    helper.setTitle(helperTitle);
    helper.setShowInLegend(false);
    const double logSpan = context.records && !context.records->IsEmpty()
        ? context.records->LastTime() - context.records->FirstTime()
        : 0.0;
    AjustarEjeTiempo(chart, start, end, logSpan, 0.0, logGoesOnAfter(context.records, end));
    if (context.panel)
        applyVerticalScale(chart, *context.panel, channel);
    chart.cursor().setActive(context.cursorsOn);
}

inline bool inWindow(const Base& r, double start, double end)
{
    return TimeInWindow(r.time, start, end);
}

// The channel of phase `channel` (0-3) in a power-harmonic record: its own bit, or bit
// channel + 4 where the instrument keeps the phase's power there.
inline int powerChannelOf(const Medida& r, int channel)
{
    return channel < 4 && !TestChannelBit(unsigned(channel), r.channelMask) &&
            TestChannelBit(unsigned(channel + 4), r.channelMask)
        ? channel + 4
        : channel;
}

template<class Records>
void addPowerValues(WindowStatistic& statistic, const Records& records, int channel, double start,
    double end, Extremes extremes = Extremes::OfAverages)
{
    for (const auto& item : records) {
        const Medida& r = recordOf(item);
        addChannelValue(statistic, r, powerChannelOf(r, channel), start, end, extremes);
    }
}

// Appends the average at `channel`'s slot of every time-ordered record up to `end` that holds
// it, from `start` on as heldFrom and stairTime say; of power-harmonic records, at the slot of
// the phase's channel.
template<class Records>
void addChannelPoints(TimeLine& line, const Records& records, int channel, double start, double end,
    bool power = false)
{
    for (const auto& item : heldFrom(std::span(records), start)) {
        const Medida& r = recordOf(item);
        const int c = power ? powerChannelOf(r, channel) : channel;
        const double time = stairTime(r.time, start);
        if (!TimeAtOrBefore(time, end) || !TestChannelBit(unsigned(c), r.channelMask))
            continue;
        const int slot = ChannelSlot(c, r.channelMask);
        if (slot >= 0 && std::size_t(slot) < r.avgValues.size())
            line.add(time, r.avgValues[std::size_t(slot)], r.time);
    }
}

enum class HarmonicValueOf { Magnitude, Phase };

// Adds each record's orders of chart `channel` (c and c + 4 share the record's block c, kept by
// the instrument's input) up to `end` to the lines of the selected orders (lineOfOrder[n] >= 0),
// from `start` on as heldFrom and stairTime say.
inline void addOrderPoints(std::vector<TimeLine>& lines,
    const std::array<int, kHarmonicOrders>& lineOfOrder, std::span<const VHarm> records,
    Instrument instrument, int channel, int orderLimit, HarmonicValueOf value, double start,
    double end, int firstOrder = 0)
{
    records = heldFrom(records, start);
    const auto drawn = [&](const VHarm& r) {
        return TimeAtOrBefore(stairTime(r.time, start), end);
    };
    // Dozens of lines of thousands of points: growing each one step by step dominated a build.
    const auto held = std::size_t(std::count_if(records.begin(), records.end(), drawn));
    for (const int line : lineOfOrder)
        if (line >= 0) {
            TimeLine& l = lines[std::size_t(line)];
            l.x.reserve(l.x.size() + held);
            l.y.reserve(l.y.size() + held);
        }
    for (const VHarm& r : records) {
        if (!drawn(r))
            continue;
        const int block = PlaceOfChannel(instrument, channel % 4, r.channelMask);
        if (block < 0 || block > 3)
            continue;
        const auto& held = r.orders[std::size_t(block)];
        const int n = std::min({ int(held.size()), orderLimit, kHarmonicOrders });
        for (int i = firstOrder; i < n; ++i) {
            const int line = lineOfOrder[std::size_t(i)];
            if (line < 0)
                continue;
            const HarmonicValue& v = held[std::size_t(i)].average;
            lines[std::size_t(line)].add(stairTime(r.time, start),
                value == HarmonicValueOf::Magnitude ? v.magnitude : v.phase, r.time);
        }
    }
}

// Order lines for the selection, their indexes by order.
inline std::array<int, kHarmonicOrders> addOrderLines(std::vector<TimeLine>& lines,
    const BuilderContext& context, const OrderSelection& s, std::int32_t firstOrderColor)
{
    std::array<int, kHarmonicOrders> index;
    index.fill(-1);
    for (int n = 0; n < kHarmonicOrders; ++n)
        if (s.selected[std::size_t(n)]) {
            index[std::size_t(n)] = int(lines.size());
            lines.push_back(orderLine(context, n, firstOrderColor));
        }
    return index;
}

inline QString modeText(const BuilderContext& context, std::int32_t mode, bool power)
{
    if (mode == 0)
        return context.text("CadenaPorcentajeH1");
    if (mode == 1 || power)
        return context.text("CadenaPorcentajeRMS");
    return context.text("CadenaRMS");
}

} // namespace charts::harmonic_views

namespace charts {

// "L1N - V (º)" on the Harmonics page, "L1N (º)" on the Power Harmonics page: the left-axis
// title of a phase-angle view.
QString phaseAngleAxisTitle(
    const Configuration& config, const BuilderTexts& texts, int chart, bool power);

} // namespace charts
