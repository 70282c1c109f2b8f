#pragma once
// A number with its unit as the reader's language writes them: close together in English
// ("196msec", "0.416sec"), a blank between in German ("196 ms"), as the summary's durations and
// the trigger level are written.

#include <string>

namespace texts {

std::string WithUnit(const std::string& number, const std::string& unit);
// A quantity in a whole and a part unit: "1sec250msec", "1 s 250 ms".
std::string WithUnits(const std::string& whole, const std::string& wholeUnit,
    const std::string& part, const std::string& partUnit);

} // namespace texts
