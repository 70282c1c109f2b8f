/*
 * Converts the analyser's date texts to calendar fields, and the fields to elapsed time or to a
 * later date. Parsing checks the form and not the ranges, so month 13 passes and is folded later
 * by DateToElapsed. That method counts days up from the start of 2003, while AddElapsedToDate goes
 * through a day number and back, so that carries over month and year ends follow the calendar.
 */
#include "q5xlib/AnalyserDates.h"

#include <charconv>

namespace q5x {

namespace {

constexpr int kFirstYear = 2003;

bool ParseGroup(std::string_view text, std::size_t at, std::size_t length, std::int32_t& value)
{
    std::string_view group = text.substr(at, length);
    // The digits are checked first because from_chars would accept a leading minus and would also
    // succeed on a group such as "1x", stopping at the x.
    for (char c : group) {
        if (c < '0' || c > '9')
            return false;
    }
    return std::from_chars(group.data(), group.data() + group.size(), value).ec == std::errc {};
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // January and February count with the previous year, which puts the leap day at the end of the
    // shifted year.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Days before a month counted from March: April (1) gives 155 / 5 = 31, May (2) gives 308 / 5
    // = 61.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Taking out the leap days passed so far makes each year 365 days long for the division.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

} // namespace

bool ParseDateText(std::string_view text, DateFields& date)
{
    if (text.size() < kDateTextLength || text[14] != '.')
        return false;
    // The groups are written one after another, so after a failure the earlier fields are already
    // changed.
    return ParseGroup(text, 0, 4, date.year) && ParseGroup(text, 4, 2, date.month) &&
        ParseGroup(text, 6, 2, date.day) && ParseGroup(text, 8, 2, date.hour) &&
        ParseGroup(text, 10, 2, date.minute) && ParseGroup(text, 12, 2, date.second) &&
        ParseGroup(text, 15, 3, date.millisecond);
}

std::optional<ElapsedTime> DateToElapsed(const DateFields& date)
{
    // The analyser counts every fourth year as a leap year; within its range (to 2099) that
    // is the Gregorian rule.
    std::int64_t year = date.year;
    std::int64_t month = date.month - 1;
    // Rounds down for negative months too: month 0 of 2004 becomes December 2003, month 14 becomes
    // February 2005.
    year += month >= 0 ? month / 12 : (month - 11) / 12;
    month -= (month >= 0 ? month / 12 : (month - 11) / 12) * 12;
    if (year < kFirstYear)
        return std::nullopt;
    static constexpr int kMonthDays[] { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    std::int64_t days = 0;
    for (std::int64_t y = kFirstYear; y < year; ++y)
        days += y % 4 == 0 ? 366 : 365;
    for (std::int64_t m = 0; m < month; ++m)
        days += kMonthDays[m] + (m == 1 && year % 4 == 0 ? 1 : 0);
    days += date.day - 1;
    ElapsedTime elapsed;
    elapsed.seconds = ((days * 24 + date.hour) * 60 + date.minute) * 60 + date.second;
    elapsed.milliseconds = date.millisecond;
    return elapsed;
}

DateFields AddElapsedToDate(const DateFields& date, std::uint64_t ms)
{
    const std::int64_t msPerDay = 86'400'000;
    std::int64_t day = DaysFromCivil(
        date.year, static_cast<unsigned>(date.month), static_cast<unsigned>(date.day));
    // Only the part of ms below one day is added here; its whole days go straight to the day
    // number. 23:59:59.500 plus 1000 ms makes 86,400,500, which carries one day and leaves 500 ms.
    std::int64_t ofDay =
        ((std::int64_t { date.hour } * 60 + date.minute) * 60 + date.second) * 1000 +
        date.millisecond + static_cast<std::int64_t>(ms % static_cast<std::uint64_t>(msPerDay));
    day += static_cast<std::int64_t>(ms / static_cast<std::uint64_t>(msPerDay)) + ofDay / msPerDay;
    ofDay %= msPerDay;
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned dayOfMonth = 0;
    CivilFromDays(day, year, month, dayOfMonth);
    DateFields result;
    result.year = static_cast<std::int32_t>(year);
    result.month = static_cast<std::int32_t>(month);
    result.day = static_cast<std::int32_t>(dayOfMonth);
    result.hour = static_cast<std::int32_t>(ofDay / 3'600'000);
    result.minute = static_cast<std::int32_t>(ofDay / 60'000 % 60);
    result.second = static_cast<std::int32_t>(ofDay / 1000 % 60);
    result.millisecond = static_cast<std::int32_t>(ofDay % 1000);
    return result;
}

} // namespace q5x
