#pragma once
// Dates on paper: printed pages give the year in four digits whatever the desktop's short date.
#include "platform/core/RegionalFormats.h"

namespace platform {

// The formats with the short date's year in four digits ("dd/mm/yy" becomes "dd/mm/yyyy");
// text in quotes is left alone.
RegionalFormats withFourDigitYear(RegionalFormats formats);

} // namespace platform
