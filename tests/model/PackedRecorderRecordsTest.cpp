/*
 * Decodes six-byte packed recorder records and checks the record fields that come out. The
 * decoders fill a record supplied by the test, so some tests decode twice into one object to show
 * what is kept, added to or replaced. Fields run high bits first across byte boundaries. Dips and
 * interruptions also need a time from outside the bytes: a base date for the one, a start time for
 * the other.
 */
#include "model/PackedRecorderRecords.h"
#include "model/DateTime.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Bytes = std::array<std::uint8_t, 6>;

double at(int y, int mo, int d, int h, int mi, int s, int ms)
{
    return EncodeDateTime({ y, mo, d, h, mi, s, ms }).value();
}

Configuration recorder(Instrument type = Instrument::Recorder6250, int wiring = 0)
{
    Configuration c;
    c.instrumentType = type;
    c.Topol = wiring;
    c.PT = 1;
    c.ST = 1000; // 0.125 V per count
    return c;
}

TEST(PackedFrequency, DecodesAroundTheNominalFrequency)
{
    struct Case {
        Bytes bytes;
        float max, avg, min;
    };
    // The high nibble of byte 1 picks the range: 0 is 50 Hz with 1080 counts per Hz, 1 is 60 Hz
    // with 900.3516, and 2 takes the counts as they are. Three signed 12-bit fields follow. In the
    // fourth row they are 108, 56 and 256; the average stays 56 because the maximum is not below
    // it.
    const Case cases[] = {
        { { 0, 0x00, 0, 0, 0, 0 }, 50.0f, 50.0f, 50.0f },
        { { 0, 0x10, 0, 0, 0, 0 }, 60.0f, 60.0f, 60.0f },
        // First field 0xFFF is -1: the maximum lies below the average, which becomes the
        // mean of maximum and minimum.
        { { 0, 0x0F, 0xFF, 0, 0, 0 }, float(50 - 1 / 1080.0), float(50 - 0.5 / 1080.0), 50.0f },
        { { 0, 0x10, 0x6C, 0x03, 0x81, 0x00 }, float(108 / 900.3516 + 60),
            float(56 / 900.3516 + 60), float(256 / 900.3516 + 60) },
        { { 0, 0x20, 0x05, 0x00, 0x3F, 0xFE }, 5.0f, 3.0f, -2.0f },
    };
    for (const auto& c : cases) {
        Frecuencia f;
        DecodeFrequency(f, c.bytes);
        EXPECT_FLOAT_EQ(f.maxValue, c.max);
        EXPECT_FLOAT_EQ(f.avgValue, c.avg);
        EXPECT_FLOAT_EQ(f.minValue, c.min);
    }
    EXPECT_EQ(NominalFrequency(Bytes { 0, 0x05, 0, 0, 0, 0 }), 50.0);
    EXPECT_EQ(NominalFrequency(Bytes { 0, 0x15, 0, 0, 0, 0 }), 60.0);
    EXPECT_EQ(NominalFrequency(Bytes { 0, 0x25, 0, 0, 0, 0 }), 0.0);
}

TEST(PackedRelativeChange, FillsSlotZeroInPerCent)
{
    DVV change;
    change.maxValues[2] = 9;
    // The fields are -1, 100 and 50 counts of 0.01. The maximum lies below the average, so the
    // packed 1.0 gives way to the mean of -0.01 and 0.5.
    DecodeRelativeChange(change, Bytes { 0, 0x0F, 0xFF, 0x06, 0x40, 0x32 });
    EXPECT_FLOAT_EQ(change.maxValues[0], -0.01f);
    EXPECT_FLOAT_EQ(change.avgValues[0], (-0.01f + 0.5f) / 2);
    EXPECT_FLOAT_EQ(change.minValues[0], 0.5f);
    // The 9 set beforehand must be gone, or a reused record would show an old change.
    EXPECT_EQ(change.maxValues[2], 0.0f);
}

