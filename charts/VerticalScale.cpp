#include "charts/VerticalScale.h"

#include "charts/GraficosPanel.h"
#include "platform/Chart.h"

#include <cmath>

namespace charts {

AxisScale scaleAxis(double maximum, double minimum, bool manual)
{
    AxisScale scale;
    scale.manual = manual;
    if (maximum < minimum) {
        minimum = 0;
        maximum = 1;
    } else if (maximum == minimum) {
        minimum -= 1;
        maximum += 1;
    }
    if (!manual) {
        const double r = (maximum - minimum) * 0.2;
        const double e = r <= 0.01 ? 0.01 : std::pow(10.0, std::ceil(std::log10(r)));
        const double step = r < e * 0.2 ? e / 5 : (r < e * 0.5 ? e / 2 : e);
        maximum = step * std::ceil(maximum / step);
        minimum = step * std::floor(minimum / step);
    }
    scale.minimum = minimum;
    scale.maximum = maximum;
    scale.increment = (maximum - minimum) * 0.2;
    return scale;
}

SeriesRange seriesRange(const platform::Chart& chart, platform::ChartAxisId axis)
{
    SeriesRange range;
    for (int i = 0; i < chart.seriesCount(); ++i) {
        const platform::ChartSeries& series = chart.series(i);
        if (series.count() == 0 || series.verticalAxis() != axis)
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

void applyVerticalScale(platform::Chart& chart, const GraficosPanel& panel, int index)
{
    if (chart.seriesCount() == 0 || index < 0 || index >= kChartsPerPanel)
        return;
    struct Side {
        platform::ChartAxisId axis;
        bool manual;
        double maximum;
        double minimum;
    };
    const Side sides[2] = {
        { platform::ChartAxisId::Right, panel.ManualDerecha[index],
            panel.LimitesManuales[2 * kChartsPerPanel + index],
            panel.LimitesManuales[3 * kChartsPerPanel + index] },
        { platform::ChartAxisId::Left, panel.ManualIzquierda[index], panel.LimitesManuales[index],
            panel.LimitesManuales[kChartsPerPanel + index] },
    };
    for (const Side& side : sides) {
        SeriesRange range { side.maximum, side.minimum };
        if (!side.manual)
            range = seriesRange(chart, side.axis);
        const AxisScale scale = scaleAxis(range.maximum, range.minimum, side.manual);
        platform::ChartAxis& axis = chart.axis(side.axis);
        axis.setIncrement(scale.increment, scale.minimum);
        axis.setMinMax(scale.shownMinimum(), scale.shownMaximum());
    }
}

} // namespace charts
