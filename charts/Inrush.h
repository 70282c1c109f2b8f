#pragma once
// The Inrush Current page: one inrush record's maximum and minimum peak-current traces as
// stairs against the time since the trigger.
#include "charts/BuilderContext.h"

#include <QString>

#include <optional>

namespace platform {
class Chart;
}

namespace charts {

// Seconds between trace points and the bottom-axis text of a time-base code, its step written
// with `decimalSeparator`; none for a code outside 0-5.
struct InrushTimeBase {
    double step;
    QString text;
};
std::optional<InrushTimeBase> inrushTimeBase(
    const BuilderTexts& texts, int code, char decimalSeparator);

// Draws record `index` when it is an inrush record and returns the event selector's item for it
// (its number - 1); -1 leaves the chart untouched.
int GraficarInrush(
    platform::Chart& chart, const BuilderContext& context, int index, bool legendText);

} // namespace charts
