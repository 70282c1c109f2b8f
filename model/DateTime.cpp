#include "model/DateTime.h"

#include "platform/core/FormatDateTime.h"

#include <cmath>

std::optional<double> EncodeDateTime(const DateTimeParts& p)
{
    return platform::encodeDateTime(
        p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond);
}

DateTimeParts DecodeDateTime(double dateTime)
{
    DateTimeParts parts;
    if (!(dateTime >= 0))
        return parts;
    if (const auto when = platform::decodeDateTime(dateTime))
        parts = { when->year, when->month, when->day, when->hour, when->minute, when->second,
            when->millisecond };
    return parts;
}

double DateOf(double dateTime)
{
    return std::floor(dateTime);
}
