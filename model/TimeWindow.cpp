#include "model/TimeWindow.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long long msPerDay = 86'400'000;

// Longest window of an analyser log for its interval, in ms: the analyser's records are dense
// enough that a longer window would copy more than the views can draw.
long long AnalyserWindowLimitMs(double interval)
{
    const long long ms = DateTimeSpanMs(interval) % msPerDay;
    const long long hours = ms / 3'600'000;
    const long long minutes = ms / 60'000 % 60;
    const long long seconds = ms / 1000 % 60;
    const long long millis = ms % 1000;
    // Seven days for each ten minutes of interval. Whole hours count as minutes too: the
    // per-second rule below would give them an empty window.
    if (60 * hours + minutes > 0)
        return 604'800'000 * (60 * hours + minutes) / 10;
    if (millis == 500)
        return 7'200'000;
    if (millis == 25 || millis == 250)
        return 3'600'000;
    return 14'400'000 * seconds;
}

} // namespace

long long DateTimeSpanMs(double span)
{
    if (!std::isfinite(span))
        return 0;
    span = std::clamp(span, -timewindow_detail::kMaxSpanDays, timewindow_detail::kMaxSpanDays);
    const double days = std::trunc(span);
    return static_cast<long long>(days) * msPerDay +
        std::llround((span - days) * static_cast<double>(msPerDay));
}

double DateTimeFromMs(long long ms)
{
    return static_cast<double>(ms / msPerDay) +
        static_cast<double>(ms % msPerDay) / static_cast<double>(msPerDay);
}

int timewindow_detail::CompareAtMsRounded(double a, double b)
{
    if (a != a || b != b)
        return 2;
    if (std::isfinite(a) && std::isfinite(b)) {
        const long long am = DateTimeSpanMs(a);
        const long long bm = DateTimeSpanMs(b);
        return am < bm ? -1 : am > bm;
    }
    return a < b ? -1 : a > b;
}

TimeWindow UpdatedTimeWindow(
    double first, double last, unsigned zoom, double start, std::optional<double> analyserInterval)
{
    long long lengthMs = DateTimeSpanMs(last - first);
    if (analyserInterval)
        lengthMs = std::min(lengthMs, AnalyserWindowLimitMs(*analyserInterval));
    lengthMs /= std::max(zoom, 1u);
    const double length = DateTimeFromMs(lengthMs);

    TimeWindow window { start, start + length };
    if (window.end > last)
        window.end = last;
    if (window.end - window.start < length)
        window.start = window.end - length;
    if (window.start < first)
        window.start = first;
    return window;
}

namespace {

constexpr double maxBarSteps = 2147483647.0;
constexpr int maxZoom = 1 << 30;

// Truncation toward zero into [0, limit]; not-a-number counts as 0.
int BarSteps(double steps, double limit = maxBarSteps)
{
    if (!(steps > 0))
        return 0;
    return static_cast<int>(std::trunc(std::min(steps, limit)));
}

bool UsableInterval(double interval)
{
    return std::isfinite(interval) && interval > 0;
}

} // namespace

TimeBar TimeBarFor(double first, double last, double start, double end, double interval, int zoom)
{
    TimeBar bar;
    if (start == 0 || end == 0 || !UsableInterval(interval) || zoom < 1)
        return bar;
    const double perStep = static_cast<double>(zoom) / interval;
    const double total = std::min((last - first) * perStep, maxBarSteps);
    if (!std::isfinite(total))
        return bar;
    const double page = (end - start) * perStep;
    const double position = std::min((start - first) * perStep, total);
    bar.maximum = BarSteps(total);
    bar.page = BarSteps(page);
    bar.position = BarSteps(position, bar.maximum);
    bar.enabled = std::isfinite(page) && BarSteps(total - page) != 0;
    return bar;
}

double WindowStartAt(double first, double interval, int zoom, int position)
{
    if (!UsableInterval(interval) || zoom < 1)
        return first;
    return first + interval * position / zoom;
}

int ZoomFactorForRange(double first, double last, double from, double to, double interval)
{
    if (!UsableInterval(interval) || !(to > from))
        return 1;
    const double factor = std::ceil(((last - first) / interval) / ((to - from) / interval));
    if (!(factor >= 1))
        return 1;
    return factor >= maxZoom ? maxZoom : static_cast<int>(factor);
}

int DoubledZoom(int zoom)
{
    return zoom >= maxZoom / 2 ? maxZoom : std::max(zoom, 1) * 2;
}
