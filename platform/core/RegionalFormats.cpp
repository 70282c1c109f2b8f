/*
 * Chooses a format code by whether the value has a date part, a time part or both; formatDateTime
 * writes the text.
 */
#include "platform/core/RegionalFormats.h"

#include <cmath>

namespace platform {

std::string dateTimeText(double value, const RegionalFormats& formats)
{
    return formatDateTime(value, "c", formats.dateTime);
}

std::string timeStampText(double value, const RegionalFormats& formats)
{
    // Tested first, so 0 gives a time although it has no fraction.
    if (value < 1)
        return formatDateTime(value, "tt", formats.dateTime);
    if (value == std::trunc(value))
        return formatDateTime(value, "ddddd", formats.dateTime);
    return formatDateTime(value, "ddddd tt", formats.dateTime);
}

} // namespace platform