TEST(PackedHalfCycle, StoresOneChannelAtItsSlot)
{
    struct Case {
        Instrument type;
        int wiring;
        unsigned channel;
        bool stored;
        std::uint8_t mask;
        unsigned slot;
        float scale; // volts per count
    };
    // Mask bit and array slot are separate results. The slot depends on the wiring: channel 7
    // lands in slot 0 under wiring 6 but in slot 7 under wiring 9. A scale of 0 means zeros are
    // expected.
    const Case cases[] = {
        { Instrument::Recorder6250, 0, 1, true, 0x08, 1,
            0.125f }, // the recorder's channel 1 is bit 3
        { Instrument::Recorder6250, 2, 0, true, 0x01, 0, 0.125f },
        { Instrument::RecorderT, 2, 3, true, 0x08, 1, 0.25f }, // doubled for these types
        { Instrument::RecorderS, 2, 4, true, 0x10, 2, 0.0f }, // currents are not scaled
        { InstrumentFromCode('x'), 2, 6, true, 0x40, 3, 0.0f },
        { InstrumentFromCode('x'), 3, 2, true, 0x04, 5, 0.125f },
        { InstrumentFromCode('x'), 3, 5, true, 0x20, 4, 0.0f },
        { InstrumentFromCode('x'), 5, 4, true, 0x10, 1, 0.0f },
        { InstrumentFromCode('x'), 4, 5, true, 0x20, 4, 0.0f },
        { InstrumentFromCode('x'), 6, 7, true, 0x80, 0, 0.0f },
        { InstrumentFromCode('x'), 12, 2, true, 0x04, 0, 0.125f },
        { InstrumentFromCode('x'), 9, 7, true, 0x80, 7, 0.0f },
        { InstrumentFromCode('x'), 0, 9, false, 0x00, 0, 0.0f }, // no slot for it: not stored
    };
    for (const auto& c : cases) {
        MedidaHalfCycle record;
        record.channelMask = 0;
        const bool stored = DecodeHalfCycle(record, Bytes { 0, 0x01, 0x00, 0x20, 0x03, 0x00 },
            c.channel, recorder(c.type, c.wiring));
        EXPECT_EQ(stored, c.stored) << InstrumentCode(c.type) << c.wiring << " " << c.channel;
        EXPECT_EQ(record.channelMask, c.mask) << InstrumentCode(c.type) << c.wiring << " " << c.channel;
        if (!stored)
            continue;
        EXPECT_FLOAT_EQ(record.maxValues[c.slot], 256 * c.scale);
        // The maximum, 256 counts, is below this average too, yet the average is kept as packed,
        // unlike in the frequency decoder.
        EXPECT_FLOAT_EQ(record.avgValues[c.slot], 512 * c.scale);
        EXPECT_FLOAT_EQ(record.minValues[c.slot], 768 * c.scale);
    }
}

