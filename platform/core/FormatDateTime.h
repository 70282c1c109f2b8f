#pragma once
// Date-time values and their texts. A date-time value is a double counting days since
// 30 December 1899 00:00; its fraction is the time of day. For negative values the integer
// part is the day and the absolute fraction the time (-1.25 is 29 December 1899, 06:00).
//
// Patterns use the notation the program's texts were written in: d dd (day), ddd dddd (day
// name), ddddd (short date), dddddd (long date), m mm (month, or minutes right after an hour
// token), mmm mmmm (month name), yy yyyy (year; three or more y give four digits), h hh,
// n nn, s ss, z zzz, t (short time), tt (long time), c (short date and long time), '/' and
// ':' (the separators of the settings), text in single or double quotes copied as is. Any
// other character is copied.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct CalendarDateTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 7; // 1 Sunday .. 7 Saturday

    bool operator==(const CalendarDateTime&) const = default;
};

// Years 1 to 9999; outside that range, or for NaN and infinities, no calendar date exists.
std::optional<CalendarDateTime> decodeDateTime(double value);

// Fields out of range (month 13, minute 60, ...) give no value.
std::optional<double> encodeDateTime(int year, int month, int day, int hour = 0, int minute = 0,
    int second = 0, int millisecond = 0);

struct DateTimeTexts {
    char dateSeparator = '/';
    char timeSeparator = ':';
    std::string shortDate = "dd/mm/yyyy";
    std::string longDate = "dddd, d mmmm yyyy";
    std::string shortTime = "hh:nn";
    std::string longTime = "hh:nn:ss";
};

// A value without a calendar date gives an empty text.
std::string formatDateTime(double value, std::string_view pattern, const DateTimeTexts& texts = {});

} // namespace platform
