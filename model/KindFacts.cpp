/*
 * Fills a table at compile time, indexed by kind tag, from one macro row per kind. A tag without a
 * row keeps a default entry, and a tag past the table's end gets an equal one.
 */
#include "model/KindFacts.h"

#include <array>

namespace {

constexpr std::array<KindFacts, KindTagCount> buildFacts()
{
    std::array<KindFacts, KindTagCount> facts {};
#define LUMARIX_KIND_FACT_ROW(T, flags, first, fixed, second)                                      \
    facts[T::KindTag] = KindFacts { static_cast<std::uint8_t>(flags), first, fixed, second };
    LUMARIX_KIND_FACTS(LUMARIX_KIND_FACT_ROW)
#undef LUMARIX_KIND_FACT_ROW
    return facts;
}

constexpr std::array<KindFacts, KindTagCount> kFacts = buildFacts();
constexpr KindFacts kNoFacts {};

} // namespace

const KindFacts& FactsOf(std::uint8_t tag)
{
    return tag < kFacts.size() ? kFacts[tag] : kNoFacts;
}
