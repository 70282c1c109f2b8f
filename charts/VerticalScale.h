#pragma once
// Vertical scales of panel charts: the limits the user typed, or an automatic range that
// encloses the axis' series, rounded outward to 1, 2 or 5 times a power of ten and widened
// by half an increment at each end. Labels stand every increment from the range's minimum.
#include <QString>

#include <optional>

namespace platform {
class Chart;
enum class ChartAxisId;
} // namespace platform

namespace charts {

class GraficosPanel;

// Series values start from these, so an axis nothing contributed to shows max < min.
inline constexpr double kNoMaximum = -1e100;
inline constexpr double kNoMinimum = 1e100;

struct AxisScale {
    double minimum = 0.0;
    double maximum = 1.0;
    double increment = 0.2;
    bool manual = false;

    // The range the axis shows: a manual one exactly, an automatic one half an increment wider.
    double shownMinimum() const { return manual ? minimum : minimum - increment / 2; }
    double shownMaximum() const { return manual ? maximum : maximum + increment / 2; }
};

// The rule on a range: widened when empty or a single value, rounded when automatic.
AxisScale scaleAxis(double maximum, double minimum, bool manual);

// Event marks (dips, swells, transients, interruption bands and their labels, cursor marks)
// sit where their events are, in units of their own: they never stretch an axis. The hidden
// scale series ("ignorar") and wave-event samples do count.
bool isEventMarkTitle(const QString& title);

// Extremes of the series drawn on one vertical axis; infinite values and event marks are left
// out.
struct SeriesRange {
    double maximum = kNoMaximum;
    double minimum = kNoMinimum;
};
SeriesRange seriesRange(const platform::Chart& chart, platform::ChartAxisId axis);

struct VerticalScales {
    AxisScale left;
    AxisScale right;
};

// The scales of both vertical axes of chart `index` of `panel` by the panel's manual state;
// none for a chart without series (it keeps its axes). An automatic left axis also takes in
// `leftEvents`, the values of the event marks the chart shows on it.
std::optional<VerticalScales> computeVerticalScales(const platform::Chart& chart,
    const GraficosPanel& panel, int index, const SeriesRange& leftEvents = {});
// Sets both vertical axes (right first); the bottom axis is never touched. Kept apart from
// the computation for callers that rebuild the page between the two.
void setVerticalScales(platform::Chart& chart, const VerticalScales& scales);
// Both at once.
void applyVerticalScale(platform::Chart& chart, const GraficosPanel& panel, int index,
    const SeriesRange& leftEvents = {});

// Whether the chart pop-up's left and right vertical-scale items are enabled after a page
// build: only an axis that shows a checked quantity can be scaled. Empty: left as it was.
struct ScaleMenuItems {
    std::optional<bool> left;
    std::optional<bool> right;
};

} // namespace charts
