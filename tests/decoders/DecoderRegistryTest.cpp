#include "decoders/DecoderRegistry.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A second row for an instrument would never be reached: its decoder would be silently unused.
TEST(DecoderRegistry, EveryInstrumentHasOneRowAndOnlyImageInstrumentsHaveOne)
{
    std::set<Instrument> seen;
    for (const decoders::DecoderRow& row : decoders::DecoderRows()) {
        EXPECT_TRUE(seen.insert(row.instrument).second) << InstrumentCode(row.instrument);
        EXPECT_EQ(decoders::DecoderRowOf(row.instrument), &row);
    }
    for (Instrument fromFiles : { Instrument::AnalyserLogStore, Instrument::AnalyserQ56,
             Instrument::Unknown, InstrumentFromCode('x') })
        EXPECT_EQ(decoders::DecoderRowOf(fromFiles), nullptr) << InstrumentCode(fromFiles);
    ASSERT_NE(decoders::DecoderRowOf(Instrument::Recorder6250), nullptr);
    EXPECT_EQ(decoders::DecoderRowOf(Instrument::Recorder6250)->fixedWiring, 2);
}

} // namespace
