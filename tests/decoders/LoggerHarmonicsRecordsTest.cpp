// The logger's harmonics records.
#include "LoggerImageBuilder.h"

#include "decoders/LoggerHarmonicsRecords.h"
#include "model/Medida.h"
#include "model/MedidaRecords.h"
#include "model/RecordList.h"
#include "model/UnbalanceVn.h"
#include "model/VHarm.h"

#include <gtest/gtest.h>

using namespace decoders;
using namespace loggertest;

namespace {

// Offsets of a harmonics record's groups, as the layout tables give them.
struct HarmonicsLayout {
    int mode;
    int phases;
    int currents;
    // Byte offsets from the start of the record. The three voltage, current, K-factor and THD
    // offsets each open a block of three groups, while each amplitude offset opens a run of 50
    // bytes per channel.
    std::size_t voltage, current, kFactor, voltageThd, currentThd, currentAmplitudes,
        voltageAmplitudes, frequency;
};
// Each block starts where the one before it ends, so an offset can be checked from the channel
// counts. In mode 7 the voltages take 3 groups * 3 phases * 2 bytes = 18, from 10 to 28, and the
// four currents' amplitudes take 4 * 50 = 200, from 118 to 318. Case::layout indexes these rows,
// so their order matters.
constexpr HarmonicsLayout kLayouts[] = {
    { 7, 3, 4, 10, 28, 52, 76, 94, 118, 318, 468 },
    { 8, 2, 3, 10, 22, 40, 58, 70, 88, 238, 338 },
    { 9, 1, 2, 10, 16, 28, 40, 46, 58, 158, 208 },
};

// Every channel: voltage 17600, current 1100, K-factor 150, THD 35, amplitudes 1000, 50, 30,
// 0 ... except the last current's, which are all 0.
Bytes HarmonicsRecord(const HarmonicsLayout& l)
{
    Bytes r = Record(l.mode, Time(9, 3, 4, 12, 0, 0));
    for (int group = 0; group < 3; ++group) {
        for (int v = 0; v < l.phases; ++v) {
            // A group holds its channels side by side. In mode 8 the last voltage lies at 10 + 2 *
            // (2 * 2 + 1) = 20, just before the currents at 22. The groups carry equal values, so
            // the test cannot tell one group from another.
            Put16(r, l.voltage + 2 * (group * l.phases + v), 17600);
            Put16(r, l.voltageThd + 2 * (group * l.phases + v), 35);
        }
        for (int i = 0; i < l.currents; ++i) {
            Put16(r, l.current + 2 * (group * l.currents + i), 1100);
            Put16(r, l.kFactor + 2 * (group * l.currents + i), 150);
            Put16(r, l.currentThd + 2 * (group * l.currents + i), 35);
        }
    }
    auto amplitudes = [&r](std::size_t at) {
        Put16(r, at, 1000);
        Put16(r, at + 2, 50);
        Put16(r, at + 4, 30);
    };
    // Stops one current short, which leaves the last one without a fundamental for the zero check
    // at the end of the test.
    for (int i = 0; i + 1 < l.currents; ++i)
        amplitudes(l.currentAmplitudes + 50 * i);
    for (int v = 0; v < l.phases; ++v)
        amplitudes(l.voltageAmplitudes + 50 * v);
    Put16(r, l.frequency, 5000);
    return r;
}

} // namespace

