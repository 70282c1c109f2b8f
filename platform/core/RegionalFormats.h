#pragma once
// The user's regional choices that number and date texts follow. Filled once from the
// desktop's locale (platform/SystemRegionalFormats.h); tests build their own.
#include "platform/core/FormatDateTime.h"

namespace platform {

struct RegionalFormats {
    char decimalSeparator = '.';
    DateTimeTexts dateTime;
};

// Short date and long time; a value without a time of day gives the date alone.
std::string dateTimeText(double value, const RegionalFormats& formats);

// A record's time stamp: the time alone below 1 (no date part), the date alone without a
// fraction, else date and time.
std::string timeStampText(double value, const RegionalFormats& formats);

} // namespace platform
