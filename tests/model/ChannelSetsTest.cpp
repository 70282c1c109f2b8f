#include "model/MedidaRecords.h"
#include "model/Pst.h"
#include "model/RecordOperations.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct ChannelCase {
    const char* constructor;
    std::function<Base*()> make;
    std::uint8_t mask;
    std::int32_t count;
    std::uint32_t arrayCount; // element count of the four arrays
};

#define CASE(expression, mask, count, arrays)                                                      \
    ChannelCase                                                                                    \
    {                                                                                              \
#expression, [] { return static_cast<Base*>(new expression); }, mask, count, arrays        \
    }

const ChannelCase channelCases[] = {
    CASE(Medida('5', 2, true, true), 0x99, 4, 4),
    CASE(Medida('5', 2, false, true), 0x90, 2, 2),
    CASE(Medida('5', 0, true, true), 0xFF, 8, 8),
    CASE(Medida('4', 5, true, true), 0x11, 2, 2),
    CASE(Medida('4', 3, true, false), 0x0B, 3, 3),
    CASE(Medida('5', 4, false, false), 0x00, 0, 0),
    CASE(Medida('F', 0, false, false), 0xF7, 7, 7),
    CASE(Medida('F', 4, true, true), 0x77, 6, 6),
    CASE(Medida('F', 2, true, true), 0x91, 3, 3),
    CASE(Medida('F', 3, true, true), 0xB3, 5, 5),
    CASE(Medida('1', 7, false, false), 0x09, 2, 2),
    CASE(Medida('3', 0, true, false), 0x11, 2, 2),
    // Combinations without a rule choose nothing: no array is sized from an unset count.
    CASE(Medida('F', 5, true, true), 0x00, 0, 0),
    CASE(Medida('5', 10, true, true), 0x00, 0, 0),
    CASE(Medida('?', 0, true, true), 0x00, 0, 0),
    CASE(MedidaHalfCycle('5', 1, true, true), 0x77, 6, 6),
    CASE(Waveform(2, '5', true, true), 0x99, 4, 4),
    CASE(THD('1', 0, true, true), 0x01, 2, 2),
    CASE(THD('5', 2, true, false), 0x09, 2, 2),
    CASE(RMSVoltPhN('5', 2), 0x09, 2, 2),
    CASE(RMSVoltPhN('5', 3), 0x0B, 3, 3),
    CASE(RMSVoltPhN('5', 5), 0x01, 1, 1),
    CASE(RMSVoltPhN('5', 8), 0x0F, 4, 4),
    CASE(RMSVoltPhN('4', 0), 0x00, 0, 0),
    CASE(RMSVoltPhPh('5', 2), 0x00, 0, 0),
    CASE(RMSVoltPhPh('5', 3), 0x03, 2, 2),
    CASE(RMSVoltPhPh('5', 5), 0x01, 1, 1),
    CASE(RMSVoltPhPh('5', 0), 0x07, 3, 3),
    CASE(RMSCurrent('5', 1), 0x70, 3, 3),
    CASE(RMSCurrent('F', 1), 0x00, 0, 0),
    CASE(VoltTol('5', 6), 0x0F, 4, 4),
    CASE(VoltMod('4', 6), 0x00, 0, 0),
    // Load unbalance keeps the array counts of the voltage rule; only LossActive resizes.
    CASE(ActLoadUnbalance('5', 2), 0x08, 1, 2),
    CASE(CurrencyCostTotal('5', 0), 0x08, 1, 4),
    CASE(LossActive('5', 2), 0x08, 1, 1),
    CASE(LossReactive('5', 2), 0x08, 1, 2),
    CASE(PActiva('3', 7), 0x01, 1, 1),
    CASE(PActiva('5', 1), 0x08, 1, 1),
    CASE(PActiva('4', 2), 0x09, 2, 2),
    CASE(EActiva('F', 3), 0x0B, 3, 3),
    CASE(PReactiva('F', 2), 0x01, 1, 1),
    CASE(PActiva('1', 0), 0x00, 0, 8),
    CASE(THDW('4', 2), 0x01, 1, 1),
    CASE(THDW('F', 0), 0xF0, 4, 4),
    CASE(THDW('F', 4), 0x70, 3, 3),
    CASE(THDW('5', 9), 0x0F, 4, 4),
    CASE(CosenoPhi('4', 6), 0x00, 0, 8),
    CASE(CosenoPhi('4', 3), 0x03, 2, 2),
    CASE(CosenoPhi('5', 6), 0x08, 1, 1),
    CASE(CosenoPhi('5', 9), 0x0F, 4, 4),
    CASE(CosenoPhi('F', 1), 0x08, 1, 1),
    CASE(CosenoPhi('1', 0), 0x00, 0, 8),
    CASE(KFactorA('5', 7), 0x70, 3, 3),
    CASE(KFactorA('4', 7), 0xF0, 4, 4),
    CASE(KFactorA('F', 2), 0x90, 2, 2),
    CASE(KFactorW('5', 2), 0x01, 1, 1),
    CASE(KFactorW('F', 1), 0x70, 3, 3),
    CASE(KFactorW('F', 4), 0x07, 3, 3),
    CASE(EfficiencyFactor('5', static_cast<unsigned>(-1)), 0x80, 1, 1),
    CASE(HarmPollution('5', 3), 0x0B, 3, 3),
    CASE(EfficiencyFactor('4', 0), 0x00, 0, 0),
    CASE(THD_GF('5', 2, true, true), 0x99, 4, 4),
    CASE(TDD('5', 0, false, true), 0xF0, 4, 4),
    CASE(THD_GF('4', 0, true, true), 0x00, 0, 0),
    CASE(THDW_GF('5', 3), 0x03, 2, 2),
    CASE(Mains1V3s(3), 0x0B, 3, 3),
    CASE(Mains2(5), 0x01, 1, 1),
    CASE(DVV(), 0x01, 4, 8),
    CASE(Vout(), 0x07, 0, 8),
    CASE(Aout('5', 1), 0x70, 0, 8),
    CASE(Win(), 0x08, 0, 8),
};
#undef CASE

