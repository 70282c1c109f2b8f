/*
 * Joins numbers to their units through catalogue patterns, so what stands between them comes from
 * the translated pattern and not from the callers.
 */
#include "texts/Units.h"

#include "texts/Catalogue.h"

namespace texts {

std::string WithUnit(const std::string& number, const std::string& unit)
{
    return Fill(Catalogue("number and unit", "%1%2"), { number, unit });
}

std::string WithUnits(const std::string& whole, const std::string& wholeUnit,
    const std::string& part, const std::string& partUnit)
{
    return Fill(Catalogue("number and units", "%1%2%3%4"), { whole, wholeUnit, part, partUnit });
}

} // namespace texts