TEST(LoggerHarmonicsRecords, SixRecordsPerImageRecordWithTheModesChannels)
{
    struct Case {
        int layout;
        int wiring;
        std::uint8_t currentMask; // Medida's current bits, as in KFactorA and THD
        std::uint8_t voltageHarmonics;
        std::uint8_t currentHarmonics;
    };
    // The last stored current goes to the fourth current channel whatever the mode. Mode 8 stores
    // three currents, which land on bits 4, 5 and 7, hence 0xB0; the harmonics mask is the same
    // pattern shifted down, 0x0B.
    const Case cases[] = {
        { 0, 0, 0xF0, 0x07, 0x0F },
        { 0, 4, 0x70, 0x07, 0x07 }, // delta: I4 read, not used
        { 1, 3, 0xB0, 0x03, 0x0B },
        { 2, 2, 0x90, 0x01, 0x09 },
    };
    for (const Case& c : cases) {
        const HarmonicsLayout& l = kLayouts[c.layout];
        LoggerImageBuilder builder;
        builder.settings.applicationMode = static_cast<std::int16_t>(l.mode);
        builder.settings.wiring = static_cast<std::int16_t>(c.wiring);
        builder.records = { HarmonicsRecord(l) };
        const Bytes image = builder.Build();
        qz::vector records;
        DecodeHarmonicsRecords(image, records, *ReadLoggerDirectory(image), builder.settings,
            MakeLoggerScales(builder.settings, 0), Instrument::Logger6280);
        ASSERT_EQ(records.Count(), 6u) << l.mode;
        const std::uint8_t tags[] = { Medida::KindTag, Frecuencia::KindTag, KFactorA::KindTag,
            THD::KindTag, VHarm::KindTag, AHarm::KindTag };
        for (std::uint32_t i = 0; i < 6; ++i) {
            EXPECT_EQ(records.Get(i)->kindTag, tags[i]) << l.mode << " " << i;
            EXPECT_EQ(records.Get(i)->time, records.Get(0)->time);
        }
        const auto& medida = *static_cast<const Medida*>(records.Get(0));
        const auto& kFactor = *static_cast<const Medida*>(records.Get(2));
        const auto& thd = *static_cast<const Medida*>(records.Get(3));
        const auto& vHarm = *static_cast<const VHarm*>(records.Get(4));
        const auto& aHarm = *static_cast<const VHarm*>(records.Get(5));
        // One low bit per voltage phase: 3 phases give 0x07, 2 give 0x03, 1 gives 0x01.
        const std::uint8_t voltageBits = static_cast<std::uint8_t>((1 << l.phases) - 1);
        EXPECT_EQ(medida.channelMask, voltageBits | c.currentMask) << l.mode;
        // Only the current bits are compared here; the low four are left unchecked.
        EXPECT_EQ(kFactor.channelMask & 0xF0, c.currentMask) << l.mode;
        EXPECT_EQ(thd.channelMask, voltageBits | c.currentMask) << l.mode;
        EXPECT_EQ(vHarm.channelMask, c.voltageHarmonics) << l.mode;
        EXPECT_EQ(aHarm.channelMask, c.currentHarmonics) << l.mode;

        // The count 17600 reads as 230 V, and delta wiring multiplies it by the square root of 3,
        // about 398.4 V.
        EXPECT_FLOAT_EQ(
            medida.avgValues[0], c.wiring == 4 ? static_cast<float>(230 * 1.732050808) : 230.0f);
        EXPECT_FLOAT_EQ(static_cast<const Frecuencia*>(records.Get(1))->avgValue, 50.0f);
        EXPECT_FLOAT_EQ(kFactor.maxValues[0], 1.5f);
        EXPECT_FLOAT_EQ(thd.minValues[0], 3.5f);
        EXPECT_FLOAT_EQ(thd.avgValues[static_cast<std::size_t>(thd.channelCount - 1)], 3.5f);

        const auto& fundamentalFirst = vHarm.orders[0];
        // The record's 25 amplitudes sit at indexes 1 to 25. They are percentages of the first, so
        // 50 against 1000 gives 5.
        ASSERT_EQ(fundamentalFirst.size(), 26u);
        EXPECT_FLOAT_EQ(fundamentalFirst[1].average.magnitude, 100.0f);
        EXPECT_FLOAT_EQ(fundamentalFirst[2].average.magnitude, 5.0f);
        EXPECT_FLOAT_EQ(fundamentalFirst[3].average.magnitude, 3.0f);
        EXPECT_FLOAT_EQ(fundamentalFirst[4].average.magnitude, 0.0f);
        EXPECT_FLOAT_EQ(fundamentalFirst[2].maximum.magnitude, 0.0f);
        EXPECT_FLOAT_EQ(aHarm.orders[0][2].average.magnitude, 5.0f);
        if (c.wiring != 4) {
            // The neutral's amplitudes are all 0: every order gives 0, the first included.
            ASSERT_EQ(aHarm.orders[3].size(), 26u);
            // A plain division by the zero fundamental would give NaN, which fails this
            // comparison.
            for (std::size_t k = 0; k < 26; ++k)
                EXPECT_EQ(aHarm.orders[3][k].average.magnitude, 0.0f) << k;
        }
    }
}
