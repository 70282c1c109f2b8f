#pragma once
// A number and its unit as every table, cell and printout shows them.
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// The number, one blank, then the unit prefix and the unit text as one word ("12.5 kW",
// "230 V", "3 %", "5 Wh (U)"). Prefixes and many unit texts bring a blank of their own (" k",
// " V"), others none ("%"); either way exactly one stands after the number. Without prefix and
// unit the number stands alone.
std::string withUnit(std::string number, std::string_view prefix, std::string_view unit);
inline std::string withUnit(std::string number, std::string_view unit)
{
    return withUnit(std::move(number), {}, unit);
}

} // namespace platform
