#include "platform/core/FormatFloat.h"

#include "platform/core/DecimalDigits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// 15 significant digits (DecimalDigits): 2.0005 rounds up to 2.001 as the reader of the text
// expects, although its binary value lies just below.
constexpr int kSignificantDigits = DecimalDigits::Significant;

// Beyond this the fixed notation would print digits the double does not hold.
constexpr double kFixedNotationLimit = 1e15;

constexpr int kMaxPatternDigits = 20;

bool isDigitPlaceholder(char c)
{
    return c == '0' || c == '#';
}

} // namespace

FloatFormat::FloatFormat(std::string_view pattern, char decimalSeparator)
    : separator_(decimalSeparator)
{
    std::size_t begin = 0;
    while (begin < pattern.size() && !isDigitPlaceholder(pattern[begin]) && pattern[begin] != '.')
        ++begin;
    prefix_.assign(pattern.substr(0, begin));
    std::size_t i = begin;
    bool fraction = false;
    for (; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '.' && !fraction) {
            fraction = true;
        } else if (c == ',') {
            // Grouping marks are accepted and ignored: no thousands separator is written.
        } else if (isDigitPlaceholder(c)) {
            if (fraction) {
                ++maxDecimals_;
                if (c == '0')
                    minDecimals_ = maxDecimals_;
            } else if (c == '0') {
                ++minIntegerDigits_;
            }
        } else {
            break;
        }
    }
    suffix_.assign(pattern.substr(i));
    // A double holds no more digits than this; it also bounds the text buffer below.
    minIntegerDigits_ = std::min(minIntegerDigits_, kMaxPatternDigits);
    maxDecimals_ = std::min(maxDecimals_, kMaxPatternDigits);
    minDecimals_ = std::min(minDecimals_, kMaxPatternDigits);
}

void FloatFormat::append(std::string& out, double value) const
{
    out += prefix_;
    if (std::isnan(value)) {
        out += "NAN";
    } else if (std::isinf(value)) {
        out += value < 0 ? "-INF" : "INF";
    } else if (std::fabs(value) >= kFixedNotationLimit) {
        std::array<char, 32> buffer {};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
            std::chars_format::general, kSignificantDigits);
        out.append(buffer.data(), result.ptr);
    } else {
        DecimalDigits d(value);
        // Round half away from zero at the last decimal the pattern keeps.
        d.roundTo(d.pointPos + maxDecimals_);
        const int count = d.count;
        const int pointPos = d.pointPos;
        const auto& digits = d.digits;
        auto digitAt = [&d](int position) { return d.at(position); };

        // Built in place: no temporaries on the hot path of exports.
        std::array<char, 64> text {};
        std::size_t length = 0;
        bool nonZero = false;
        for (int k = 0; k < count; ++k)
            nonZero = nonZero || digits[k] != '0';
        if (value < 0 && nonZero)
            text[length++] = '-';
        int firstInteger = 0;
        while (firstInteger < pointPos && digitAt(firstInteger) == '0')
            ++firstInteger;
        for (int pad = minIntegerDigits_ - std::max(0, pointPos - firstInteger); pad > 0; --pad)
            text[length++] = '0';
        for (int position = firstInteger; position < pointPos; ++position)
            text[length++] = digitAt(position);
        int decimals = maxDecimals_;
        while (decimals > minDecimals_ && digitAt(pointPos + decimals - 1) == '0')
            --decimals;
        if (decimals > 0) {
            text[length++] = separator_;
            for (int k = 0; k < decimals; ++k)
                text[length++] = digitAt(pointPos + k);
        }
        out.append(text.data(), length);
    }
    out += suffix_;
}

std::string FloatFormat::operator()(double value) const
{
    std::string text;
    append(text, value);
    return text;
}

std::string formatFloat(double value, std::string_view pattern, char decimalSeparator)
{
    return FloatFormat(pattern, decimalSeparator)(value);
}

} // namespace platform
