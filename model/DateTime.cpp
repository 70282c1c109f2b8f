/*
 * Converts between calendar parts and date-time doubles through the platform functions.
 */
#include "model/DateTime.h"

#include <cmath>

std::optional<double> EncodeDateTime(const DateTimeParts& p)
{
    return platform::encodeDateTime(
        p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond);
}

DateTimeParts DecodeDateTime(double dateTime)
{
    // Written as a negation so that not-a-number, like negative times, gives default parts.
    if (!(dateTime >= 0))
        return {};
    return platform::decodeDateTime(dateTime).value_or(DateTimeParts {});
}

double DateOf(double dateTime)
{
    return std::floor(dateTime);
}
