#include "model/TimeWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

constexpr int maxZoom = 1 << 30;
constexpr long long usPerMs = 1000;
constexpr double usPerDay = 86'400'000'000.0;

bool UsableInterval(double interval)
{
    return std::isfinite(interval) && interval > 0;
}

// Steps of the time bar counted exactly in whole microseconds: one step is interval x stride /
// zoom. Counted in days and truncated, a span of 944 steps came out as 943.99999 and the bar
// stopped a step before the log's last record.
class BarSteps {
    using Wide = __int128;

public:
    static std::optional<BarSteps> Of(double first, double last, double interval, int zoom)
    {
        const double span = last - first;
        if (!UsableInterval(interval) || zoom < 1 || !std::isfinite(span))
            return std::nullopt;
        BarSteps steps;
        steps.spanUs_ = std::max(DateTimeSpanMs(span), 0LL) * usPerMs;
        steps.zoom_ = zoom;
        const double intervalUs = std::min(interval, timewindow_detail::kMaxSpanDays) * usPerDay;
        steps.strideUs_ = std::max(std::llround(intervalUs), 1LL);
        // A bar counts at most INT_MAX steps.
        const Wide limit = steps.strideUs_ * std::numeric_limits<int>::max();
        const Wide needed = Wide(steps.spanUs_) * zoom;
        steps.strideUs_ *= std::max<Wide>((needed + limit - 1) / limit, 1);
        return steps;
    }

    long long spanUs() const { return spanUs_; }
    // Whole steps that cover `us` microseconds, rounded up or to the nearest.
    int up(long long us) const { return held((Wide(us) * zoom_ + strideUs_ - 1) / strideUs_); }
    int nearest(long long us) const
    {
        return held((Wide(us) * zoom_ + strideUs_ / 2) / strideUs_);
    }
    // Microseconds from the log's first record to step `position`.
    long long microseconds(int position) const
    {
        return static_cast<long long>((Wide(position) * strideUs_ + zoom_ / 2) / zoom_);
    }

private:
    static int held(Wide steps)
    {
        return static_cast<int>(std::clamp<Wide>(steps, 0, std::numeric_limits<int>::max()));
    }

    long long spanUs_ = 0;
    Wide strideUs_ = 1; // the interval times the stride: a step times the zoom
    int zoom_ = 1;
};

} // namespace

TimeBar TimeBarFor(double first, double last, double start, double end, double interval, int zoom)
{
    TimeBar bar;
    const auto steps = BarSteps::Of(first, last, interval, zoom);
    if (start == 0 || end == 0 || !steps || !std::isfinite(start) || !std::isfinite(end))
        return bar;
    const long long spanUs = steps->spanUs();
    const auto fromFirst = [&](double t) {
        return std::clamp(DateTimeSpanMs(t - first) * usPerMs, 0LL, spanUs);
    };
    const long long endUs = fromFirst(end);
    const long long startUs = std::min(fromFirst(start), endUs);
    const long long lengthUs = endUs - startUs;
    // The last position is the first whose window reaches the log's end: any later one would
    // show the same window.
    bar.lastPosition = steps->up(spanUs - lengthUs);
    bar.page = steps->nearest(lengthUs);
    bar.position =
        endUs == spanUs ? bar.lastPosition : std::min(steps->nearest(startUs), bar.lastPosition);
    bar.enabled = bar.lastPosition > 0;
    return bar;
}

double WindowStartAt(double first, double last, double interval, int zoom, int position)
{
    const auto steps = BarSteps::Of(first, last, interval, zoom);
    if (!steps)
        return first;
    return first + static_cast<double>(steps->microseconds(std::max(position, 0))) / usPerDay;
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
