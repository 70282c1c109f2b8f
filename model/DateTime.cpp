#include "model/DateTime.h"

#include <cmath>

namespace {

// Days from 1 January 1970 of a proleptic Gregorian date (the era-based civil calendar
// arithmetic, exact for every year).
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& year, int& month, int& day)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (month <= 2));
}

// 1970-01-01 as a date-time.
constexpr long long UnixEpochDays = 25569;

bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m)
{
    static constexpr int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

} // namespace

std::optional<double> EncodeDateTime(const DateTimeParts& p)
{
    if (p.year < 1 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1 ||
        p.day > daysInMonth(p.year, p.month) || p.hour < 0 || p.hour > 23 || p.minute < 0 ||
        p.minute > 59 || p.second < 0 || p.second > 59 || p.millisecond < 0 || p.millisecond > 999)
        return std::nullopt;
    const long long days =
        daysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) +
        UnixEpochDays;
    const double ms = ((p.hour * 60.0 + p.minute) * 60.0 + p.second) * 1000.0 + p.millisecond;
    return static_cast<double>(days) + ms / MillisecondsPerDay;
}

DateTimeParts DecodeDateTime(double dateTime)
{
    DateTimeParts parts;
    if (!std::isfinite(dateTime) || dateTime < 0 || dateTime > 2958466.0)
        return parts;
    auto totalMs = static_cast<long long>(std::llround(dateTime * MillisecondsPerDay));
    const long long days = totalMs / 86400000;
    long long ms = totalMs % 86400000;
    civilFromDays(days - UnixEpochDays, parts.year, parts.month, parts.day);
    parts.hour = static_cast<int>(ms / 3600000);
    ms %= 3600000;
    parts.minute = static_cast<int>(ms / 60000);
    ms %= 60000;
    parts.second = static_cast<int>(ms / 1000);
    parts.millisecond = static_cast<int>(ms % 1000);
    return parts;
}

double DateOf(double dateTime)
{
    return std::floor(dateTime);
}
