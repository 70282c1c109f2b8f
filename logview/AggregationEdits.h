#pragma once
// The minutes and seconds edits of the energy aggregation: what they show after the user
// leaves one of them, never an interval shorter than the log's recording interval.
#include <string>
#include <string_view>

namespace aggregation {

// A recording interval as whole minutes (hours included: 1 h gives 60), seconds and
// milliseconds. A damaged or negative interval gives 0.
struct IntervalParts {
    long long minutes = 0;
    long long seconds = 0;
    long long millis = 0;
};
IntervalParts SplitInterval(double days);

struct EditTexts {
    std::string minutes;
    std::string seconds;
};

// `half` is 0.5 written in the user's locale, shown for an interval below one second.
EditTexts FirstTexts(double interval, std::string_view half);
// The minutes edit was left: minutes and seconds held at 59, raised to the interval.
EditTexts MinutesLeft(std::string_view minutes, std::string_view seconds, double interval);
// The seconds edit was left.
EditTexts SecondsLeft(
    std::string_view minutes, std::string_view seconds, double interval, std::string_view half);

} // namespace aggregation