TEST(PackedHarmonics, FillsFourOrdersOfOneChannel)
{
    VHarm harmonics;
    // One unit is 25/256. Bytes up to 100 count as they are, while 101 stands for 105 and 255 for
    // 100 + 155 * 5 = 875.
    ASSERT_TRUE(DecodeHarmonics(harmonics, Bytes { 0, 0x00, 100, 101, 0, 255 }, 1));
    EXPECT_EQ(harmonics.channelMask, 0x02);
    ASSERT_EQ(harmonics.orders[1].size(), 51u);
    EXPECT_EQ(harmonics.orders[1][3].average.magnitude, 9.765625f);
    EXPECT_EQ(harmonics.orders[1][5].average.magnitude, 10.25390625f);
    EXPECT_EQ(harmonics.orders[1][7].average.magnitude, 0.0f);
    EXPECT_EQ(harmonics.orders[1][9].average.magnitude, 85.44921875f);
    EXPECT_EQ(harmonics.orders[1][9].maximum.magnitude, 0.0f);

    // Channel -1 takes the channel from the top three bits of byte 0. An odd byte 1 selects even
    // orders, and each further 2 moves the start by 8: 1 starts at order 2, 13 at 50; 0 starts at
    // 3, 14 at 59.
    ASSERT_TRUE(DecodeHarmonics(harmonics, Bytes { 0x40, 0x01, 1, 2, 3, 4 }, -1));
    EXPECT_EQ(harmonics.channelMask, 0x06); // channel 2 from b0
    EXPECT_EQ(harmonics.orders[2][2].average.magnitude, 25 / 256.0f);
    EXPECT_EQ(harmonics.orders[2][8].average.magnitude, 100 / 256.0f);

    ASSERT_TRUE(DecodeHarmonics(harmonics, Bytes { 0, 0x0D, 10, 20, 30, 40 }, 0));
    EXPECT_EQ(harmonics.orders[0][50].average.magnitude, 250 / 256.0f); // orders above 50 dropped

    VHarm untouched;
    // Accepted although no order is stored, so a set mask bit does not promise any harmonics.
    EXPECT_TRUE(DecodeHarmonics(untouched, Bytes { 0, 0x0E, 1, 1, 1, 1 }, 3)); // first order 59
    EXPECT_EQ(untouched.channelMask, 0x08);
    EXPECT_EQ(untouched.orders[3].size(), 0u);
    EXPECT_FALSE(DecodeHarmonics(untouched, Bytes { 0xA0, 0, 1, 1, 1, 1 }, -1)); // channel 5
    EXPECT_FALSE(DecodeHarmonics(untouched, Bytes { 0, 0, 1, 1, 1, 1 }, 4));
    EXPECT_EQ(untouched.channelMask, 0x08);
}

TEST(PackedDip, DatesTheEventWithinTheBaseHourOrTheNext)
{
    // The bytes give second and minute, six bits each; date, hour and milliseconds come from this
    // base. 0x78 0xA1 holds second 30, minute 10 and the top digit of the value 0x100.
    const double base = at(2024, 3, 10, 14, 40, 5, 250);
    Dip dip;
    // Minute 10 lies before the base's 40: the next hour.
    DecodeDipOrSwell(dip, Bytes { 0, 0x78, 0xA1, 0x00, 0x00, 0x64 }, 0, recorder(), base);
    EXPECT_DOUBLE_EQ(dip.time, at(2024, 3, 10, 15, 10, 30, 250));
    EXPECT_EQ(dip.channel, 0);
    EXPECT_FLOAT_EQ(dip.extremeValue, 256 * 0.125f);
    // Durations count quarter cycles in days: 5 ms at 50 Hz, so 100 counts are half a second; at
    // 60 Hz about 4.17 ms.
    EXPECT_DOUBLE_EQ(dip.duration, 100 * 5.787037037e-8);

    Swell swell;
    Configuration sixty = recorder();
    sixty.FNom = 60;
    // Minute 45, second 30, on channel 4 (a current: no voltage scale).
    DecodeDipOrSwell(swell, Bytes { 0, 0x7A, 0xD1, 0x00, 0x01, 0x00 }, 4, sixty, base);
    EXPECT_EQ(swell.kindTag, 'P');
    EXPECT_DOUBLE_EQ(swell.time, at(2024, 3, 10, 14, 45, 30, 250));
    EXPECT_EQ(swell.extremeValue, 0.0f);
    EXPECT_DOUBLE_EQ(swell.duration, 256 * 4.8225308641e-8);

    // Second field 63 does not fail: it runs into the next minute.
    DecodeDipOrSwell(dip, Bytes { 0, 0xFE, 0xD0, 0, 0, 0 }, 1, recorder(), base);
    EXPECT_NEAR(dip.time, at(2024, 3, 10, 14, 46, 3, 250), 1e-9);

    // The base's last hour of the day rolls into the next day.
    DecodeDipOrSwell(
        dip, Bytes { 0, 0x00, 0x00, 0, 0, 0 }, 1, recorder(), at(2024, 3, 10, 23, 30, 0, 0));
    EXPECT_DOUBLE_EQ(dip.time, at(2024, 3, 11, 0, 0, 0, 0));
}

