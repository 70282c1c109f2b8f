/*
 * Joins a number to its unit with a single blank: "12.5", " k" and "W" give "12.5 kW".
 */
#include "platform/core/NumberWithUnit.h"

namespace platform {

namespace {

std::string_view withoutLeadingBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

} // namespace

std::string withUnit(std::string number, std::string_view prefix, std::string_view unit)
{
    // Text made only of blanks becomes empty here, so it counts as no unit in the test below.
    prefix = withoutLeadingBlanks(prefix);
    unit = withoutLeadingBlanks(unit);
    if (prefix.empty() && unit.empty())
        return number;
    number.reserve(number.size() + 1 + prefix.size() + unit.size());
    number += ' ';
    number += prefix;
    number += unit;
    return number;
}

} // namespace platform
