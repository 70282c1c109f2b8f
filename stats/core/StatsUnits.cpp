#include "stats/core/StatsUnits.h"

namespace stats {

UnitChoice unitChoice(std::string_view unit)
{
    if (unit.empty())
        return {};
    return { std::string(unit), "(" + std::string(unit) + " )" };
}

} // namespace stats
