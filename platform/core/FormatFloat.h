#pragma once
// Number texts in the picture notation the program's texts and files were written with:
// '0' a digit always shown, '#' a digit shown only when significant, '.' the place of the
// decimal separator. "0.###" gives 1.5 -> "1.5"; "#.##0" gives 0.5 -> ".500"; "#.###" gives
// 0 -> "". No thousands separator is ever written. Locale-independent: the separator is
// an argument, never taken from the C locale (QApplication changes it).
#include <string>
#include <string_view>

namespace platform {

class FloatFormat {
public:
    // Characters outside the digit block are copied before and after the number.
    explicit FloatFormat(std::string_view pattern, char decimalSeparator = '.');

    void append(std::string& out, double value) const;
    std::string operator()(double value) const;

private:
    std::string prefix_;
    std::string suffix_;
    int minIntegerDigits_ = 0;
    int minDecimals_ = 0;
    int maxDecimals_ = 0;
    char separator_ = '.';
};

// One-off form; hot loops keep a FloatFormat.
std::string formatFloat(double value, std::string_view pattern, char decimalSeparator = '.');

} // namespace platform
