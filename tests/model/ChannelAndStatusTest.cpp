/*
 * Pins down the rules that turn a channel mask, a status word, a kind tag or a log's wiring into
 * array slots, unit marks and channel names. The tests share no state and can run in any order.
 * The larger ones walk a local table whose rows hold the inputs beside the expected result, and
 * stream inputs into the failure message so that a broken row can be found. The channel name test
 * also fills a Configuration for each row, because the names depend on the log's instrument,
 * wiring and naming byte.
 */
#include "model/ChannelMask.h"
#include "model/ChannelNames.h"
#include "model/Configuration.h"
#include "model/EventKinds.h"
#include "model/StatusMarks.h"

#include <gtest/gtest.h>

namespace {

// The slot is the number of set bits from bit 0 up to the channel, less one. Channel 6 in 0x99
// (bits 0, 3, 4 and 7) has three such bits, so its slot is 2. With no bit set up to the channel
// the result is -1, which is no index.
TEST(ChannelMask, SlotCountsPresentChannelsUpToTheChannel)
{
    struct Case {
        int channel;
        unsigned char mask;
        int slot;
    };
    const Case cases[] = {
        { 3, 0x09, 1 },
        { 1, 0x09, 0 }, // absent: the slot of the nearest present channel below
        { 0, 0x08, -1 },
        { 7, 0xFF, 7 },
        { 7, 0x00, -1 },
        { 9, 0xFF, 7 }, // bits above 7 count as clear
        { -1, 0xFF, -1 },
        { 6, 0x99, 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChannelSlot(c.channel, c.mask), c.slot) << c.channel << " in " << int(c.mask);
}

TEST(ChannelMask, BitsAboveSevenAreNeitherReadNorWritten)
{
    EXPECT_EQ(TestChannelBit(8, 0xFF), 0);
    EXPECT_EQ(TestChannelBit(7, 0x80), 1);
    unsigned char mask = 0x10;
    // SetChannelBit changes the mask in place, so these steps build on each other: 0x10 survives
    // the write to channel 8, becomes 0x11 with bit 0 set, and ends at 0x01 once bit 4 is cleared.
    SetChannelBit(mask, 8, true);
    EXPECT_EQ(mask, 0x10);
    SetChannelBit(mask, 0, true);
    SetChannelBit(mask, 4, false);
    EXPECT_EQ(mask, 0x01);
}

TEST(StatusMarks, MarksOnlyAnalyserLogsInTheirFixedOrder)
{
    struct Case {
        const char* unit;
        unsigned status;
        Instrument instrument;
        const char* expected;
    };
    const Case cases[] = {
        { "V", 0x0E, Instrument::AnalyserQ56, "V (U,\u0192,OL)" },
        { "V", 0x0A, Instrument::AnalyserQ56, "V (U,OL)" },
        { "%", 0x04, Instrument::AnalyserQ56, "% (\u0192)" },
        { "V", 0x01, Instrument::AnalyserQ56, "V" }, // bit 0 is carried, not shown
        { "V", 0xF0, Instrument::AnalyserQ56, "V" },
        { "V", 0x0E, Instrument::AnalyserLogStore, "V" },
        { "", 0x02, Instrument::AnalyserQ56, " (U)" },
        { "W", 0x108, Instrument::AnalyserQ56, "W (OL)" }, // only the low byte counts
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppendStatusMarks(c.unit, c.status, c.instrument), c.expected) << c.status;
    EXPECT_TRUE(IsUnstable(0x02));
    EXPECT_TRUE(IsFlagged(0x04));
    EXPECT_TRUE(IsOverload(0x08));
    EXPECT_FALSE(IsOverload(0x07));
}

TEST(EventKinds, EventsTheirProfilesAndGapsAreEventRelated)
{
    for (unsigned char tag : { 'D', 'I', 'P', 'S', 'T', '_', 'R', 'j' })
        EXPECT_TRUE(IsEventRelatedTag(tag)) << tag;
    // The letters are cast to int because a braced list in a range-for needs one element type, and
    // 0 and 255 are ints.
    for (int tag : { int('M'), int('U'), int('B'), int('E'), 0, 255 })
        EXPECT_FALSE(IsEventRelatedTag(static_cast<unsigned char>(tag))) << tag;
}

// The names a log's boxes, chart titles and legends share: phase to phase on the wirings
// without a neutral (not on the clamp meter), the fourth voltage the neutral's on every
// wiring, the total on channel 3 of power quantities, the L1/L2/L3 names for the naming byte
// 'E' only.
TEST(ChannelNames, OneRuleNamesEveryChannelOfALog)
{
    struct Case {
        Instrument instrument;
        std::int32_t wiring;
        char naming;
        int channel;
        ChannelQuantity quantity;
        std::string_view name;
        std::string legend;
    };
    using enum ChannelQuantity;
    // Rows with channel 3 and Power expect two different texts: the name is "Total", while the
    // legend stays "NG(V)" because ChannelLegend is given no quantity.
    const Case cases[] = {
        { Instrument::Logger6280, 0, 'E', 0, Measured, "L1N", "L1N(V)" },
        { Instrument::Logger6280, 0, 'U', 3, Measured, "NG", "NG(V)" },
        { Instrument::Logger6280, 0, 'E', 3, Power, "Total", "NG(V)" },
        { Instrument::Logger6280, 1, 'E', 0, Measured, "L12", "L12(V)" },
        { Instrument::Logger6280, 1, 'U', 2, Power, "CA", "CA(V)" },
        { Instrument::Logger6280, 1, 'U', 3, Measured, "NG", "NG(V)" },
        { Instrument::Logger6280, 1, 'U', 3, Power, "Total", "NG(V)" },
        { Instrument::Logger6280, 1, 'U', 4, Measured, "A", "A(A)" },
        { Instrument::AnalyserQ56, 5, 'E', 0, Measured, "L12", "L12(V)" },
        { Instrument::AnalyserQ56, 7, 'U', 1, Measured, "BC", "BC(V)" },
        { Instrument::AnalyserLogStore, 9, 'U', 1, Measured, "BN", "BN(V)" },
        { Instrument::ClampMeter582, 5, 'E', 0, Measured, "L1N", "L1N(V)" },
        { Instrument::Recorder6250, 0, 'e', 0, Measured, "AN", "AN(V)" },
        { Instrument::Recorder6250, 0, 'E', 7, Measured, "N", "N(A)" },
    };
    for (const Case& c : cases) {
        // A fresh Configuration for each row keeps one row's settings out of the next.
        Configuration log;
        log.instrumentType = c.instrument;
        log.Topol = c.wiring;
        log.NomFa = c.naming;
        EXPECT_EQ(ChannelNameText(ChannelNameOf(log, c.channel, c.quantity), c.naming), c.name)
            << InstrumentCode(c.instrument) << " wiring " << c.wiring << " channel " << c.channel;
        EXPECT_EQ(ChannelLegend(log, c.channel), c.legend)
            << InstrumentCode(c.instrument) << " wiring " << c.wiring << " channel " << c.channel;
    }
}

} // namespace
