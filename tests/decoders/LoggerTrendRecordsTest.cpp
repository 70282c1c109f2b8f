// The logger's volts, amps and hertz records.
#include "LoggerImageBuilder.h"

#include "decoders/LoggerTrendRecords.h"
#include "model/DateTime.h"
#include "model/Medida.h"
#include "model/RecordList.h"
#include "model/UnbalanceVn.h"

#include <gtest/gtest.h>

#include <bit>

using namespace decoders;
using namespace loggertest;

namespace {

// Hands the records back through a parameter because ASSERT_TRUE needs a void function. A failed
// ASSERT leaves only this helper, and the calling test goes on with whatever the list holds.
void Decode(const LoggerImageBuilder& builder, qz::vector& records)
{
    const Bytes image = builder.Build();
    const auto directory = ReadLoggerDirectory(image);
    ASSERT_TRUE(directory);
    DecodeTrendRecords(image, records, *directory, builder.settings,
        MakeLoggerScales(builder.settings, 0), Instrument::Logger6280);
}

int Milliseconds(const Base* record)
{
    return DecodeDateTime(record->time).millisecond;
}

} // namespace

TEST(LoggerTrendRecords, ThreePhaseWyeGivesVoltsAmpsAndHertz)
{
    LoggerImageBuilder builder;
    builder.records = { ThreePhaseTrendRecord(Time(9, 3, 4, 10, 20, 30)) };
    qz::vector records;
    Decode(builder, records);
    ASSERT_EQ(records.Count(), 2u);
    const auto* m = static_cast<const Medida*>(records.Get(0));
    ASSERT_EQ(m->kindTag, Medida::KindTag);
    // Bits 0 to 2 are the voltages and 4 to 7 the currents. Bit 3 is clear, so the packed currents
    // start at slot 3.
    EXPECT_EQ(m->channelMask, 0xF7);
    EXPECT_EQ(m->channelCount, 7);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_FLOAT_EQ(m->avgValues[slot], 230.0f);
        EXPECT_FLOAT_EQ(m->minValues[slot], 17000 * 230.0f / 17600);
        EXPECT_FLOAT_EQ(m->maxValues[slot], 18000 * 230.0f / 17600);
    }
    const double amps = 150.0 / 1100;
    for (int i = 0; i < 4; ++i) {
        // 1100 counts are 150 A, so the four currents average 150, 300, 450 and 600 A.
        EXPECT_FLOAT_EQ(m->avgValues[3 + i], static_cast<float>(1100 * (i + 1) * amps));
        EXPECT_FLOAT_EQ(m->minValues[3 + i], static_cast<float>(110 * (i + 1) * amps));
        EXPECT_FLOAT_EQ(m->maxValues[3 + i], static_cast<float>(2200 * (i + 1) * amps));
    }
    const auto* f = static_cast<const Frecuencia*>(records.Get(1));
    ASSERT_EQ(f->kindTag, Frecuencia::KindTag);
    EXPECT_FLOAT_EQ(f->avgValue, 49.98f);
    EXPECT_FLOAT_EQ(f->minValue, 49.90f);
    EXPECT_FLOAT_EQ(f->maxValue, 50.10f);
    EXPECT_EQ(f->time, m->time);
    // The last 4 is the weekday: 4 March 2009 was a Wednesday, so Sunday counts as 1.
    EXPECT_EQ(DecodeDateTime(m->time), (DateTimeParts { 2009, 3, 4, 10, 20, 30, 0, 4 }));
}

TEST(LoggerTrendRecords, DeltaDropsTheNeutralAndScalesToPhaseToPhase)
{
    LoggerImageBuilder builder;
    builder.settings.wiring = 1;
    builder.records = { ThreePhaseTrendRecord(Time(9, 3, 4, 10, 20, 30)) };
    qz::vector records;
    Decode(builder, records);
    const auto* m = static_cast<const Medida*>(records.Get(0));
    // 0xF7 without bit 7, the neutral current; the slots of the other six channels do not move.
    EXPECT_EQ(m->channelMask, 0x77);
    EXPECT_EQ(m->channelCount, 6);
    EXPECT_FLOAT_EQ(m->avgValues[0], static_cast<float>(230 * 1.732050808));
    // I4 is stored but skipped: the minima of I1-I3 still come from their own offsets.
    EXPECT_FLOAT_EQ(m->minValues[5], static_cast<float>(330 * 150.0 / 1100));
    EXPECT_FLOAT_EQ(m->maxValues[3], static_cast<float>(2200 * 150.0 / 1100));
}

