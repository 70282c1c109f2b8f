/*
 * Works out the ranges of a chart's left and right axes and sets them. For each axis,
 * computeVerticalScales takes the limits typed into the panel or the extremes gathered by
 * seriesRange, and scaleAxis repairs an unusable range and rounds an automatic one.
 * setVerticalScales writes the result to the chart. The series must be in the chart beforehand,
 * since automatic ranges are read from them.
 */
#include "charts/VerticalScale.h"

#include "charts/GraficosPanel.h"
#include "platform/chart/Chart.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace charts {

// Automatic 0 to 230 gives r = 46, e = 100 and a step of 50: the range becomes 0 to 250 with an
// increment of 50, shown as -25 to 275.
AxisScale scaleAxis(double maximum, double minimum, bool manual)
{
    AxisScale scale;
    scale.manual = manual;
    // A limit that is not a number counts as no limit at all.
    if (!std::isfinite(maximum))
        maximum = kNoMaximum;
    if (!std::isfinite(minimum))
        minimum = kNoMinimum;
    // An axis without series arrives reversed, as does a pair with one limit replaced above; both
    // become 0 to 1, manual or not.
    if (maximum < minimum) {
        minimum = 0;
        maximum = 1;
    } else if (maximum == minimum) {
        minimum -= 1;
        maximum += 1;
    }
    if (!manual) {
        const double r = (maximum - minimum) * 0.2;
        // The power of ten at or above r, but at least 0.01, so that an r of zero never reaches
        // log10.
        const double e = r <= 0.01 ? 0.01 : std::pow(10.0, std::ceil(std::log10(r)));
        const double step = r < e * 0.2 ? e / 5 : (r < e * 0.5 ? e / 2 : e);
        maximum = step * std::ceil(maximum / step);
        minimum = step * std::floor(minimum / step);
    }
    scale.minimum = minimum;
    scale.maximum = maximum;
    // A fifth of the rounded range, which need not be the step: 218 to 233 rounds by 5 to 215 to
    // 235, with an increment of 4.
    scale.increment = (maximum - minimum) * 0.2;
    return scale;
}

// Compares whole titles, case included; a mark with a title not listed here would stretch the
// axis.
bool isEventMarkTitle(const QString& title)
{
    static const QString marks[] = { QStringLiteral("Dip"), QStringLiteral("Swell"),
        QStringLiteral("Trans"), QStringLiteral("VRT_Cross"), QStringLiteral("VRT_DiagCross"),
        QStringLiteral("Interr"), QStringLiteral("NoMeas"), QStringLiteral("LabelDuracion"),
        QStringLiteral("Marca"), QStringLiteral("Superior"), QStringLiteral("Inferior") };
    return std::find(std::begin(marks), std::end(marks), title) != std::end(marks);
}

SeriesRange seriesRange(const platform::Chart& chart, platform::ChartAxisId axis)
{
    SeriesRange range;
    for (int i = 0; i < chart.seriesCount(); ++i) {
        const platform::ChartSeries& series = chart.series(i);
        if (series.count() == 0 || series.verticalAxis() != axis ||
            isEventMarkTitle(series.title()))
            continue;
        const double high = series.maxY();
        const double low = series.minY();
        if (std::isfinite(high) && high > range.maximum)
            range.maximum = high;
        if (std::isfinite(low) && low < range.minimum)
            range.minimum = low;
    }
    return range;
}

std::optional<VerticalScales> computeVerticalScales(const platform::Chart& chart,
    const GraficosPanel& panel, int index, const SeriesRange& leftEvents)
{
    if (chart.seriesCount() == 0 || index < 0 || index >= kChartsPerPanel)
        return std::nullopt;
    auto scale = [&](platform::ChartAxisId axis, bool manual, double maximum, double minimum) {
        if (!manual) {
            SeriesRange range = seriesRange(chart, axis);
            if (axis == platform::ChartAxisId::Left) {
                range.maximum = std::max(range.maximum, leftEvents.maximum);
                range.minimum = std::min(range.minimum, leftEvents.minimum);
            }
            maximum = range.maximum;
            minimum = range.minimum;
        }
        return scaleAxis(maximum, minimum, manual);
    };
    VerticalScales scales;
    // LimitesManuales holds four runs of kChartsPerPanel values: left maxima, left minima, right
    // maxima, right minima.
    scales.right = scale(platform::ChartAxisId::Right, panel.ManualDerecha[index],
        panel.LimitesManuales[2 * kChartsPerPanel + index],
        panel.LimitesManuales[3 * kChartsPerPanel + index]);
    scales.left = scale(platform::ChartAxisId::Left, panel.ManualIzquierda[index],
        panel.LimitesManuales[index], panel.LimitesManuales[kChartsPerPanel + index]);
    return scales;
}

void setVerticalScales(platform::Chart& chart, const VerticalScales& scales)
{
    for (auto [id, scale] : { std::pair { platform::ChartAxisId::Right, scales.right },
             std::pair { platform::ChartAxisId::Left, scales.left } }) {
        platform::ChartAxis& axis = chart.axis(id);
        // Labels count from the unwidened minimum: an automatic 0 to 250 is labelled from 0
        // although the axis starts at -25.
        axis.setIncrement(scale.increment, scale.minimum);
        axis.setMinMax(scale.shownMinimum(), scale.shownMaximum());
    }
}

void applyVerticalScale(
    platform::Chart& chart, const GraficosPanel& panel, int index, const SeriesRange& leftEvents)
{
    if (const auto scales = computeVerticalScales(chart, panel, index, leftEvents))
        setVerticalScales(chart, *scales);
}

} // namespace charts
