/*
 * Turns the minutes and seconds texts of an interval into the texts to show once an edit is left.
 * Both texts are read as whole numbers and compared, in milliseconds, with the recording interval;
 * a pair that is too short gives way to texts made from the interval itself. Nothing is kept
 * between calls.
 */
#include "logview/AggregationEdits.h"

#include "model/TimeWindow.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace aggregation {

namespace {

// A typed number; text that is no number, and a negative number, count as 0.
long long Typed(std::string_view text)
{
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parse must use up the whole text: "12a" and "0.5" stop early and an oversized number
    // sets an error, so all of them give 0.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return 0;
    return std::max(value, 0LL);
}

long long IntervalMs(double days)
{
    // No typed pair is shorter than 0 ms, so a damaged interval sets no lower limit.
    if (!std::isfinite(days) || days < 0 || days >= 1e6)
        return 0;
    return DateTimeSpanMs(days);
}

bool ShorterThanInterval(long long minutes, long long seconds, double interval)
{
    return (minutes * 60 + seconds) * 1000 < IntervalMs(interval);
}

} // namespace

IntervalParts SplitInterval(double days)
{
    const long long ms = IntervalMs(days);
    return { ms / 60'000, ms / 1000 % 60, ms % 1000 };
}

EditTexts FirstTexts(double interval, std::string_view half)
{
    const IntervalParts p = SplitInterval(interval);
    return { std::to_string(p.minutes),
        p.millis == 0 ? std::to_string(p.seconds) : std::string(half) };
}

EditTexts MinutesLeft(std::string_view minutes, std::string_view seconds, double interval)
{
    const long long m = std::min(Typed(minutes), 59LL);
    const long long s = std::min(Typed(seconds), 59LL);
    if (ShorterThanInterval(m, s, interval)) {
        const IntervalParts p = SplitInterval(interval);
        return { std::to_string(p.minutes), std::to_string(p.seconds) };
    }
    return { std::to_string(m), std::string(seconds) };
}

EditTexts SecondsLeft(
    std::string_view minutes, std::string_view seconds, double interval, std::string_view half)
{
    long long s = Typed(seconds);
    std::string secondsText(seconds);
    if (s >= 60) {
        s = 59;
        secondsText = "59";
    }
    const long long m = Typed(minutes);
    // With a 500 ms interval, a typed "0.5" reads as 0, counts as too short and comes back as
    // `half`.
    if (ShorterThanInterval(m, s, interval))
        return FirstTexts(interval, half);
    return { std::string(minutes), std::to_string(s) };
}

} // namespace aggregation
