// The logger's power and energy records.
#include "LoggerImageBuilder.h"

#include "decoders/LoggerPowerRecords.h"
#include "model/ChannelMask.h"
#include "model/Medida.h"
#include "model/MedidaRecords.h"
#include "model/RecordList.h"
#include "model/UnbalanceVn.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace decoders;
using namespace loggertest;

namespace {

// Group offsets as the layout table gives them, per mode 11, 12, 13.
struct PowerLayout {
    int mode;
    int phases;
    std::size_t active, powerFactor, cosPhi, activeEnergy;
};
// The distances between the groups grow with the phases: 12 bytes a phase from active to
// powerFactor (36, 24, 12), then 6 a phase from powerFactor to cosPhi and from cosPhi to
// activeEnergy (18, 12, 6).
constexpr PowerLayout kPowerLayouts[] = {
    { 11, 3, 94, 130, 148, 166 },
    { 12, 2, 70, 94, 106, 118 },
    { 13, 1, 46, 58, 64, 70 },
};

// Phase i's average active power `watts[i]`, power factor 900 + 10 i, cos phi 950 + 10 i and
// active-energy counter 72000 x (i + 1).
Bytes PowerRecord(const PowerLayout& l, const std::vector<std::int16_t>& watts)
{
    // Fields not put below stay as Record made them, so a test can only expect numbers for what it
    // writes itself.
    Bytes r = Record(l.mode, Time(9, 3, 4, 12, 0, 0));
    for (int i = 0; i < l.phases; ++i) {
        Put(r, l.active + 2 * i, watts[static_cast<std::size_t>(i)]);
        Put(r, l.powerFactor + 2 * i, static_cast<std::int16_t>(900 + 10 * i));
        Put(r, l.cosPhi + 2 * i, static_cast<std::int16_t>(950 + 10 * i));
        // Energy counters are 8 bytes wide where the other groups step by 2. Three phases add up
        // to 72000 x (1 + 2 + 3) = 432000 counts.
        Put(r, l.activeEnergy + 8 * i, static_cast<std::int64_t>(72000 * (i + 1)));
    }
    return r;
}

// Builds a one-record image and decodes it on construction. Pointers from Find come out of
// `records`, so use them only while this object lives.
struct DecodedPower {
    qz::vector records;
    // Kept so that tests can state what they expect as raw counts times a scale.
    LoggerScales scales;

    DecodedPower(const PowerLayout& l, int wiring, const std::vector<std::int16_t>& watts)
    {
        LoggerImageBuilder builder;
        // The directory's mode comes from this setting, so it must be the mode of the layout that
        // PowerRecord fills.
        builder.settings.applicationMode = static_cast<std::int16_t>(l.mode);
        builder.settings.wiring = static_cast<std::int16_t>(wiring);
        builder.records = { PowerRecord(l, watts) };
        const Bytes image = builder.Build();
        // The 0 is the fallback nominal voltage, which counts only where the voltage code has no
        // entry in the nominal table.
        scales = MakeLoggerScales(builder.settings, 0);
        DecodePowerRecords(image, records, *ReadLoggerDirectory(image), builder.settings, scales,
            Instrument::Logger6280);
    }
    // Returns the first record with the tag, or null where the decoder made none. The cast is
    // unchecked: read values only for tags of Medida-shaped records, not for Frecuencia, which
    // holds a single avgValue.
    const Medida* Find(std::uint8_t tag) const
    {
        for (std::uint32_t i = 0; i < records.Count(); ++i)
            if (records.Get(i)->kindTag == tag)
                return static_cast<const Medida*>(records.Get(i));
        return nullptr;
    }
    // Tags in list order, so one comparison catches missing, extra and misplaced records.
    std::vector<std::uint8_t> Tags() const
    {
        std::vector<std::uint8_t> tags;
        for (std::uint32_t i = 0; i < records.Count(); ++i)
            tags.push_back(records.Get(i)->kindTag);
        return tags;
    }
};

// The order for split-phase and single-phase modes. Three-phase wye has the same kinds but puts
// FactorPotencia before DPotencia, so it spells out its own list.
const std::vector<std::uint8_t> kFullOrder { Medida::KindTag, Frecuencia::KindTag, PActiva::KindTag,
    PReactiva::KindTag, PAparente::KindTag, DPotencia::KindTag, FactorPotencia::KindTag,
    CosenoPhi::KindTag, THD::KindTag, EActiva::KindTag, EReactiva::KindTag };

} // namespace

