/*
 * Checks which stored number statisticValue gives for a record and a query, and when it gives
 * none. The record builders store numbers that differ from element to element, so a wrong result
 * shows what was read instead. Each RuleCase joins such a builder to a query and the expected
 * number, and one parameterised test runs them all. Two plain tests then compare every kind's rule
 * with its layout and ask for elements that are absent or not a number.
 */
#include "stats/core/StatsValueRule.h"
#include "StatsTestRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>

using namespace stats;

namespace {

// Elements are packed, one for each set bit of the mask, so a slot's element is the count of set
// bits below it. With mask 0x77, slot 5 has bits 0, 1, 2 and 4 below it and reads element 4, whose
// minimum is 14. A kind that counts only the current bits, from bit 4 up, reads element 1 there,
// whose average is 21.
RecordPtr medidaRecord(std::uint8_t kind, std::uint8_t mask)
{
    // Element k of the minimum, average and maximum sets holds 10 + k, 20 + k and 30 + k.
    int n = 0;
    for (int b = 0; b < 8; ++b)
        n += (mask >> b) & 1;
    // medida sizes the arrays by its maximum list, so they start empty here and get their n
    // elements below. The RecordPtr takes over the record that medida released.
    RecordPtr r(statstest::medida(kind, 45000.5, mask, {}, {}, {}));
    auto& m = static_cast<Medida&>(*r);
    m.sizeArrays(n);
    for (int k = 0; k < n; ++k) {
        m.minValues[std::size_t(k)] = float(10 + k);
        m.avgValues[std::size_t(k)] = float(20 + k);
        m.maxValues[std::size_t(k)] = float(30 + k);
    }
    return r;
}

// The cast needs a kind whose record has the UnbalanceVn layout. Series 0, 1 and 2 read 1, 2 and
// 3; the slot has no part in the choice.
RecordPtr singleRecord(std::uint8_t kind)
{
    auto r = MakeRecord(kind);
    auto& u = static_cast<UnbalanceVn&>(*r);
    u.minValue = 1;
    u.avgValue = 2;
    u.maxValue = 3;
    return r;
}

// Stores three values whatever the mask, so a mask with three bits set matches them: with 0x07,
// slot 2 reads 0.7.
RecordPtr flickerRecord(std::uint8_t mask)
{
    auto r = MakeRecord(Pst::KindTag);
    auto& p = static_cast<Pst&>(*r);
    p.channelMask = mask;
    p.values.resize(3);
    p.values[0] = 0.5f;
    p.values[1] = 0.6f;
    p.values[2] = 0.7f;
    return r;
}

// Magnitude of block b, order n: 100 b + n, plus 0.1 for the minimum, 0.2 average, 0.3 max.
RecordPtr harmonicRecord(std::uint8_t kind, std::uint8_t mask)
{
    auto r = MakeRecord(kind);
    auto& h = static_cast<VHarm&>(*r);
    h.channelMask = mask;
    // All four blocks are filled whatever the mask says. Current slot 6 belongs to block 2, so the
    // maximum of its order 7 is 200 + 7 + 0.3 = 207.3.
    for (int b = 0; b < 4; ++b) {
        // Orders run from 0 to 50, so 51 is the first one the record lacks.
        h.orders[std::size_t(b)].resize(51);
        for (int n = 0; n < 51; ++n) {
            auto& a = h.orders[std::size_t(b)][std::size_t(n)];
            a.minimum.magnitude = float(100 * b + n) + 0.1f;
            a.average.magnitude = float(100 * b + n) + 0.2f;
            a.maximum.magnitude = float(100 * b + n) + 0.3f;
        }
    }
    return r;
}

// GoogleTest takes the name into the test's own, so it must be unique and hold only letters,
// digits and underscores. An empty expected means that the query must give no value.
struct RuleCase {
    const char* name;
    // A function rather than a record, so that each test builds its own when it runs.
    std::function<RecordPtr()> record;
    ValueQuery query;
    std::optional<double> expected;
};

// Series 0, 1 and 2 ask for minimum, average and maximum; -1 means none chosen, for the series as
// for the order.
ValueQuery query(std::uint8_t kind, int slot, int series, int order = -1,
    Instrument type = Instrument::Logger6280, int appMode = 0)
{
    return { kind, slot, series, order, type, appMode };
}

} // namespace

