/*
 * Checks the general number format against a table of values. The calls give a count of
 * significant digits, a least count of exponent digits and, if wanted, a decimal separator.
 */
#include "platform/core/FormatGeneral.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::formatGeneral;

TEST(FormatGeneral, ShortestTextWithinThePrecision)
{
    struct Case {
        double value;
        int precision;
        // Least number of exponent digits: 1234567 ends in E06 with 2 and in E6 with 1.
        int digits;
        const char* text;
    };
    // At precision 6 the text turns to an exponent once the integer part needs a seventh digit,
    // and on the small side below 0.00001.
    for (const Case& c : {
             Case { 0, 6, 2, "0" },
             Case { 230.0, 6, 2, "230" },
             Case { 230.123456, 6, 2, "230.123" },
             Case { -0.5, 4, 1, "-0.5" },
             Case { 99.99, 4, 2, "99.99" },
             Case { 99.995, 4, 2, "100" }, // half away from zero, then no trailing zeros
             Case { 33.333333, 4, 2, "33.33" },
             Case { 123456, 6, 2, "123456" },
             Case { 1234567, 6, 2, "1.23457E06" },
             Case { 1234567, 4, 1, "1.235E6" },
             Case { 0.00001, 6, 2, "0.00001" },
             Case { 0.0000099, 6, 2, "9.9E-06" },
             Case { 1.5e-7, 4, 1, "1.5E-7" },
             Case { 2.0005, 4, 1, "2.001" }, // the 15-digit form decides the tie
             Case { 999999.5, 6, 2, "1E06" },
         })
        EXPECT_EQ(formatGeneral(c.value, c.precision, c.digits), c.text) << c.value;
    EXPECT_EQ(formatGeneral(1.5, 6, 2, ','), "1,5");
    EXPECT_EQ(formatGeneral(std::nan(""), 6, 2), "NAN");
}
