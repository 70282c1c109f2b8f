/*
 * Scales a value to a prefix by its magnitude, so negative values scale like positive ones, and
 * prints it with two decimals.
 */
#include "model/UtilFormat.h"

#include "platform/core/NumberWithUnit.h"

#include <algorithm>
#include <charconv>
#include <cmath>

std::string FormatSI(float value, std::string_view unit, char decimalSeparator)
{
    const double v = value;
    const double magnitude = std::fabs(v);
    double scaled = v;
    std::string_view prefix;
    // Zero stays without a prefix. The upper limits are exclusive: 1000 prints as "1000.00", 1500
    // as "1.50" with k.
    if (magnitude > 0 && magnitude < 1) {
        scaled = v * 1000;
        prefix = "m";
    } else if (magnitude > 1e9) {
        scaled = v * 1e-9;
        prefix = "G";
    } else if (magnitude > 1e6) {
        scaled = v * 1e-6;
        prefix = "M";
    } else if (magnitude > 1000) {
        scaled = v * 0.001;
        prefix = "k";
    }
    char text[64];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, scaled, std::chars_format::fixed, 2);
    std::string number = error == std::errc() ? std::string(text, end) : std::string("0.00");
    // to_chars writes a point whatever the locale, so the separator is put in afterwards.
    std::replace(number.begin(), number.end(), '.', decimalSeparator);
    return platform::withUnit(std::move(number), prefix, unit);
}
