#pragma once
// The read-out on a chart: each series read at the cursor by time, and the "Marca" box that
// shows the composed text.
#include "charts/CursorReadout.h"

#include <optional>
#include <vector>

namespace platform {
class Chart;
class ChartSeries;
} // namespace platform

namespace charts {

// Index of the last point at or before x (at the millisecond of a time) in a series whose X
// ascends; -1 when x lies before the first point (or the series is empty). A binary search:
// O(log n).
long lastPointAtOrBefore(const platform::ChartSeries& series, double x);

std::vector<ReadoutSeries> readoutSeriesAt(const platform::Chart& chart, double x);

// Where the record whose values a read-out at x shows is drawn: the latest point at or before x
// among the chart's value series; none when they have no point there.
std::optional<double> readoutRecordTime(const platform::Chart& chart, double x);
// The time that record was recorded at, which the read-out names: a window's stairs draw the
// record before the window at its start.
std::optional<double> readoutRecordedTime(const platform::Chart& chart, double x);

// Removes the old box and shows one with `text` in the half of the chart away from x.
void showReadoutBox(platform::Chart& chart, double x, const QString& text);

// A one-label series drawn as a white box only: no point, no legend entry, not clipped.
platform::ChartSeries& addLabelSeries(platform::Chart& chart, const QString& title);

// Takes every "Marca" box off the chart.
int removeReadoutBoxes(platform::Chart& chart);

} // namespace charts