TEST(LoggerPowerRecords, ThreePhaseWyeHasPhasesAndTotals)
{
    const DecodedPower d(kPowerLayouts[0], 0, { 100, 200, -50 });
    EXPECT_EQ(d.Tags(),
        (std::vector<std::uint8_t> { Medida::KindTag, Frecuencia::KindTag, PActiva::KindTag,
            PReactiva::KindTag, PAparente::KindTag, FactorPotencia::KindTag, DPotencia::KindTag,
            CosenoPhi::KindTag, THD::KindTag, EActiva::KindTag, EReactiva::KindTag }));
    const Medida& active = *d.Find(PActiva::KindTag);
    // Bits 0 to 2 are the phases and bit 3 the total, which therefore sits in slot 3.
    EXPECT_EQ(active.channelMask, 0x0F);
    const double ps = d.scales.power;
    EXPECT_FLOAT_EQ(active.avgValues[0], static_cast<float>(100 * ps));
    EXPECT_FLOAT_EQ(active.avgValues[2], static_cast<float>(-50 * ps));
    // The total is the signed sum: 100 + 200 - 50 = 250.
    EXPECT_FLOAT_EQ(active.avgValues[3], static_cast<float>(250 * ps));
    // A power factor cannot be summed, so its total is the mean: (900 + 910 + 920) / 3 = 910,
    // times 0.001. Cos phi gives 960 in the same way.
    EXPECT_FLOAT_EQ(d.Find(FactorPotencia::KindTag)->avgValues[3], 0.91f);
    EXPECT_FLOAT_EQ(d.Find(CosenoPhi::KindTag)->avgValues[3], 0.96f);
    const Medida& energy = *d.Find(EActiva::KindTag);
    // 72000 counts make one unit of the power scale, so 432000 make 6. Both sides are floats
    // widened to double, which leaves no room for float rounding differences.
    EXPECT_DOUBLE_EQ(energy.avgValues[3], static_cast<float>(6 * ps));
    EXPECT_EQ(energy.minValues[3], energy.maxValues[3]);
}

TEST(LoggerPowerRecords, DeltaHasOnlyTheTotalFromTheFirstPhase)
{
    const DecodedPower d(kPowerLayouts[0], 4, { 100, 200, -50 });
    // The eleven records of the wye case less DPotencia and CosenoPhi.
    EXPECT_EQ(d.records.Count(), 9u);
    EXPECT_EQ(d.Find(DPotencia::KindTag), nullptr);
    EXPECT_EQ(d.Find(CosenoPhi::KindTag), nullptr);
    // Bit 7 is the fourth current, which delta wiring does not show.
    EXPECT_EQ(d.Find(Medida::KindTag)->channelMask & 0x80, 0);
    for (std::uint8_t tag : { PActiva::KindTag, FactorPotencia::KindTag, EActiva::KindTag }) {
        const Medida& record = *d.Find(tag);
        // Only the total's bit is set. Values are packed by set bits, so the total moves from slot
        // 3 to slot 0.
        EXPECT_EQ(record.channelMask, 0x08) << int(tag);
        EXPECT_EQ(record.channelCount, 1);
    }
    // The first phase's 100 stands for the total; the three phases are not summed to 250.
    EXPECT_FLOAT_EQ(
        d.Find(PActiva::KindTag)->avgValues[0], static_cast<float>(100 * d.scales.power));
    EXPECT_FLOAT_EQ(d.Find(FactorPotencia::KindTag)->avgValues[0], 0.9f);
}

TEST(LoggerPowerRecords, SplitPhaseAveragesThePowerFactorAndKeepsCosPerPhase)
{
    const DecodedPower d(kPowerLayouts[1], 3, { 100, 200 });
    EXPECT_EQ(d.Tags(), kFullOrder);
    // Bits 0, 1 and 3: two phases and the total. With bit 2 clear, the total falls in slot 2.
    EXPECT_EQ(d.Find(FactorPotencia::KindTag)->channelMask, 0x0B);
    EXPECT_FLOAT_EQ(d.Find(FactorPotencia::KindTag)->avgValues[2], 0.905f);
    // Cos phi gets no total here, unlike the power factor, whose total is (900 + 910) / 2 = 905.
    EXPECT_EQ(d.Find(CosenoPhi::KindTag)->channelMask, 0x03);
    EXPECT_FLOAT_EQ(
        d.Find(PActiva::KindTag)->avgValues[2], static_cast<float>(300 * d.scales.power));
}

