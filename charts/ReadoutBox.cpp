/*
 * Finds what a chart's series hold at a cursor time and shows the composed text as a label box.
 * The values and the two time look-ups use the same binary search on each series, so they agree on
 * which point is held at the cursor. Series with a reserved title give no value and no time, and
 * neither does a held point whose value is not a number.
 */
#include "charts/ReadoutBox.h"

#include "model/TimeWindow.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartReservedTitles.h"

#include <algorithm>
#include <cmath>

namespace charts {

namespace {
constexpr int kBoxFontSize = 7;
}

long lastPointAtOrBefore(const platform::ChartSeries& series, double x)
{
    std::size_t low = 0;
    std::size_t high = series.count();
    // Points below `low` are at or before x, points from `high` on are after it. With X at 10, 20,
    // 30 and x = 25, `mid` 1 moves `low` to 2, `mid` 2 moves `high` to 2, and the result is 1. An
    // empty series gives 0 - 1 = -1.
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        // At the millisecond, as a window takes records: a time summed from intervals still
        // names its second.
        if (TimeAtOrBefore(series.x(mid), x))
            low = mid + 1;
        else
            high = mid;
    }
    return static_cast<long>(low) - 1;
}

std::vector<ReadoutSeries> readoutSeriesAt(const platform::Chart& chart, double x)
{
    std::vector<ReadoutSeries> out;
    out.reserve(std::size_t(chart.seriesCount()));
    for (int i = 0; i < chart.seriesCount(); ++i) {
        const platform::ChartSeries& s = chart.series(i);
        ReadoutSeries r;
        r.title = s.title();
        r.count = s.count();
        r.role = s.role();
        // A reserved series still gets its entry, without a value, so an index in the result
        // matches the index of the chart's series.
        if (!platform::isReservedSeriesTitle(r.title)) {
            const long at = lastPointAtOrBefore(s, x);
            // A point without a value ends a stair: nothing is held there.
            if (at >= 0 && !std::isnan(s.y(std::size_t(at)))) {
                r.value = s.y(std::size_t(at));
                r.exact = SameMillisecond(s.x(std::size_t(at)), x);
                r.label = s.label(std::size_t(at));
            }
        }
        out.push_back(std::move(r));
    }
    return out;
}

namespace {

// The latest `time` of the value series' last points at or before x.
template<class Time>
std::optional<double> latestAtOrBefore(const platform::Chart& chart, double x, Time time)
{
    std::optional<double> latest;
    for (int i = 0; i < chart.seriesCount(); ++i) {
        const platform::ChartSeries& s = chart.series(i);
        if (platform::isReservedSeriesTitle(s.title()))
            continue;
        if (const long at = lastPointAtOrBefore(s, x); at >= 0 && !std::isnan(s.y(std::size_t(at)))) {
            const double t = time(s, std::size_t(at));
            // `value_or(t)` lets the first time found stand as its own maximum.
            latest = std::max(latest.value_or(t), t);
        }
    }
    return latest;
}

} // namespace

std::optional<double> readoutRecordTime(const platform::Chart& chart, double x)
{
    return latestAtOrBefore(
        chart, x, [](const platform::ChartSeries& s, std::size_t i) { return s.x(i); });
}

std::optional<double> readoutRecordedTime(const platform::Chart& chart, double x)
{
    return latestAtOrBefore(
        chart, x, [](const platform::ChartSeries& s, std::size_t i) { return s.pointTime(i); });
}

platform::ChartSeries& addLabelSeries(platform::Chart& chart, const QString& title)
{
    platform::ChartSeries& series = chart.addSeries(platform::SeriesKind::Points);
    series.setTitle(title);
    series.setShowInLegend(false);
    series.setPointerVisible(false);
    series.setMarksVisible(true);
    series.setMarkStyle(platform::MarkStyle::Label);
    series.setMarksBackground(Qt::white);
    series.setMarksClipped(false);
    series.setMarksNamePoints(false);
    return series;
}

int removeReadoutBoxes(platform::Chart& chart)
{
    return chart.removeSeriesTitled(platform::kTitleMarca);
}

void showReadoutBox(platform::Chart& chart, double x, const QString& text)
{
    // Removing first keeps the boxes from piling up as the cursor moves.
    removeReadoutBoxes(chart);
    platform::ChartSeries& box = addLabelSeries(chart, platform::kTitleMarca);
    box.setMarksFontSize(kBoxFontSize);
    box.setMarksAlwaysShown(true);
    const platform::ChartAxis& bottom = chart.bottomAxis();
    // The label hangs on the minimum of the left axis as it is at this call; after a change of
    // scale the box must be shown again to sit there.
    box.addPoint(
        readoutBoxX(x, bottom.minimum(), bottom.maximum()), chart.leftAxis().minimum(), text);
}

} // namespace charts
