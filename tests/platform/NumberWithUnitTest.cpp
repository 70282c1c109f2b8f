#include "platform/core/NumberWithUnit.h"

#include <gtest/gtest.h>

namespace {

// Prefixes and unit texts as the kinds hand them over, with a leading blank or none.
TEST(NumberWithUnit, OneBlankWhateverBlanksThePrefixAndUnitBring)
{
    struct Case {
        const char* prefix;
        const char* unit;
        const char* expected;
    };
    for (const Case c : {
             Case { " ", "V", "230.1 V" }, // no prefix: its single blank
             Case { " ", " V", "230.1 V" },
             Case { "", "%", "230.1 %" },
             Case { " k", "W", "230.1 kW" },
             Case { " k", " W", "230.1 kW" },
             Case { "k", "", "230.1 k" }, // a prefix without its unit
             Case { "", " Wh (U,OL)", "230.1 Wh (U,OL)" }, // status marks kept as they are
             Case { " ", " ", "230.1" }, // no unit at all: no trailing blank
             Case { "", "", "230.1" },
         })
        EXPECT_EQ(platform::withUnit("230.1", c.prefix, c.unit), c.expected)
            << '"' << c.prefix << "\" \"" << c.unit << '"';
}

} // namespace
