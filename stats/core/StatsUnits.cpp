#include "stats/core/StatsUnits.h"

namespace stats {

// GCC 12 reports overlapping copies in std::string's copy of a short text it
// inlines here; the copy never overlaps.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
UnitChoice unitChoice(std::string_view unit)
{
    if (unit.empty())
        return {};
    return { std::string(unit), "(" + std::string(unit) + " )" };
}
#pragma GCC diagnostic pop

} // namespace stats
