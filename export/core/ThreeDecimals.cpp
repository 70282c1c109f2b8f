#include "export/core/ThreeDecimals.h"

#include <cmath>
#include <cstdint>

namespace exportcore {

namespace {
// Below this a float times 1000 is exact in a double and has at most eight integer digits,
// so the formatter's 15-digit rounding moves the fraction by less than kTieMargin.
constexpr double kFastLimit = 1e5;
constexpr double kTieMargin = 1e-6;
} // namespace

ThreeDecimals::ThreeDecimals(bool leadingZero, char decimalSeparator)
    : leadingZero_(leadingZero), separator_(decimalSeparator),
      fallback_(leadingZero ? "0.##0" : "#.##0", decimalSeparator)
{
}

void ThreeDecimals::append(std::string& out, float value) const
{
    const double x = value;
    const double magnitude = std::fabs(x);
    if (!(magnitude < kFastLimit)) {
        fallback_.append(out, x);
        return;
    }
    const double scaled = magnitude * 1000.0;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) <= kTieMargin) {
        fallback_.append(out, x);
        return;
    }
    const auto thousandths = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    char text[24];
    char* end = text + sizeof text;
    char* p = end;
    std::uint64_t rest = thousandths;
    for (int k = 0; k < 3; ++k) {
        *--p = char('0' + rest % 10);
        rest /= 10;
    }
    *--p = separator_;
    if (rest == 0 && leadingZero_)
        *--p = '0';
    for (; rest != 0; rest /= 10)
        *--p = char('0' + rest % 10);
    if (x < 0 && thousandths != 0)
        *--p = '-';
    out.append(p, std::size_t(end - p));
}

} // namespace exportcore
