/*
 * Goes once through the cached voltage changes, sorts each by size and draws the outcome as four
 * series: two count lines and two sets of bars of height 1. Both counts are brought up to date at
 * each change that is not ignored, so the two lines reach equally far. The walk needs the changes
 * in ascending time, because events leave a count in the order they entered it.
 */
#include "charts/RapidVoltageChanges.h"

#include "charts/BuilderFrame.h"
#include "model/CacheManager.h"
#include "model/RecordList.h"
#include "model/VRT.h"
#include "platform/chart/Chart.h"

#include <algorithm>
#include <deque>
#include <span>
#include <vector>

namespace charts {

namespace {

constexpr double kLargeAbove = 11.5; // volts
constexpr double kSmallFrom = 6.875; // volts
constexpr double kCountedFor = 1.0; // days

std::span<const VRT> changesOf(const BuilderContext& context)
{
    return context.cache->GetVRT(VRT::KindTag);
}

// One class' count of the last 24 hours and the stair line that draws it.
struct DayCount {
    // Equals the length of `expiries`: an event adds to both and an expiry takes from both.
    int count = 0;
    std::deque<double> expiries;
    std::vector<double> x, y;

    // Events a day old by t leave the count, each with a step down at its expiry.
    void expire(double t)
    {
        // Events at 10.0 and 10.5 expire at 11.0 and 11.5. A call at 11.2 adds the point (11.0, 1)
        // and keeps 11.5 waiting. An expiry equal to t leaves too, so a change exactly one day old
        // no longer counts.
        while (!expiries.empty() && expiries.front() <= t) {
            --count;
            x.push_back(expiries.front());
            y.push_back(count);
            expiries.pop_front();
        }
    }
    void add(double t)
    {
        // Old events go first, so their steps down come before this step up and x stays ascending.
        expire(t);
        ++count;
        x.push_back(t);
        y.push_back(count);
        expiries.push_back(t + kCountedFor);
    }
    // Adds a point without counting an event, so the line runs on to t.
    void hold(double t)
    {
        expire(t);
        x.push_back(t);
        y.push_back(count);
    }
};

platform::ChartSeries& addSeries(platform::Chart& chart, platform::SeriesKind kind, QColor color)
{
    platform::ChartSeries& s = chart.addSeries(kind);
    s.setColor(color);
    if (kind == platform::SeriesKind::Bars) {
        s.setMarksVisible(false);
        s.setBarWidthPercent(20);
    } else {
        // A count holds from its step until the next one; the axis tells it, no box.
        s.setStairs(platform::StairStyle::InvertedStairs);
        s.setLoneValueShown(false);
    }
    return s;
}

} // namespace

ChangeClass classifyChange(double volts)
{
    // Exactly 11.5 V is still small and exactly 6.875 V is already small; a value that is not a
    // number fails both tests and is ignored.
    if (volts > kLargeAbove)
        return ChangeClass::Large;
    if (volts >= kSmallFrom)
        return ChangeClass::Small;
    return ChangeClass::Ignored;
}

void GraficarRVC(platform::Chart& chart, const BuilderContext& context, double start, double end)
{
    chart.clearSeries();
    const QColor green = platform::colorFromBgr(0x008000);
    platform::ChartSeries& greenLine = addSeries(chart, platform::SeriesKind::Line, green);
    platform::ChartSeries& redLine = addSeries(chart, platform::SeriesKind::Line, Qt::red);
    platform::ChartSeries& greenBars = addSeries(chart, platform::SeriesKind::Bars, green);
    platform::ChartSeries& redBars = addSeries(chart, platform::SeriesKind::Bars, Qt::red);

    if (context.cache) {
        DayCount greenCount, redCount;
        std::vector<double> greenX, redX;
        for (const VRT& change : changesOf(context)) {
            const double t = change.time;
            switch (classifyChange(change.value)) {
            case ChangeClass::Large:
                redX.push_back(t);
                redCount.add(t);
                // 12 V and then 8 V an hour later give green counts of 1, 2 and red counts of 1,
                // 1.
                greenCount.add(t);
                break;
            case ChangeClass::Small:
                greenX.push_back(t);
                redCount.hold(t);
                greenCount.add(t);
                break;
            case ChangeClass::Ignored:
                break;
            }
        }
        greenLine.setData(std::move(greenCount.x), std::move(greenCount.y));
        redLine.setData(std::move(redCount.x), std::move(redCount.y));
        greenBars.setData(greenX, std::vector<double>(greenX.size(), 1.0));
        redBars.setData(redX, std::vector<double>(redX.size(), 1.0));
        // Bars stand on 0, so the count axis starts there.
        if (!greenX.empty() || !redX.empty())
            chart.leftAxis().setMinMax(0, std::max(greenLine.maxY(), redLine.maxY()));
    }

    AjustarEjeTiempo(chart, context, start, end);
}

} // namespace charts
