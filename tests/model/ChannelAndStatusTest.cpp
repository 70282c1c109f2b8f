#include "model/ChannelMask.h"
#include "model/ChannelNames.h"
#include "model/EventKinds.h"
#include "model/StatusMarks.h"

#include <gtest/gtest.h>

namespace {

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

TEST(EventKinds, ProfilesAndGapsAreEventRelatedButNotEvents)
{
    for (unsigned char tag : { 'D', 'I', 'P', 'S', 'T', '_' }) {
        EXPECT_TRUE(IsEventTag(tag)) << tag;
        EXPECT_TRUE(IsEventRelatedTag(tag)) << tag;
    }
    for (unsigned char tag : { 'R', 'j' }) {
        EXPECT_FALSE(IsEventTag(tag)) << tag;
        EXPECT_TRUE(IsEventRelatedTag(tag)) << tag;
    }
    for (int tag : { int('M'), int('U'), int('B'), int('E'), 0, 255 })
        EXPECT_FALSE(IsEventRelatedTag(static_cast<unsigned char>(tag))) << tag;
}

TEST(ChannelNames, EuropeanNamesOnlyForNamingE)
{
    EXPECT_EQ(GetChannelNames('E')[3], "N(V)");
    EXPECT_EQ(GetChannelNames('E')[4], "L1(A)");
    EXPECT_EQ(GetChannelNames('U')[6], "C(A)");
    EXPECT_EQ(GetChannelNames(0)[6], "C(A)");
    EXPECT_EQ(GetChannelNames('e')[0], "A(V)");
}

} // namespace
