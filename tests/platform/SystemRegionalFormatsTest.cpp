#include "platform/SystemRegionalFormats.h"

#include <gtest/gtest.h>

TEST(SystemRegionalFormats, LocalePatternsBecomeTheProgramsNotation)
{
    const platform::RegionalFormats de = platform::regionalFormatsOf("de_DE");
    EXPECT_EQ(de.decimalSeparator, ',');
    EXPECT_EQ(de.dateTime.dateSeparator, '.');
    EXPECT_EQ(de.dateTime.shortDate, "dd/mm/yy");
    EXPECT_EQ(de.dateTime.longTime, "hh:nn:ss"); // without the zone
    const platform::RegionalFormats us = platform::regionalFormatsOf("en_US");
    EXPECT_EQ(us.decimalSeparator, '.');
    EXPECT_EQ(us.dateTime.shortDate, "m/d/yy");
    EXPECT_EQ(platform::dateTimeText(45000.75, de), "15.03.23 18:00:00");
}
