/*
 * Checks that a system locale's separators and date and time patterns arrive in the program's own
 * notation, and that dates written with them read as expected, with two-digit or four-digit years.
 */
#include "platform/SystemRegionalFormats.h"
#include "platform/core/PrintedDates.h"

#include <gtest/gtest.h>

TEST(SystemRegionalFormats, LocalePatternsBecomeTheProgramsNotation)
{
    const platform::RegionalFormats de = platform::regionalFormatsOf("de_DE");
    EXPECT_EQ(de.decimalSeparator, ',');
    EXPECT_EQ(de.dateTime.dateSeparator, '.');
    // The slash is only a placeholder in the pattern; the output puts dateSeparator in its place,
    // hence the dots in 15.03.23 below.
    EXPECT_EQ(de.dateTime.shortDate, "dd/mm/yy");
    // Minutes are nn, since mm is the month.
    EXPECT_EQ(de.dateTime.longTime, "hh:nn:ss"); // without the zone
    const platform::RegionalFormats us = platform::regionalFormatsOf("en_US");
    EXPECT_EQ(us.decimalSeparator, '.');
    EXPECT_EQ(us.dateTime.shortDate, "m/d/yy");
    // Day 45000 counted from 30 December 1899 is 15 March 2023, and the fraction .75 is 18:00.
    EXPECT_EQ(platform::dateTimeText(45000.75, de), "15.03.23 18:00:00");
}

TEST(RegionalFormats, PrintedDatesHaveFourDigitYears)
{
    const struct {
        const char* shortDate;
        const char* printed;
    } cases[] = {
        { "dd/mm/yy", "dd/mm/yyyy" },
        { "m/d/yy", "m/d/yyyy" },
        { "yyyy/mm/dd", "yyyy/mm/dd" },
        { "d/m/y", "d/m/yyyy" },
        { "dd/mm/yy \"yy\"", "dd/mm/yyyy \"yy\"" },
    };
    // A year of one or two letters grows to yyyy, a full one stays, and quoted text is left alone
    // even if it reads yy.
    for (const auto& c : cases) {
        platform::RegionalFormats formats;
        formats.dateTime.shortDate = c.shortDate;
        EXPECT_EQ(platform::withFourDigitYear(formats).dateTime.shortDate, c.printed)
            << c.shortDate;
    }
    const platform::RegionalFormats de =
        platform::withFourDigitYear(platform::regionalFormatsOf("de_DE"));
    EXPECT_EQ(platform::dateTimeText(45000.75, de), "15.03.2023 18:00:00");
}
