#pragma once
// The general number form: the shortest text with at most `precision` significant digits and
// no trailing zeros; fixed notation while the integer part fits the precision and the
// magnitude is at least 0.00001, else a mantissa, "E" and an exponent of at least
// `exponentDigits` digits ("1.5E-7", "2.5E15"). Locale-independent like FloatFormat.
#include <string>

namespace platform {

std::string formatGeneral(
    double value, int precision, int exponentDigits, char decimalSeparator = '.');

} // namespace platform
