#pragma once
// The decimal digits of a magnitude as the number texts use them: 15 significant digits
// (what a double holds reliably), then rounded half away from zero where a text ends.
#include <array>

namespace platform {

struct DecimalDigits {
    static constexpr int Significant = 15;

    // |value| = 0.d0 d1 d2 ... x 10^pointPos; value must be finite.
    explicit DecimalDigits(double value);

    // Keeps the first `keep` digits, rounding half away from zero; a carry out of the first
    // digit adds a leading 1 and moves the point. keep < 0 drops every digit.
    void roundTo(int keep);

    char at(int position) const
    {
        return position >= 0 && position < count ? digits[position] : '0';
    }

    std::array<char, Significant + 1> digits {};
    int count = 0;
    int pointPos = 0;
};

} // namespace platform
