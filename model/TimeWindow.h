#pragma once

#include <cmath>
#include <optional>

// The visible time window of a log, in date-time values (days since 30 December 1899).
struct TimeWindow {
    double start = 0;
    double end = 0;
};

// A date-time span as whole milliseconds: whole days plus the time of day rounded to the
// millisecond, so that 10:00 - 09:50 gives 600000 and not 599999.
long long DateTimeSpanMs(double span);
double DateTimeFromMs(long long ms);

namespace timewindow_detail {
// Date-times of years 1 to 9999 lie at most this many days apart. A damaged time or interval
// beyond it is held there, so that its count of milliseconds cannot overflow.
inline constexpr double kMaxSpanDays = 3'652'059.0;
// -1, 0 or 1 as a lies before, at or after b, compared at the millisecond; 2 when either is
// not a number.
int CompareAtMsRounded(double a, double b);
[[gnu::always_inline]] inline int CompareAtMs(double a, double b)
{
    // Times more than two milliseconds apart keep their order when rounded to the millisecond;
    // only times close together need the rounding. Inline, as walks over a window's records
    // compare every record's time: out of line, the calls cost a few percent of an opening.
    constexpr double apart = 2.0 / 86'400'000;
    if (std::abs(a) <= kMaxSpanDays && std::abs(b) <= kMaxSpanDays) {
        if (b - a > apart)
            return -1;
        if (a - b > apart)
            return 1;
    }
    return CompareAtMsRounded(a, b);
}
} // namespace timewindow_detail

// Record times against window edges, at the millisecond the program shows and takes times in:
// a time summed from intervals lies a rounding step off its whole second and still names it.
// A time that is not finite (an open edge, a damaged record) is compared as it is.
[[gnu::always_inline]] inline bool TimeAtOrAfter(double time, double start)
{
    const int c = timewindow_detail::CompareAtMs(time, start);
    return c == 0 || c == 1;
}
[[gnu::always_inline]] inline bool TimeAtOrBefore(double time, double end)
{
    const int c = timewindow_detail::CompareAtMs(time, end);
    return c == 0 || c == -1;
}
[[gnu::always_inline]] inline bool TimeBefore(double time, double start)
{
    return timewindow_detail::CompareAtMs(time, start) == -1;
}
[[gnu::always_inline]] inline bool TimeAfter(double time, double end)
{
    return timewindow_detail::CompareAtMs(time, end) == 1;
}
[[gnu::always_inline]] inline bool SameMillisecond(double a, double b)
{
    return timewindow_detail::CompareAtMs(a, b) == 0;
}
inline bool TimeInWindow(double time, double start, double end)
{
    return TimeAtOrAfter(time, start) && TimeAtOrBefore(time, end);
}

// The window length of a log for a zoom factor, and where the window lies when it starts at
// start: it never ends after last, keeps its length by moving back when it would, and never
// starts before first. analyserInterval is the recording interval of an analyser log of type
// '5', whose window is limited by its interval; other logs pass nothing.
TimeWindow UpdatedTimeWindow(double first, double last, unsigned zoom, double start,
    std::optional<double> analyserInterval = std::nullopt);

// The time scroll bar of a window, in steps of interval / zoom from the log's first record; a
// log longer than a bar counts in such steps takes steps of a whole number of them, so that
// the bar still reaches its end.
struct TimeBar {
    // The thumb's last position: its window ends at the log's last record.
    int lastPosition = 0;
    int page = 0;
    int position = 0;
    bool enabled = false;
};

// The bar for the window [start, end] of a log spanning [first, last]. A zero or damaged
// interval, zoom or time gives a disabled bar at 0 rather than a division by zero or a
// conversion of an infinite value.
TimeBar TimeBarFor(double first, double last, double start, double end, double interval, int zoom);
// Where the window starts when the bar stands at position; first for a damaged interval.
double WindowStartAt(double first, double last, double interval, int zoom, int position);
// The zoom factor that shows [from, to] of a log spanning [first, last]: the span over the
// range in intervals, rounded up; at least 1, also for a zero range or interval.
int ZoomFactorForRange(double first, double last, double from, double to, double interval);
// The next zoom-in factor; held below the point where doubling would overflow.
int DoubledZoom(int zoom);
