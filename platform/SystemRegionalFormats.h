#pragma once
#include "platform/core/RegionalFormats.h"

namespace platform {

// The desktop locale's decimal separator, short date and long time (without a zone), read
// once per program run.
const RegionalFormats& systemRegionalFormats();

// The conversion itself, for a given locale name ("de_DE").
RegionalFormats regionalFormatsOf(const char* localeName);

} // namespace platform
