#pragma once
// The unit that follows every number of the statistics table, and the histogram's axis
// title; the unit is the chosen item's, from its kind's row.
#include <string>
#include <string_view>

namespace stats {

struct UnitChoice {
    std::string unit = " "; // " V", " %", ... or a single space
    std::string axisTitle; // "( V )", empty without a unit
};

// An item's unit text (" V"; empty for none) as the table and the axis show it.
UnitChoice unitChoice(std::string_view unit);

} // namespace stats
