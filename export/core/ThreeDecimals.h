#pragma once
// The export's number patterns "#.##0" and "0.##0" for the single-precision values records
// hold: integer arithmetic where it gives the formatter's text, the formatter itself where
// its 15-digit rounding could decide (a fraction at a hair from one half, large values).
#include "platform/core/FormatFloat.h"

#include <string>

namespace exportcore {

class ThreeDecimals {
public:
    ThreeDecimals(bool leadingZero, char decimalSeparator);
    void append(std::string& out, float value) const;

private:
    bool leadingZero_;
    char separator_;
    platform::FloatFormat fallback_;
};

} // namespace exportcore
