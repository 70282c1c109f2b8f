#include "charts/Transients.h"

#include "charts/BuilderFrame.h"
#include "charts/GraficosPanel.h"
#include "charts/VerticalScale.h"
#include "logview/RecordCounters.h"
#include "model/ChannelNames.h"
#include "model/Configuration.h"
#include "model/RecordList.h"
#include "model/Transitorio.h"
#include "platform/chart/Chart.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace charts {

namespace {

using platform::ChartAxisId;

// The colour table's slots of channels 1-8, in order.
constexpr int kFirstTransientColorSlot = 201;
constexpr std::int32_t kFixedColors[8] = { 0xFF0000, 0x0000FF, 0x008000, 0x000000, 0xFF0000,
    0x0000FF, 0x008000, 0x000000 };

// The transient at record `index`, or none.
const Transitorio* transientAt(const BuilderContext& context, int index)
{
    if (!context.records || index < 0 || std::uint32_t(index) >= context.records->Count() ||
        context.records->Item(std::uint32_t(index)).kindTag != Transitorio::KindTag)
        return nullptr;
    return static_cast<const Transitorio*>(context.records->Get(std::uint32_t(index)));
}

int sampleRateAt(const BuilderContext& context, int index, int sampleRate)
{
    return sampleRate > 0 ? sampleRate
                          : FrecuenciaMuestreo(BuscarFrecuencia(*context.records, index));
}

// The samples a capture holds for `channel` (it keeps them by the instrument's input), or none.
const Transitorio::Samples* samplesOf(const Transitorio& t, const BuilderContext& context, int channel)
{
    const int input = InputOfChannel(context.config->instrumentType, channel, t.channelMask);
    if (input < 0)
        return nullptr;
    return &t.samples[std::size_t(input)];
}

bool drawn(const Transitorio& t, const BuilderContext& context, int channel)
{
    return samplesOf(t, context, channel) && context.transientChannels[std::size_t(channel)];
}

// Currents go on the right axis, shown with its labels while a current is drawn.
void showCurrentAxis(platform::Chart& chart, const Transitorio& t, const BuilderContext& context)
{
    bool any = false;
    for (int ch = 4; ch < 8; ++ch)
        any = any || drawn(t, context, ch);
    chart.rightAxis().setVisible(any);
    chart.rightAxis().setLabelsVisible(any);
}

// Samples [first, end) of one channel, clipped to what it holds; an end of 0 means all.
void addSamples(platform::ChartSeries& series, const Transitorio::Samples& samples, int first,
    int end, int sampleRate)
{
    const int count = int(std::min(samples.size(), samples.capacity()));
    const int from = std::max(first, 0);
    const int to = end <= 0 ? count : std::min(end, count);
    std::vector<double> x, y;
    for (int i = from; i < to; ++i) {
        x.push_back(i * 1000.0 / sampleRate);
        y.push_back(samples[std::size_t(i)] * kTransientSampleScale);
    }
    series.setData(std::move(x), std::move(y));
}

// The largest absolute value of the current traces; 0 without.
double largestCurrent(const SeriesRange& currents)
{
    if (currents.maximum < currents.minimum)
        return 0;
    return std::max(std::fabs(currents.maximum), std::fabs(currents.minimum));
}

// One line per drawn channel, currents thicker on the right axis.
template<class ColorOf>
void addChannels(platform::Chart& chart, const Transitorio& t, const BuilderContext& context,
    int first, int end, int sampleRate, ColorOf colorOf)
{
    for (int ch = 0; ch < 8; ++ch) {
        if (!drawn(t, context, ch))
            continue;
        platform::ChartSeries& s = chart.addSeries(platform::SeriesKind::Line);
        s.setColor(platform::colorFromBgr(colorOf(ch)));
        addSamples(s, *samplesOf(t, context, ch), first, end, sampleRate);
        s.setTitle(QString::fromStdString(ChannelLegend(*context.config, ch)));
        s.setRole({ platform::SeriesValues::Samples, Transitorio::KindTag });
        if (ch >= 4) {
            s.setVerticalAxis(ChartAxisId::Right);
            s.setLineWidth(2);
        }
    }
}

QString titleOf(const Transitorio& t, const BuilderContext& context)
{
    return captureTitle(context.text("CadenaTransientNum"), t.extra1,
        context.recordCount(CountTransitorio), t.time, context.text("CadenaOf"),
        context.text("CadenaMsec"), context.regional());
}

// Whether a current axis from `minimum` to `maximum` shows every current drawn. The currents
// meet the voltages at zero on the voltage axis divided; where the voltages drawn never cross
// zero (a window over one half-wave, voltages switched off) that range left currents out of sight.
bool holdsCurrents(double minimum, double maximum, const SeriesRange& currents)
{
    const double slack = 1e-9 * (maximum - minimum);
    return currents.maximum < currents.minimum ||
        (minimum - slack <= currents.minimum && currents.maximum <= maximum + slack);
}

} // namespace

