#pragma once
// Date-times are doubles: days since 30 December 1899, the fraction being the time of day.
#include "platform/core/FormatDateTime.h"

#include <cmath>
#include <optional>

using DateTimeParts = platform::CalendarDateTime;

inline constexpr double MillisecondsPerDay = 86400000.0;

// The last millisecond a calendar shows: 31 December 9999, 23:59:59.999.
inline constexpr double LastCalendarTime = 2958465.0 + 86399999.0 / MillisecondsPerDay;

// A time stamp a record of a log may carry: a date-time from 31 December 1899 to the end of
// the year 9999. No instrument recorded earlier; a not-a-number, an infinite time or one no
// calendar shows comes from damage. Every reader refuses and every writer declines what fails
// this, so what opens saves and opens again.
inline bool IsRecordTime(double time)
{
    return time >= 1.0 && time <= LastCalendarTime;
}

// A screen's time may be 0 (an instrument that gave none) but must be a number, and not one
// beyond the calendar's end.
inline bool IsScreenTime(double time)
{
    return std::isfinite(time) && time <= LastCalendarTime;
}

// Nothing for an impossible date or time (month 13, day 0, 31 April, hour 24 ...).
std::optional<double> EncodeDateTime(const DateTimeParts& parts);

// Splits a date-time at or after the epoch, rounding to the nearest millisecond.
DateTimeParts DecodeDateTime(double dateTime);

// The date part (midnight) of a date-time.
double DateOf(double dateTime);
