/*
 * Takes the digits of a magnitude from the scientific text of std::to_chars and rounds them as
 * characters, with no further binary arithmetic.
 */
#include "platform/core/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace platform {

DecimalDigits::DecimalDigits(double value)
{
    std::array<char, 40> buffer {};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
        std::fabs(value), std::chars_format::scientific, Significant - 1);
    const char* p = buffer.data();
    for (; p < result.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits[std::size_t(count++)] = *p;
    // The text has one digit before its point, this form none, hence the extra one: 123.45 prints
    // with e+02 and gives 3.
    pointPos = std::atoi(p + 1) + 1;
}

void DecimalDigits::roundTo(int keep)
{
    if (keep < 0) {
        count = 0;
        return;
    }
    if (keep >= count)
        return;
    // Only the first dropped digit decides: 1.49 kept to one digit gives 1.
    const bool up = digits[std::size_t(keep)] >= '5';
    count = keep;
    if (!up)
        return;
    int j = count - 1;
    while (j >= 0 && digits[std::size_t(j)] == '9')
        digits[std::size_t(j--)] = '0';
    if (j >= 0) {
        ++digits[std::size_t(j)];
        return;
    }
    // 9.99 -> 10.0: a new leading digit.
    for (int k = count; k > 0; --k)
        digits[std::size_t(k)] = digits[std::size_t(k - 1)];
    digits[0] = '1';
    ++count;
    ++pointPos;
}

} // namespace platform