TEST(ChannelSets, ConstructorsChooseMaskCountAndArraySizes)
{
    for (const auto& c : channelCases) {
        RecordPtr record(c.make());
        const auto& medida = static_cast<const Medida&>(*record);
        EXPECT_EQ(medida.channelMask, c.mask) << c.constructor;
        EXPECT_EQ(medida.channelCount, c.count) << c.constructor;
        EXPECT_EQ(medida.maxValues.size(), c.arrayCount) << c.constructor;
        EXPECT_EQ(medida.avgValues.size(), c.arrayCount) << c.constructor;
        EXPECT_EQ(medida.minValues.size(), c.arrayCount) << c.constructor;
        EXPECT_EQ(medida.statusFlags.size(), c.arrayCount) << c.constructor;
    }
}

TEST(ChannelSets, ChoosingConstructorsZeroValuesAndStatusWords)
{
    const Medida medida('5', 0, true, true);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(medida.maxValues[i], 0.0f);
        EXPECT_EQ(medida.avgValues[i], 0.0f);
        EXPECT_EQ(medida.minValues[i], 0.0f);
        EXPECT_EQ(medida.statusFlags[i], 0u);
    }
}

TEST(ChannelSets, FlickerTakesThePhaseSet)
{
    const Pst splitPhase(3);
    EXPECT_EQ(splitPhase.channelMask, 0x03);
    EXPECT_EQ(splitPhase.values.size(), 2u);
    EXPECT_EQ(splitPhase.statusFlags.size(), 2u);
    const Plt unknownWiring(12);
    EXPECT_EQ(unknownWiring.kindTag, 'L');
    EXPECT_EQ(unknownWiring.channelMask, 0x00);
    EXPECT_EQ(unknownWiring.values.size(), 8u);
}

} // namespace