TEST(LoggerPowerRecords, SinglePhaseHasChannelZeroOnly)
{
    const DecodedPower d(kPowerLayouts[2], 2, { 100 });
    EXPECT_EQ(d.Tags(), kFullOrder);
    for (std::uint32_t i = 0; i < d.records.Count(); ++i) {
        const Base& record = *d.records.Get(i);
        // These two kinds carry current channels next to the voltage: 0x91 is bit 0 for the
        // voltage and bits 4 and 7 for the first and fourth currents.
        const bool withCurrents =
            record.kindTag == Medida::KindTag || record.kindTag == THD::KindTag;
        if (record.kindTag != Frecuencia::KindTag) {
            EXPECT_EQ(record.channelMask, withCurrents ? 0x91 : 0x01) << int(record.kindTag);
        }
    }
}

TEST(LoggerPowerRecords, ModeNotSuitingTheWiringSetsPhaseBitsAndMakesNoTotal)
{
    // A three-phase record under single-phase wiring: the mode decides the phase bits, and bit 3
    // stays clear because no total is made.
    const DecodedPower d(kPowerLayouts[0], 2, { 100, 200, -50 });
    const Medida& active = *d.Find(PActiva::KindTag);
    EXPECT_EQ(active.channelMask, 0x07);
    EXPECT_EQ(active.channelCount, 3);
    EXPECT_FLOAT_EQ(active.avgValues[1], static_cast<float>(200 * d.scales.power));
    EXPECT_EQ(d.Find(DPotencia::KindTag), nullptr);
}

TEST(LoggerPowerRecords, CurrentsKeepTheirChannelsWhateverTheWiring)
{
    for (const int wiring : { 0, 1, 2, 3, 4 }) {
        LoggerImageBuilder builder;
        builder.settings.applicationMode = 11;
        builder.settings.wiring = static_cast<std::int16_t>(wiring);
        Bytes r = PowerRecord(kPowerLayouts[0], { 100, 200, -50 });
        // In this mode the currents start at offset 10 and the voltages at 34, whereas trend
        // records start with the voltages at 10.
        for (std::size_t i = 0; i < 4; ++i)
            Put16(r, 10 + 2 * i, static_cast<std::uint16_t>(1000 * (i + 1)));
        for (std::size_t i = 0; i < 3; ++i)
            Put16(r, 34 + 2 * i, 17600);
        builder.records = { r };
        const Bytes image = builder.Build();
        const LoggerScales scales = MakeLoggerScales(builder.settings, 0);
        qz::vector records;
        DecodePowerRecords(image, records, *ReadLoggerDirectory(image), builder.settings, scales,
            Instrument::Logger6280);
        const Medida& medida = *static_cast<const Medida*>(records.Get(0));
        ASSERT_EQ(medida.kindTag, Medida::KindTag);
        // Wirings 1 and 4 are the delta ones, which leave out the fourth current.
        const unsigned shown = wiring == 1 || wiring == 4 ? 3 : 4;
        for (unsigned i = 0; i < shown; ++i) {
            // A current's slot depends on the channels present, so it is looked up: with mask
            // 0xF7, channel 4 is in slot 3 because bit 3 is clear.
            const auto slot = static_cast<std::size_t>(ChannelSlot(static_cast<int>(4 + i), medida.channelMask));
            EXPECT_FLOAT_EQ(
                medida.avgValues[slot], static_cast<float>(1000 * (i + 1) * scales.current))
                << "wiring " << wiring << " current " << i;
        }
        for (unsigned i = 0; i < 3; ++i) {
            const auto slot = static_cast<std::size_t>(ChannelSlot(static_cast<int>(i), medida.channelMask));
            EXPECT_FLOAT_EQ(medida.avgValues[slot], static_cast<float>(17600 * scales.voltage))
                << "wiring " << wiring << " voltage " << i;
        }
    }
}

TEST(LoggerPowerRecords, EnergyCounters)
{
    EXPECT_DOUBLE_EQ(LoggerEnergy(72000, 1), 1.0);
    EXPECT_DOUBLE_EQ(LoggerEnergy(-72000, 1), -1.0);
    // A scale that is not a number gives zero energy. NaN equals nothing, so this comparison would
    // fail if it came through.
    EXPECT_EQ(LoggerEnergy(72000, std::numeric_limits<double>::quiet_NaN()), 0.0);
}