class ValueRuleByKind : public testing::TestWithParam<RuleCase> { };

TEST_P(ValueRuleByKind, PicksTheElementOfTheChosenChannelAndSeries)
{
    const RuleCase& c = GetParam();
    const auto record = c.record();
    const auto v = statisticValue(*record, c.query);
    // An assertion, not an expectation: it ends the test on a mismatch, so a value in v below
    // implies one in expected.
    ASSERT_EQ(v.has_value(), c.expected.has_value());
    if (v) {
        // Compared as floats because the builders compute in float, where 105 + 0.1f is not
        // exactly the double 105.1; the macro allows four units in the last place.
        EXPECT_FLOAT_EQ(float(*v), float(*c.expected));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Stats, ValueRuleByKind, testing::Values(
    RuleCase { "PhaseToNeutralSlot2Maximum", [] { return medidaRecord(RMSVoltPhN::KindTag, 0x0F); },
        query(RMSVoltPhN::KindTag, 2, 2), 32 },
    RuleCase { "MissingChannelGivesNothing", [] { return medidaRecord(RMSVoltPhN::KindTag, 0x05); },
        query(RMSVoltPhN::KindTag, 1, 1), std::nullopt },
    RuleCase { "CurrentSlotReadsItsOrdinal", [] { return medidaRecord(Medida::KindTag, 0x77); },
        query(Medida::KindTag, 5, 0), 14 },
    RuleCase { "SeriesPromptGivesNothing", [] { return medidaRecord(Medida::KindTag, 0x77); },
        query(Medida::KindTag, 0, -1), std::nullopt },
    RuleCase { "OutCurrentSkipsTheVoltageBits", [] { return medidaRecord(Aout::KindTag, 0x77); },
        query(Aout::KindTag, 5, 1), 21 },
    RuleCase { "OutVoltageAnySeries", [] { return medidaRecord(Vout::KindTag, 0x07); },
        query(Vout::KindTag, 1, 2), 31 },
    RuleCase { "InputSideIgnoresTheChannel", [] { return medidaRecord(Vin::KindTag, 0x01); },
        query(Vin::KindTag, 6, 0), 10 },
    RuleCase { "HalfCycleOfALoggerGivesNothing", [] { return medidaRecord(MedidaHalfCycle::KindTag, 0x01); },
        query(MedidaHalfCycle::KindTag, 0, 1, -1, Instrument::Logger6280), std::nullopt },
    RuleCase { "HalfCycleOfARecorder", [] { return medidaRecord(MedidaHalfCycle::KindTag, 0x01); },
        query(MedidaHalfCycle::KindTag, 0, 1, -1, Instrument::Recorder6250), 20 },
    RuleCase { "FrequencySameForEverySlot", [] { return singleRecord(Frecuencia::KindTag); },
        query(Frecuencia::KindTag, 6, 2), 3 },
    RuleCase { "SingleValueWithoutSeries", [] { return singleRecord(Frecuencia::KindTag); },
        query(Frecuencia::KindTag, 3, -1), std::nullopt },
    RuleCase { "FlickerIgnoresTheSeries", [] { return flickerRecord(0x07); },
        query(Pst::KindTag, 2, -1), 0.7 },
    RuleCase { "EnergyMaximumSeries", [] { return medidaRecord(EActiva::KindTag, 0x0F); },
        query(EActiva::KindTag, 3, 2), 33 },
    RuleCase { "EnergyAverageOnlyForAveragingAnalysers", [] { return medidaRecord(EActiva::KindTag, 0x0F); },
        query(EActiva::KindTag, 3, 1, -1, Instrument::AnalyserLogStore, 15), 23 },
    RuleCase { "EnergyAverageOfALogger", [] { return medidaRecord(EActiva::KindTag, 0x0F); },
        query(EActiva::KindTag, 3, 1, -1, Instrument::Logger6280), std::nullopt },
    RuleCase { "EnergyMinimumNever", [] { return medidaRecord(EActiva::KindTag, 0x0F); },
        query(EActiva::KindTag, 3, 0, -1, Instrument::AnalyserLogStore, 0), std::nullopt },
    RuleCase { "VoltageHarmonicBlockIsTheSlot", [] { return harmonicRecord(VHarm::KindTag, 0x0F); },
        query(VHarm::KindTag, 1, 0, 5), 105.1 },
    RuleCase { "CurrentHarmonicBlockIsSlotMinus4", [] { return harmonicRecord(AHarm::KindTag, 0x04); },
        query(AHarm::KindTag, 6, 2, 7), 207.3 },
    RuleCase { "CurrentHarmonicOfAVoltageSlot", [] { return harmonicRecord(AHarm::KindTag, 0x0F); },
        query(AHarm::KindTag, 1, 2, 7), std::nullopt },
    RuleCase { "HarmonicWithoutOrder", [] { return harmonicRecord(VHarm::KindTag, 0x0F); },
        query(VHarm::KindTag, 1, 1, -1), std::nullopt },
    RuleCase { "HarmonicOrderBeyondTheRecord", [] { return harmonicRecord(VHarm::KindTag, 0x0F); },
        query(VHarm::KindTag, 1, 1, 51), std::nullopt },
    RuleCase { "NeverOfferedKind", [] { return medidaRecord(TDD::KindTag, 0x0F); },
        query(TDD::KindTag, 0, 1), std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Whatever kinds and layouts are added: a rule reads values where its kind's layout keeps them,
// as the layout's description says.
TEST(ValueRuleTable, EveryRuleReadsTheLayoutItsKindHas)
{
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int kind = 0; kind < 256; ++kind) {
        const ValueAccess values = LayoutFactsOf(std::uint8_t(kind)).values;
        // There is no default, so a compiler can warn about a rule without a case; at run time
        // such a rule would pass unchecked.
        switch (valueRuleOf(std::uint8_t(kind))) {
        case stats::ValueRule::None:
            break;
        case stats::ValueRule::SingleValue:
            EXPECT_EQ(values, ValueAccess::System) << kind;
            break;
        case stats::ValueRule::FlickerValue:
            EXPECT_EQ(values, ValueAccess::OnePerSlot) << kind;
            break;
        case stats::ValueRule::VoltageHarmonic:
        case stats::ValueRule::CurrentHarmonic:
            EXPECT_EQ(values, ValueAccess::ByOrder) << kind;
            break;
        case stats::ValueRule::ChannelValue:
        case stats::ValueRule::HalfCycleValue:
        case stats::ValueRule::OutSideCurrent:
        case stats::ValueRule::InputSide:
        case stats::ValueRule::EnergyValue:
            EXPECT_EQ(values, ValueAccess::BySlot) << kind;
            break;
        }
    }
}

TEST(ValueRuleTable, ElementsBeyondTheStoredCountGiveNothing)
{
    // A mask that claims four channels over a record that stores one value.
    RecordPtr r(statstest::medida(RMSVoltPhN::KindTag, 45000, 0x0F, { 1 }, { 1 }, { 1 }));
    // By the mask, slot 3 is element 3, but the arrays hold element 0 alone.
    EXPECT_FALSE(statisticValue(*r, query(RMSVoltPhN::KindTag, 3, 1)));
    auto& m = static_cast<Medida&>(*r);
    // Slot 0 is stored and held 1 until now, so only the NaN can make the next query come back
    // empty.
    m.avgValues[0] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(statisticValue(*r, query(RMSVoltPhN::KindTag, 0, 1)));
}