double currentAxisDivisor(double voltageHalfRange, double largestCurrent)
{
    const double l = voltageHalfRange;
    const double m = largestCurrent;
    if (!(m > 0.05) || !(l > 0) || !std::isfinite(l) || !std::isfinite(m))
        return 1;
    double q = std::pow(10.0, std::floor(std::log10(l / m)));
    if (5 * q * m < l)
        q *= 5;
    if (2 * q * m < l)
        q *= 2;
    return q;
}

int GraficarTransients(platform::Chart& chart, const BuilderContext& context, int index,
    int firstSample, int endSample, int sampleRate, bool legend)
{
    const Transitorio* t = transientAt(context, index);
    if (!t || !context.config)
        return -1;
    const int rate = sampleRateAt(context, index, sampleRate);
    startBuild(chart, legend, context.legendVisible);

    chart.rightAxis().setTitle(context.text("CadenaAmps"));
    showCurrentAxis(chart, *t, context);
    platform::ChartAxis& left = chart.leftAxis();
    left.setVisible(true);
    left.setGridVisible(true);
    left.setTitle(context.text("CadenaVolts"));
    left.setLabelsVisible(true);
    platform::ChartAxis& bottom = chart.bottomAxis();
    bottom.setDateTimeFormat(QString());
    bottom.setIncrement(1);
    bottom.setAutomatic(true);
    bottom.setTitle(context.text("CadenaMsec"));
    chart.setTitleFontSize(8);
    chart.setTitle(titleOf(*t, context));

    addChannels(chart, *t, context, firstSample, endSample, rate, [&context](int ch) {
        if (!context.colorTable.empty())
            return context.seriesColor(kFirstTransientColorSlot + ch);
        return std::size_t(ch) < context.colors.size() ? context.colors[std::size_t(ch)] : 0;
    });
    if (context.panel) {
        if (std::optional<VerticalScales> scales =
                computeVerticalScales(chart, *context.panel, 0)) {
            // An automatic current axis takes the voltage axis' range divided, so that both
            // zero lines meet as on the redrawn capture.
            const AxisScale& volts = scales->left;
            const SeriesRange currents = seriesRange(chart, ChartAxisId::Right);
            const double current = largestCurrent(currents);
            if (!scales->right.manual && current > 0) {
                const double q = currentAxisDivisor(
                    std::min(volts.shownMaximum(), std::fabs(volts.shownMinimum())), current);
                const AxisScale divided { volts.minimum / q, volts.maximum / q,
                    volts.increment / q, volts.manual };
                // Else the currents keep the automatic range of their own.
                if (holdsCurrents(divided.shownMinimum(), divided.shownMaximum(), currents))
                    scales->right = divided;
            }
            setVerticalScales(chart, *scales);
        }
    }
    return t->extra1 - 1;
}

int RedibujarTransitorio(
    platform::Chart& chart, const BuilderContext& context, int index, int sampleRate)
{
    chart.clearSeries();
    const Transitorio* t = transientAt(context, index);
    if (!t || !context.config)
        return -1;
    const int rate = sampleRateAt(context, index, sampleRate);
    platform::ChartAxis& bottom = chart.bottomAxis();
    bottom.setIncrement(1);
    bottom.setAutomatic(true);
    showCurrentAxis(chart, *t, context);

    addChannels(chart, *t, context, 0, 0, rate, [](int ch) { return kFixedColors[ch]; });

    // The left axis spans its series as an automatic axis would, before the right one
    // follows it.
    platform::ChartAxis& left = chart.leftAxis();
    const SeriesRange voltages = seriesRange(chart, ChartAxisId::Left);
    if (voltages.maximum >= voltages.minimum)
        left.setMinMax(voltages.minimum, voltages.maximum);
    const double halfRange = std::min(left.maximum(), std::fabs(left.minimum()));
    const SeriesRange currents = seriesRange(chart, ChartAxisId::Right);
    const double q = currentAxisDivisor(halfRange, largestCurrent(currents));
    if (holdsCurrents(left.minimum() / q, left.maximum() / q, currents)) {
        chart.rightAxis().setMinMax(left.minimum() / q, left.maximum() / q);
    } else {
        const AxisScale own = scaleAxis(currents.maximum, currents.minimum, false);
        chart.rightAxis().setMinMax(own.shownMinimum(), own.shownMaximum());
    }
    chart.setTitle(titleOf(*t, context));
    return t->extra1 - 1;
}

} // namespace charts
