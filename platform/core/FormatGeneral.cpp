/*
 * Turns a double into its general-form text. Special values return at once; the rest go through
 * DecimalDigits for rounding, and the position of the decimal point then chooses between plain and
 * exponent notation. The digits read as a fraction 0.ddd times ten to the power pointPos, and both
 * notations build on that.
 */
#include "platform/core/FormatGeneral.h"

#include "platform/core/DecimalDigits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// 0.00001 = 0.1 x 10^-4: smaller magnitudes take the exponent form.
constexpr int kLowestFixedPointPos = -4;

} // namespace

std::string formatGeneral(double value, int precision, int exponentDigits, char decimalSeparator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    precision = std::clamp(precision, 1, DecimalDigits::Significant);
    std::string out;
    // Negative zero compares equal to 0 too, so it never gets a sign.
    if (value == 0)
        return "0";

    DecimalDigits d(value);
    d.roundTo(precision);
    // Read only after roundTo, so both describe the rounded digits.
    int count = d.count;
    const int pointPos = d.pointPos;
    const auto& digits = d.digits;
    while (count > 1 && digits[std::size_t(count - 1)] == '0')
        --count;

    if (value < 0)
        out += '-';
    const bool fixed = pointPos <= precision && pointPos >= kLowestFixedPointPos;
    if (fixed) {
        // 0.00012 is 0.12 x 10^-3: "0", the separator, three zeros, then "12".
        if (pointPos <= 0) {
            out += '0';
            out += decimalSeparator;
            out.append(std::size_t(-pointPos), '0');
            out.append(digits.data(), std::size_t(count));
        } else {
            for (int k = 0; k < pointPos; ++k)
                out += k < count ? digits[std::size_t(k)] : '0';
            if (count > pointPos) {
                out += decimalSeparator;
                out.append(digits.data() + pointPos, std::size_t(count - pointPos));
            }
        }
        return out;
    }
    out += digits[0];
    if (count > 1) {
        out += decimalSeparator;
        out.append(digits.data() + 1, std::size_t(count - 1));
    }
    out += 'E';
    // One digit stands before the separator, so 0.15 x 10^-6 becomes "1.5E-7".
    int exponent = pointPos - 1;
    if (exponent < 0) {
        out += '-';
        exponent = -exponent;
    }
    std::array<char, 8> e {};
    const auto written = std::to_chars(e.data(), e.data() + e.size(), exponent);
    const int length = int(written.ptr - e.data());
    out.append(std::size_t(std::max(0, exponentDigits - length)), '0');
    out.append(e.data(), written.ptr);
    return out;
}

} // namespace platform