TEST(LoggerTrendRecords, ChannelsBySplitAndSinglePhaseMode)
{
    struct Case {
        int mode;
        int wiring;
        std::uint8_t mask;
        // Each channel has three 2-byte values from offset 10 on, and the frequency follows: 5
        // channels give 10 + 5 x 6 = 40, 3 give 28 and 7 give 52.
        int frequencyOffset;
    };
    // Mode 0 with single-phase wiring: the mode's channels are added to the wiring's.
    const Case cases[] = { { 1, 3, 0xB3, 40 }, { 2, 2, 0x91, 28 }, { 0, 2, 0xF7, 52 } };
    for (const Case& c : cases) {
        LoggerImageBuilder builder;
        builder.settings.applicationMode = static_cast<std::int16_t>(c.mode);
        builder.settings.wiring = static_cast<std::int16_t>(c.wiring);
        Bytes r = Record(c.mode, Time(9, 3, 4, 10, 20, 30));
        Put16(r, 10, 17600);
        // Frequencies are stored in hundredths of a hertz.
        Put16(r, static_cast<std::size_t>(c.frequencyOffset), 6000);
        builder.records = { r };
        qz::vector records;
        Decode(builder, records);
        const auto* m = static_cast<const Medida*>(records.Get(0));
        EXPECT_EQ(m->channelMask, c.mask) << c.mode;
        EXPECT_EQ(m->channelCount, std::popcount(c.mask)) << c.mode;
        // The arrays hold just the channels present, so an index is a slot and not a channel
        // number.
        EXPECT_EQ(m->avgValues.size(), static_cast<std::uint32_t>(std::popcount(c.mask)));
        EXPECT_FLOAT_EQ(m->avgValues[0], 230.0f) << c.mode;
        EXPECT_FLOAT_EQ(static_cast<const Frecuencia*>(records.Get(1))->avgValue, 60.0f) << c.mode;
    }
}

TEST(LoggerTrendRecords, HalfSecondIntervalSplitsSecondsByParity)
{
    struct Case {
        int interval;
        int secondOfRecord1;
        int ms0;
        int ms1;
        int ms2;
    };
    // Stamps hold whole seconds only, so at code 100 the half is worked out from neighbours.
    // Seconds 0, 0, 1 give 0, 500, 0 ms: the repeated second is its second half. Seconds 0, 1, 1
    // give 500, 0, 500: the first record must already be a second half, as a new second follows
    // it. Code 101 is one second and adds nothing.
    const Case cases[] = { { 100, 0, 0, 500, 0 }, { 100, 1, 500, 0, 500 }, { 101, 0, 0, 0, 0 } };
    for (const Case& c : cases) {
        LoggerImageBuilder builder;
        builder.settings.intervalCode = static_cast<std::int16_t>(c.interval);
        builder.records = { ThreePhaseTrendRecord(Time(9, 3, 4, 12, 0, 0)),
            ThreePhaseTrendRecord(Time(9, 3, 4, 12, 0, c.secondOfRecord1)),
            ThreePhaseTrendRecord(Time(9, 3, 4, 12, 0, 1)) };
        qz::vector records;
        Decode(builder, records);
        // Each stored record gives a measurement and a frequency, so the measurements are at 0, 2
        // and 4.
        ASSERT_EQ(records.Count(), 6u);
        EXPECT_EQ(Milliseconds(records.Get(0)), c.ms0) << c.secondOfRecord1;
        EXPECT_EQ(Milliseconds(records.Get(2)), c.ms1) << c.secondOfRecord1;
        EXPECT_EQ(Milliseconds(records.Get(4)), c.ms2) << c.secondOfRecord1;
    }
}

TEST(LoggerTrendRecords, NoRecordsReadsNothingAndThoseListedPastTheEndAreCounted)
{
    LoggerImageBuilder builder;
    qz::vector records;
    Bytes image = builder.Build();
    auto directory = ReadLoggerDirectory(image);
    directory->recordsOffset = 0xFFFFFFF0; // not read when there are no records
    // Default scales will do, since only the counts are checked here.
    EXPECT_EQ(
        DecodeTrendRecords(image, records, *directory, builder.settings, {}, Instrument::Logger6280)
            .pastEnd,
        0u);
    EXPECT_TRUE(records.IsEmpty());

    builder.records = { ThreePhaseTrendRecord(Time(9, 3, 4, 12, 0, 0)) };
    image = builder.Build();
    directory = ReadLoggerDirectory(image);
    // The directory now claims one record more than the image holds. The one present is still
    // decoded and the other only counted, with no error thrown.
    directory->recordCount = 2;
    EXPECT_EQ(
        DecodeTrendRecords(image, records, *directory, builder.settings, {}, Instrument::Logger6280)
            .pastEnd,
        1u);
    EXPECT_EQ(records.Count(), 2u); // the whole record: a measurement and a frequency
}
