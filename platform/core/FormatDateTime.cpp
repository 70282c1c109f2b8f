/*
 * Converts between day-count values and calendar fields, and writes such values as text by a
 * pattern. Formatting first decodes the value into fields, then a writer walks the pattern and
 * appends to one string. Both directions go through day numbers counted from 1 January 1970,
 * shifted by a constant to the zero day of the values. Times are handled in whole milliseconds,
 * and input without a calendar date gives an empty result instead of an error.
 */
#include "platform/core/FormatDateTime.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace platform {

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// Day numbers of 1 January 0001 and 31 December 9999 in date-time values.
constexpr double kFirstDay = -693593.0;
// The start of the last day; its times reach up to, but not including, kLastDay + 1.
constexpr double kLastDay = 2958465.0;
// 30 December 1899 counted from 1 January 1970.
constexpr std::int64_t kUnixDayOfZero = -25569;

constexpr std::array<const char*, 12> kMonthNames = { "January", "February", "March", "April",
    "May", "June", "July", "August", "September", "October", "November", "December" };
constexpr std::array<const char*, 7> kDayNames = { "Sunday", "Monday", "Tuesday", "Wednesday",
    "Thursday", "Friday", "Saturday" };

// Proleptic Gregorian calendar, days counted from 1 January 1970.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    y -= m <= 2;
    // Division truncates towards zero; the shift by 399 makes it round down for negative years,
    // which keeps yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days before the month, with March as 0: April is 1 and gives (153 + 2) / 5 = 31.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days, and 719468 days lie between 1 March of year 0 and 1 January
    // 1970. For example, 29 February 2000 has era 4, yoe 399 and doe 146096, which gives 11016.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil, by the same eras and years starting in March.
void civilFromDays(std::int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term serves the final day of an
    // era: doe 146096 gives 145999 / 365 = 399, where 400 would overrun the era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the calendar year they were moved out of.
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m)
{
    static constexpr std::array<int, 12> days = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // The month indexes the table unchecked, so callers must have it within 1 to 12.
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// The width is a minimum: 7 at width 2 gives 07, while a longer number is written whole.
void appendNumber(std::string& out, int value, int width)
{
    std::array<char, 16> buffer {};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    for (int pad = width - static_cast<int>(result.ptr - buffer.data()); pad > 0; --pad)
        out += '0';
    out.append(buffer.data(), result.ptr);
}

// Holds references only, so the fields and texts must outlive the writer.
class DateTimeWriter {
public:
    DateTimeWriter(const CalendarDateTime& when, const DateTimeTexts& texts)
        : when_(when), texts_(texts)
    {
    }

    // Nested formats (ddddd, tt, c) recurse once; their own patterns hold no nesting.
    void write(std::string& out, std::string_view pattern, int depth = 0)
    {
        // The last letter token, which decides whether m means minutes. Each nested call starts
        // with its own.
        char lastToken = 0;
        std::size_t i = 0;
        while (i < pattern.size()) {
            const char c = pattern[i];
            // Letters match in either case, so "Hh" is one run of two.
            const char token = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::size_t run = 1;
            while (i + run < pattern.size() &&
                std::tolower(static_cast<unsigned char>(pattern[i + run])) == token)
                ++run;
            switch (token) {
            case '\'':
            case '"': {
                // Quoted text ends at the next quote of the same kind, so the other kind can stand
                // inside it; without a closing quote it runs to the end of the pattern.
                const std::size_t end = pattern.find(c, i + 1);
                const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
                out.append(pattern.substr(i + 1, stop - i - 1));
                i = stop == pattern.size() ? stop : stop + 1;
                // Skips the update of lastToken, so the minutes in hh'h'mm are still recognised
                // after the quoted letter.
                continue;
            }
            case 'd':
                if (run <= 2)
                    appendNumber(out, when_.day, static_cast<int>(run));
                else if (run == 3)
                    out.append(kDayNames[when_.dayOfWeek - 1], 3);
                else if (run == 4)
                    out += kDayNames[when_.dayOfWeek - 1];
                else if (depth == 0)
                    write(out, run == 5 ? texts_.shortDate : texts_.longDate, depth + 1);
                break;
            case 'm':
                // Separators leave lastToken alone: the mm of "hh:mm" is minutes, but that of
                // "hh:nn mm" is the month, because n came between.
                if (run <= 2 && (lastToken == 'h'))
                    appendNumber(out, when_.minute, static_cast<int>(run));
                else if (run <= 2)
                    appendNumber(out, when_.month, static_cast<int>(run));
                else if (run == 3)
                    out.append(kMonthNames[when_.month - 1], 3);
                else
                    out += kMonthNames[when_.month - 1];
                break;
            case 'y':
                if (run <= 2)
                    appendNumber(out, when_.year % 100, 2);
                else
                    appendNumber(out, when_.year, 4);
                break;
            case 'h':
                appendNumber(out, when_.hour, run >= 2 ? 2 : 1);
                break;
            case 'n':
                appendNumber(out, when_.minute, run >= 2 ? 2 : 1);
                break;
            case 's':
                appendNumber(out, when_.second, run >= 2 ? 2 : 1);
                break;
            case 'z':
                // One or two z write the milliseconds unpadded: 5 ms is 5 with "z" and 005 with
                // "zzz".
                appendNumber(out, when_.millisecond, run >= 3 ? 3 : 1);
                break;
            case 't':
                if (depth == 0)
                    write(out, run >= 2 ? texts_.longTime : texts_.shortTime, depth + 1);
                break;
            case 'c':
                // Inside a nested pattern this token writes nothing, which bounds the recursion.
                // The time is left out at exact midnight.
                if (depth == 0) {
                    write(out, texts_.shortDate, depth + 1);
                    if (when_.hour != 0 || when_.minute != 0 || when_.second != 0 ||
                        when_.millisecond != 0) {
                        out += ' ';
                        write(out, texts_.longTime, depth + 1);
                    }
                }
                break;
            case '/':
                out.append(run, texts_.dateSeparator);
                break;
            case ':':
                out.append(run, texts_.timeSeparator);
                break;
            default:
                // Copies from the pattern rather than from token, which keeps the original case.
                out.append(pattern.substr(i, run));
                break;
            }
            // Any letter counts here, even one copied as text, so an unquoted word after h makes a
            // following m the month.
            if (std::isalpha(static_cast<unsigned char>(token)))
                lastToken = token;
            i += run;
        }
    }

private:
    const CalendarDateTime& when_;
    const DateTimeTexts& texts_;
};

} // namespace

