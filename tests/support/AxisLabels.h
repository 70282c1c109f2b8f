#pragma once
// How many of the labels an axis holds between its ends, at whole multiples of its step, a
// drawn chart's text (an SVG, a PDF's words) shows.
#include "platform/chart/ChartAxis.h"

#include <QString>

#include <cmath>

inline int ShownAxisLabels(const platform::ChartAxis& axis, const QString& text)
{
    const double step = axis.increment();
    int shown = 0;
    for (double k = std::ceil(axis.minimum() / step - 1e-6); k * step <= axis.maximum() + 1e-9; ++k)
        shown += text.contains(axis.labelText(k * step));
    return shown;
}