TEST(PackedInterruption, EndsAtThePackedDateAndClosesTheStart)
{
    struct Case {
        Bytes bytes;
        bool valid;
        double end;
    };
    // Year (7 bits), month (4), day (5), hour (5), minute (6), second (6) and hundredths (7)
    // follow the channel. Year 99 reads as 1999 but 98 as 2098. The third row's 127 hundredths
    // would be 1270 ms and are held at 999.
    const Case cases[] = {
        { { 0x60, 0xC7, 0x9F, 0xBF, 0x7D, 0xE3 }, true, at(1999, 12, 31, 23, 59, 59, 990) },
        { { 0x60, 0xC5, 0x9F, 0xBF, 0x7D, 0xE3 }, true, at(2098, 12, 31, 23, 59, 59, 990) },
        { { 0x60, 0x31, 0x21, 0x08, 0x00, 0x7F }, true, at(2024, 9, 1, 1, 0, 0, 999) },
        { { 0x60, 0x30, 0x01, 0x08, 0x00, 0x00 }, false, 0 }, // month 0
        { { 0x60, 0x31, 0x20, 0x08, 0x00, 0x00 }, false, 0 }, // day 0
        { { 0x60, 0x31, 0x7F, 0x08, 0x00, 0x00 }, false, 0 }, // 31 November
        { { 0x60, 0x31, 0x21, 0xC8, 0x00, 0x00 }, false, 0 }, // hour 25
    };
    for (const auto& c : cases) {
        Interrupcion interruption;
        double start = at(1999, 1, 1, 0, 0, 0, 0);
        EXPECT_EQ(DecodeInterruption(interruption, c.bytes, start), c.valid);
        // The start is used up even when the end date is impossible: it moves into the record's
        // time and the caller's variable becomes 0.
        EXPECT_EQ(start, 0.0);
        EXPECT_EQ(interruption.time, at(1999, 1, 1, 0, 0, 0, 0));
        EXPECT_EQ(interruption.channel, 3);
        EXPECT_NEAR(interruption.duration, c.valid ? c.end - interruption.time : 0.0, 1e-9);
    }
}

TEST(PackedTransient, AppendsThreeSamplesUpTo1280)
{
    Transitorio transient;
    AddTransientSamples(transient, Bytes { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }, 2, 0.5, 3.0);
    // The channels share one sample count, so this call writes channel 5 at positions 3 to 5.
    // Channel 2 used the first factor, channel 5 uses the second.
    AddTransientSamples(transient, Bytes { 0x40, 0x00, 0x08, 0x00, 0x00, 0x01 }, 5, 0.5, 3.0);
    EXPECT_EQ(transient.sampleCount, 6u);
    EXPECT_EQ(transient.samples[2][0], -2.0f); // all ones: -4 counts
    EXPECT_EQ(transient.samples[2][2], -2.0f);
    EXPECT_EQ(transient.samples[5][3], 16384 * 3.0f);
    EXPECT_EQ(transient.samples[5][4], -32768 * 3.0f);
    EXPECT_EQ(transient.samples[5][5], 4 * 3.0f);

    // With one place left, the first of the three samples is stored and the other two are dropped.
    transient.sampleCount = 1279;
    AddTransientSamples(transient, Bytes { 0x40, 0, 0, 0, 0, 0 }, 0, 1.0, 1.0);
    EXPECT_EQ(transient.sampleCount, 1280u);
    EXPECT_EQ(transient.samples[0][1279], 16384.0f);
    AddTransientSamples(transient, Bytes { 0x40, 0, 0, 0, 0, 0 }, 0, 1.0, 1.0);
    EXPECT_EQ(transient.sampleCount, 1280u);

    Transitorio other;
    AddTransientSamples(other, Bytes { 0x40, 0, 0, 0, 0, 0 }, 8, 1.0, 1.0);
    AddTransientSamples(other, Bytes { 0x40, 0, 0, 0, 0, 0 }, -1, 1.0, 1.0);
    EXPECT_EQ(other.sampleCount, 0u);
}

} // namespace