std::optional<CalendarDateTime> decodeDateTime(double value)
{
    // The upper bound is exclusive, so every time of day on the last day passes.
    if (!std::isfinite(value) || value < kFirstDay || value >= kLastDay + 1)
        return std::nullopt;
    double dayPart = std::trunc(value);
    // Rounds rather than truncates, because fractions such as 0.1 are inexact in binary; the
    // absolute value makes the time run forward on negative days too.
    std::int64_t ms = std::llround(std::fabs(value - dayPart) * static_cast<double>(kMsPerDay));
    if (ms >= kMsPerDay) {
        // Rounding to the millisecond reached midnight: the next calendar day.
        ms -= kMsPerDay;
        dayPart += 1;
        if (dayPart > kLastDay)
            return std::nullopt;
    }
    CalendarDateTime when;
    // Day 0 becomes -25569, whose remainder by 7 is -5. The weekday formula adds 7 to keep such
    // remainders from going negative and arrives at 7, Saturday.
    const std::int64_t unixDay = static_cast<std::int64_t>(dayPart) + kUnixDayOfZero;
    civilFromDays(unixDay, when.year, when.month, when.day);
    // 1 January 1970 was a Thursday (5 in 1 = Sunday counting).
    when.dayOfWeek = static_cast<int>(((unixDay % 7) + 7 + 4) % 7) + 1;
    when.hour = static_cast<int>(ms / 3'600'000);
    when.minute = static_cast<int>(ms / 60'000 % 60);
    when.second = static_cast<int>(ms / 1000 % 60);
    when.millisecond = static_cast<int>(ms % 1000);
    return when;
}

std::optional<double> encodeDateTime(
    int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    // The month is tested before daysInMonth uses it as an index; the order of these conditions
    // matters.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        return std::nullopt;
    const double days = static_cast<double>(
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
        kUnixDayOfZero);
    // The largest sum, 86,399,999 ms, fits an int and stays below one day, so the time cannot
    // spill into the next date.
    const double time =
        static_cast<double>(((hour * 60 + minute) * 60 + second) * 1000 + millisecond) /
        static_cast<double>(kMsPerDay);
    // Before the zero day the time still counts forward from the day's start.
    return days >= 0 ? days + time : days - time;
}

std::string formatDateTime(double value, std::string_view pattern, const DateTimeTexts& texts)
{
    std::string out;
    const auto when = decodeDateTime(value);
    if (!when)
        return out;
    // The writer refers to the decoded fields held in `when`, which live until this function
    // returns.
    DateTimeWriter(*when, texts).write(out, pattern);
    return out;
}

} // namespace platform
