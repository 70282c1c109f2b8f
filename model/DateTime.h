#pragma once
// Date-times are doubles: days since 30 December 1899, the fraction being the time of day.
#include "platform/core/FormatDateTime.h"

#include <optional>

using DateTimeParts = platform::CalendarDateTime;

inline constexpr double MillisecondsPerDay = 86400000.0;

// Nothing for an impossible date or time (month 13, day 0, 31 April, hour 24 ...).
std::optional<double> EncodeDateTime(const DateTimeParts& parts);

// Splits a date-time at or after the epoch, rounding to the nearest millisecond.
DateTimeParts DecodeDateTime(double dateTime);

// The date part (midnight) of a date-time.
double DateOf(double dateTime);
