#include "platform/core/FormatFloat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct FloatCase {
    double value;
    const char* pattern;
    const char* expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FloatCase& c, std::ostream* os)
{
    *os << c.value << " as " << c.pattern;
}

class FormatFloatTable : public ::testing::TestWithParam<FloatCase> { };

TEST_P(FormatFloatTable, WritesThePatternsText)
{
    const FloatCase& c = GetParam();
    EXPECT_EQ(platform::formatFloat(c.value, c.pattern), c.expected)
        << c.value << " with " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(Patterns, FormatFloatTable,
    ::testing::Values(
        // Up to three decimals, trailing zeros dropped, at least one integer digit.
        FloatCase { 1.5, "0.###", "1.5" }, FloatCase { 230.0, "0.###", "230" },
        FloatCase { 0.0004, "0.###", "0" }, FloatCase { 0.0005, "0.###", "0.001" },
        FloatCase { -0.0004, "0.###", "0" }, FloatCase { -12.3456, "0.###", "-12.346" },
        FloatCase { 9.9996, "0.###", "10" }, FloatCase { 999.9999, "0.###", "1000" },
        // The binary value of 2.0005 lies below it; the text rounds as written.
        FloatCase { 2.0005, "0.###", "2.001" }, FloatCase { 1e-20, "0.###", "0" },
        // Exactly three decimals, no forced integer digit.
        FloatCase { 0.5, "#.##0", ".500" }, FloatCase { -0.25, "#.##0", "-.250" },
        FloatCase { 230.4567, "#.##0", "230.457" }, FloatCase { 50, "#.##0", "50.000" },
        FloatCase { 0, "#.##0", ".000" }, FloatCase { 0.12345, "#.###0", ".1235" },
        FloatCase { 0, "#.###", "" }, FloatCase { 3.1, "#.###", "3.1" },
        FloatCase { 2.345, "0.##", "2.35" }, FloatCase { 12.25, "0.#", "12.3" },
        FloatCase { 0.5, "0", "1" }, FloatCase { -0.5, "0", "-1" }, FloatCase { 0.4, "0", "0" },
        FloatCase { 7, "#0", "7" }, FloatCase { 0, "#", "" }, FloatCase { 1.0, "0.##0", "1.000" },
        FloatCase { 12.5, "0.00%", "12.50%" },
        FloatCase { std::numeric_limits<double>::quiet_NaN(), "0.###", "NAN" },
        FloatCase { -std::numeric_limits<double>::infinity(), "0.###", "-INF" },
        // Too large for the fixed notation: the general one with 15 digits.
        FloatCase { 1e20, "0.###", "1e+20" },
        // Patterns asking for more digits than a double holds get zeros, never an overrun.
        FloatCase { 1.5, "0.0000000000000000000000000", "1.50000000000000000000" },
        FloatCase { 7, "0000000000000000000000000", "00000000000000000007" }));

TEST(FormatFloat, UsesTheGivenSeparatorNotTheLocales)
{
    EXPECT_EQ(platform::formatFloat(1.25, "0.###", ','), "1,25");
    const platform::FloatFormat format("#.##0", ',');
    std::string out = "x=";
    format.append(out, -1.5);
    EXPECT_EQ(out, "x=-1,500");
}

} // namespace
