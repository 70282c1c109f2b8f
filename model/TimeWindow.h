#pragma once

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

// Record times against window edges, at the millisecond the program shows and takes times in:
// a time summed from intervals lies a rounding step off its whole second and still names it.
// A time that is not finite (an open edge, a damaged record) is compared as it is.
bool TimeAtOrAfter(double time, double start);
bool TimeAtOrBefore(double time, double end);
bool TimeBefore(double time, double start);
bool TimeAfter(double time, double end);
bool SameMillisecond(double a, double b);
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

// The time scroll bar of a window, in steps of interval / zoom from the log's first record.
struct TimeBar {
    int maximum = 0;
    int page = 0;
    int position = 0;
    bool enabled = false;
};

// The bar for the window [start, end] of a log spanning [first, last]. A zero or damaged
// interval, zoom or time gives a disabled bar at 0 rather than a division by zero or a
// conversion of an infinite value.
TimeBar TimeBarFor(double first, double last, double start, double end, double interval, int zoom);
// Where the window starts when the bar stands at position; first for a damaged interval.
double WindowStartAt(double first, double interval, int zoom, int position);
// The zoom factor that shows [from, to] of a log spanning [first, last]: the span over the
// range in intervals, rounded up; at least 1, also for a zero range or interval.
int ZoomFactorForRange(double first, double last, double from, double to, double interval);
// The next zoom-in factor; held below the point where doubling would overflow.
int DoubledZoom(int zoom);
