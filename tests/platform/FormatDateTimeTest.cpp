/*
 * Checks date-times held as a double: whole days from 30 December 1899, with the time of day as
 * the fraction. Encoding builds the number from calendar fields, decoding takes it apart again,
 * and formatting writes it by a pattern. Impossible fields or values give no result, or an empty
 * text from the formatter. The pattern table writes one fixed moment in many ways, and the last
 * test swaps the separators and the short date.
 */
#include "platform/core/FormatDateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::decodeDateTime;
using platform::encodeDateTime;
using platform::formatDateTime;

// Only for fields that exist: a refused date has no value to take, so the tests of refusal call
// encodeDateTime themselves.
double at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return encodeDateTime(y, mo, d, h, mi, s, ms).value();
}

TEST(DateTimeValue, CountsDaysFromTheZeroDay)
{
    EXPECT_EQ(at(1899, 12, 30), 0.0);
    EXPECT_EQ(at(1900, 1, 1), 2.0);
    EXPECT_EQ(at(2000, 1, 1), 36526.0);
    EXPECT_EQ(at(2024, 2, 29, 12), 45351.5);
    // Before the zero day the fraction still counts forward from midnight, but carries the day's
    // sign: 06:00 on day -1 is -1.25, not -0.75.
    EXPECT_EQ(at(1899, 12, 29, 6), -1.25);
}

TEST(DateTimeValue, DecodeInvertsEncodeAcrossLeapYearsAndCenturies)
{
    // 1600 and 2000 are leap years, 1900 and 2100 are not; the years up to 1899 also cover
    // negative values with a time of day.
    for (int year : { 1, 1600, 1899, 1900, 2000, 2023, 2024, 2100, 9999 })
        for (int month : { 1, 2, 3, 12 }) {
            const int day = month == 2 ? 28 : 31;
            const double value = at(year, month, day, 23, 59, 59, 999);
            const auto when = decodeDateTime(value);
            ASSERT_TRUE(when) << year;
            // The weekday is copied from the result, so this compares the other fields only; the
            // Saturday below checks the weekday.
            EXPECT_EQ(*when,
                (platform::CalendarDateTime { year, month, day, 23, 59, 59, 999, when->dayOfWeek }))
                << year << "-" << month;
        }
    EXPECT_EQ(decodeDateTime(at(2026, 12, 12))->dayOfWeek, 7); // a Saturday
}

TEST(DateTimeValue, RefusesImpossibleFieldsAndValues)
{
    EXPECT_FALSE(encodeDateTime(2023, 2, 29));
    EXPECT_FALSE(encodeDateTime(2024, 13, 1));
    EXPECT_FALSE(encodeDateTime(2024, 1, 1, 24));
    EXPECT_FALSE(encodeDateTime(0, 1, 1));
    EXPECT_FALSE(decodeDateTime(std::numeric_limits<double>::quiet_NaN()));
    // Far beyond any integer day count; converting such a double to an integer is undefined in
    // C++, so it has to be refused first.
    EXPECT_FALSE(decodeDateTime(1e300));
    EXPECT_EQ(formatDateTime(-1e9, "dd/mm/yyyy"), "");
}

TEST(DateTimeValue, RoundsToTheMillisecondCarryingIntoTheNextDay)
{
    // 1e-10 of a day is about 0.009 ms, which rounds up to midnight, and the carry has to reach
    // the date: the 11th, not the 10th at 24:00.
    const double justBeforeMidnight = at(2024, 3, 10) + 1.0 - 1e-10;
    EXPECT_EQ(
        formatDateTime(justBeforeMidnight, "dd/mm/yyyy hh:nn:ss.zzz"), "11/03/2024 00:00:00.000");
    // A tick computed as a multiple of 5 s lands a hair below the second.
    EXPECT_EQ(
        formatDateTime(at(2024, 3, 10, 10) + 5.0 / 86400 * 3 - 1e-12, "hh:mm:ss"), "10:00:15");
}

struct PatternCase {
    const char* pattern;
    const char* expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PatternCase& c, std::ostream* os)
{
    *os << c.pattern;
}

class FormatDateTimeTable : public ::testing::TestWithParam<PatternCase> { };

TEST_P(FormatDateTimeTable, WritesThePatternsText)
{
    // Sunday 3 March 2024, 07:05:09.045
    const double value = at(2024, 3, 3, 7, 5, 9, 45);
    EXPECT_EQ(formatDateTime(value, GetParam().pattern), GetParam().expected) << GetParam().pattern;
}

// After an hour mm means minutes (05), elsewhere the month (03); n means minutes even without an
// hour. A single letter drops the leading zero, and quoted text is copied without its quotes.
INSTANTIATE_TEST_SUITE_P(Patterns, FormatDateTimeTable,
    ::testing::Values(PatternCase { "d/m hh:mm", "3/3 07:05" },
        PatternCase { "hh:mm:ss", "07:05:09" }, PatternCase { "hh:mm", "07:05" },
        PatternCase { "h'h'", "7h" }, PatternCase { "d/m h'h'", "3/3 7h" },
        PatternCase { "d/m", "3/3" }, PatternCase { "dd/mm/yyyy", "03/03/2024" },
        PatternCase { "dd/mm/yyy hh:nn:ss", "03/03/2024 07:05:09" },
        PatternCase { "yyyy.mm.dd hh:mm:ss", "2024.03.03 07:05:09" },
        PatternCase { "hh:mm:ss.zzz", "07:05:09.045" },
        PatternCase { "hh:nn:ss zzz", "07:05:09 045" }, PatternCase { "nn:ss", "05:09" },
        PatternCase { "n:ss", "5:09" }, PatternCase { "h'h'.n'm'.s's'", "7h.5m.9s" },
        PatternCase { "n'm':s's'", "5m:9s" }, PatternCase { "ddddd tt", "03/03/2024 07:05:09" },
        PatternCase { "yy", "24" }, PatternCase { "ddd d mmm", "Sun 3 Mar" },
        PatternCase { "dddd, d mmmm", "Sunday, 3 March" }, PatternCase { "\"at\" t", "at 07:05" }));

TEST(FormatDateTime, TakesSeparatorsAndNamedFormatsFromTheTexts)
{
    platform::DateTimeTexts texts;
    texts.dateSeparator = '.';
    texts.timeSeparator = '-';
    texts.shortDate = "d/m/yy";
    EXPECT_EQ(formatDateTime(at(2024, 12, 1, 13, 2), "ddddd hh:nn", texts), "1.12.24 13-02");
    // At midnight "c" writes the date alone; with a time, as in the next check, it adds the time.
    EXPECT_EQ(formatDateTime(at(2024, 12, 1), "c", texts), "1.12.24");
    EXPECT_EQ(formatDateTime(at(2024, 12, 1, 1), "c", texts), "1.12.24 01-00-00");
}

} // namespace
