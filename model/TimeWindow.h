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

// The window length of a log for a zoom factor, and where the window lies when it starts at
// start: it never ends after last, keeps its length by moving back when it would, and never
// starts before first. analyserInterval is the recording interval of an analyser log of type
// '5', whose window is limited by its interval; other logs pass nothing.
TimeWindow UpdatedTimeWindow(double first, double last, unsigned zoom, double start,
    std::optional<double> analyserInterval = std::nullopt);
