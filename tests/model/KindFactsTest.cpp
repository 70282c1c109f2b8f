#include "model/KindFacts.h"
#include "model/RecordKinds.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A row copied from its neighbour and not fully edited would count two kinds in one counter
// and mix their records in every view that reads the count. Events of one layout may share one
// on purpose: a new kind of dip counted with the swells shows in the Summary's swells row.
TEST(KindFacts, EveryCounterBelongsToOneKindOrToEventsOfOneLayout)
{
    std::map<int, int> owner;
    for (int tag = 0; tag < 256; ++tag) {
        const auto kind = static_cast<std::uint8_t>(tag);
        const KindCounters c = FactsOf(kind).counters();
        for (int counter : { c.all, c.voltage, c.current }) {
            if (counter < 0)
                continue;
            EXPECT_LT(counter, CounterSlots) << tag;
            const auto [it, fresh] = owner.emplace(counter, tag);
            const auto first = static_cast<std::uint8_t>(it->second);
            const bool eventsOfOneLayout = FactsOf(first).event() && FactsOf(kind).event() &&
                LayoutOf(first) == LayoutOf(kind);
            EXPECT_TRUE(fresh || eventsOfOneLayout)
                << "counter " << counter << " of kinds " << it->second << " and " << tag;
        }
    }
}

TEST(KindFacts, TagsWithoutARowAreNotCountedShownOrExported)
{
    for (int tag = 0; tag < 256; ++tag) {
        if (RecordKindExists(static_cast<std::uint8_t>(tag)))
            continue;
        const KindFacts& f = FactsOf(static_cast<std::uint8_t>(tag));
        EXPECT_FALSE(f.named()) << tag;
        EXPECT_EQ(f.survey.channels, SurveyChannels::Skip) << tag;
        EXPECT_EQ(f.exportCells.first, exportcore::ParamCount) << tag;
        EXPECT_EQ(f.exportCells.second, exportcore::ParamCount) << tag;
        EXPECT_EQ(f.statsGroup, StatsGroup::None) << tag;
        EXPECT_EQ(f.statsValue, StatsValue::None) << tag;
        EXPECT_EQ(f.report, ReportNone) << tag;
        EXPECT_EQ(f.divided, DividedNowhere) << tag;
        EXPECT_FALSE(f.timedEvent()) << tag;
    }
}

// The re-aggregations read level records of one layout each: a kind divided by a routine of
// another layout would never be divided, however its row reads.
TEST(KindFacts, DividedKindsHaveTheLayoutTheirRoutineReads)
{
    for (int tag = 0; tag < KindTagCount; ++tag) {
        const auto t = static_cast<std::uint8_t>(tag);
        const KindFacts& f = FactsOf(t);
        if (f.divided == DividedNowhere)
            continue;
        const RecordLayout expected =
            f.divided == DividedAsUnbalance ? RecordLayout::UnbalanceVn : RecordLayout::Medida;
        EXPECT_EQ(LayoutOf(t), expected) << RecordClassName(t);
    }
}

// The phase-angle views of the report draw spectra; the Duration column shows the length of
// events counted once per record.
TEST(KindFacts, ReportAndEventColumnsFitTheKindsThatHaveThem)
{
    for (int tag = 0; tag < KindTagCount; ++tag) {
        const auto t = static_cast<std::uint8_t>(tag);
        const KindFacts& f = FactsOf(t);
        if (f.reports(ReportHarmonicsPhase) || f.reports(ReportPowerHarmPhase)) {
            EXPECT_EQ(LayoutOf(t), RecordLayout::Espectro) << RecordClassName(t);
        }
        if (f.timedEvent()) {
            EXPECT_EQ(f.survey.tally, SurveyTally::PerRecord) << RecordClassName(t);
            EXPECT_EQ(f.report & ~ReportDipsSwells, 0) << RecordClassName(t);
        }
    }
}

// What a view offers must be counted: the export and the statistics page offer a kind by its
// record counts, so a kind with cells or a statistics value but no counter is never offered.
TEST(KindFacts, KindsTheViewsOfferAreCounted)
{
    for (int tag = 0; tag < KindTagCount; ++tag) {
        const KindFacts& f = FactsOf(static_cast<std::uint8_t>(tag));
        const KindCounters c = f.counters();
        const bool counted = c.all >= 0 || c.voltage >= 0;
        const bool offered = f.exportCells.first != exportcore::ParamCount ||
            f.exportCells.second != exportcore::ParamCount || f.statsValue != StatsValue::None;
        if (offered) {
            EXPECT_TRUE(counted) << RecordClassName(static_cast<std::uint8_t>(tag));
        }
    }
}

} // namespace
