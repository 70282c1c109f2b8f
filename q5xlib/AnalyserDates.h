#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace q5x {

// A date and time as the analyser's texts give it.
struct DateFields {
    std::int32_t millisecond = 0;
    std::int32_t second = 0;
    std::int32_t minute = 0;
    std::int32_t hour = 0;
    std::int32_t day = 0;
    std::int32_t month = 0;
    std::int32_t year = 0;
};

// Seconds and milliseconds since the start of 2003, the first year the analyser knows.
struct ElapsedTime {
    std::int64_t seconds = 0;
    std::int32_t milliseconds = 0;

    std::int64_t TotalMs() const { return seconds * 1000 + milliseconds; }
};

// The analyser's date-time text "YYYYMMDDhhmmss.mmm" (18 characters); false when it is
// shorter, holds something else than digits in its groups or lacks the point.
inline constexpr std::size_t kDateTextLength = 18;
bool ParseDateText(std::string_view text, DateFields& date);

// None for a year before 2003; months outside 1 to 12 are folded into the year.
std::optional<ElapsedTime> DateToElapsed(const DateFields& date);

// The date advanced by the milliseconds, by the Gregorian calendar.
DateFields AddElapsedToDate(const DateFields& date, std::uint64_t ms);

} // namespace q5x
