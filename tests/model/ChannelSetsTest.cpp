/*
 * Compares the channel set that the record constructors choose with a table of expected values. A
 * row stores a deferred constructor call together with the mask, the channel count and the array
 * size it must produce; the first test runs the calls one by one and reads the results through
 * Medida. Mask, count and array size are checked separately because they can legitimately differ
 * for the same record. Two smaller tests cover the zeroed contents of a new record and the flicker
 * records, which are checked through their values array.
 */
#include "model/MedidaRecords.h"
#include "model/Pst.h"
#include "model/RecordOperations.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One expected outcome of a constructor call. The call is kept as a function, so no record exists
// until the test asks for it, and calling it again would build another.
struct ChannelCase {
    // The source text of the call, used only to name the row in failure messages.
    const char* constructor;
    std::function<Base*()> make;
    std::uint8_t mask;
    // Not always the number of bits set in the mask: DVV expects mask 0x01 with a count of 4.
    std::int32_t count;
    std::uint32_t arrayCount; // element count of the four arrays
};

// The commas inside the constructor's own parentheses do not split the macro argument, so a whole
// call passes as one expression. It is used twice: once as text for the message and once as code
// in the lambda, which keeps the two from drifting apart. The cast gives the lambdas one return
// type, and requires the class to derive from Base.
#define CASE(expression, mask, count, arrays)                                                      \
    ChannelCase                                                                                    \
    {                                                                                              \
#expression, [] { return static_cast<Base*>(new expression); }, mask, count, arrays        \
    }

// For AnalyserQ56 with wiring 2 the two flags select halves of the mask: both give 0x99, the
// second alone 0x90. Logger6280 with wiring 0 gives 0xF7 even with both flags false. An empty mask
// comes in two forms that must not be mixed up: Medida for an unknown instrument has arrays of
// size 0, while PActiva for Recorder6250 has eight elements and a count of 0. Waveform takes the
// wiring before the instrument, unlike its neighbours.
const ChannelCase channelCases[] = {
    CASE(Medida(Instrument::AnalyserQ56, 2, true, true), 0x99, 4, 4),
    CASE(Medida(Instrument::AnalyserQ56, 2, false, true), 0x90, 2, 2),
    CASE(Medida(Instrument::AnalyserQ56, 0, true, true), 0xFF, 8, 8),
    CASE(Medida(Instrument::AnalyserLogStore, 5, true, true), 0x11, 2, 2),
    CASE(Medida(Instrument::AnalyserLogStore, 3, true, false), 0x0B, 3, 3),
    CASE(Medida(Instrument::AnalyserQ56, 4, false, false), 0x00, 0, 0),
    CASE(Medida(Instrument::Logger6280, 0, false, false), 0xF7, 7, 7),
    CASE(Medida(Instrument::Logger6280, 4, true, true), 0x77, 6, 6),
    CASE(Medida(Instrument::Logger6280, 2, true, true), 0x91, 3, 3),
    CASE(Medida(Instrument::Logger6280, 3, true, true), 0xB3, 5, 5),
    CASE(Medida(Instrument::Recorder6250, 7, false, false), 0x09, 2, 2),
    CASE(Medida(Instrument::ClampMeter582, 0, true, false), 0x11, 2, 2),
    // Combinations without a rule choose nothing: no array is sized from an unset count.
    CASE(Medida(Instrument::Logger6280, 5, true, true), 0x00, 0, 0),
    CASE(Medida(Instrument::AnalyserQ56, 10, true, true), 0x00, 0, 0),
    CASE(Medida(Instrument::Unknown, 0, true, true), 0x00, 0, 0),
    CASE(MedidaHalfCycle(Instrument::AnalyserQ56, 1, true, true), 0x77, 6, 6),
    CASE(Waveform(2, Instrument::AnalyserQ56, true, true), 0x99, 4, 4),
    CASE(THD(Instrument::Recorder6250, 0, true, true), 0x01, 2, 2),
    CASE(THD(Instrument::AnalyserQ56, 2, true, false), 0x09, 2, 2),
    CASE(RMSVoltPhN(Instrument::AnalyserQ56, 2), 0x09, 2, 2),
    CASE(RMSVoltPhN(Instrument::AnalyserQ56, 3), 0x0B, 3, 3),
    CASE(RMSVoltPhN(Instrument::AnalyserQ56, 5), 0x01, 1, 1),
    CASE(RMSVoltPhN(Instrument::AnalyserQ56, 8), 0x0F, 4, 4),
    CASE(RMSVoltPhN(Instrument::AnalyserLogStore, 0), 0x00, 0, 0),
    CASE(RMSVoltPhPh(Instrument::AnalyserQ56, 2), 0x00, 0, 0),
    CASE(RMSVoltPhPh(Instrument::AnalyserQ56, 3), 0x03, 2, 2),
    CASE(RMSVoltPhPh(Instrument::AnalyserQ56, 5), 0x01, 1, 1),
    CASE(RMSVoltPhPh(Instrument::AnalyserQ56, 0), 0x07, 3, 3),
    CASE(RMSCurrent(Instrument::AnalyserQ56, 1), 0x70, 3, 3),
    CASE(RMSCurrent(Instrument::Logger6280, 1), 0x00, 0, 0),
    CASE(VoltTol(Instrument::AnalyserQ56, 6), 0x0F, 4, 4),
    CASE(VoltMod(Instrument::AnalyserLogStore, 6), 0x00, 0, 0),
    // Load unbalance keeps the array counts of the voltage rule; only LossActive resizes.
    CASE(ActLoadUnbalance(Instrument::AnalyserQ56, 2), 0x08, 1, 2),
    CASE(CurrencyCostTotal(Instrument::AnalyserQ56, 0), 0x08, 1, 4),
    CASE(LossActive(Instrument::AnalyserQ56, 2), 0x08, 1, 1),
    CASE(LossReactive(Instrument::AnalyserQ56, 2), 0x08, 1, 2),
    CASE(PActiva(Instrument::ClampMeter582, 7), 0x01, 1, 1),
    CASE(PActiva(Instrument::AnalyserQ56, 1), 0x08, 1, 1),
    CASE(PActiva(Instrument::AnalyserLogStore, 2), 0x09, 2, 2),
    CASE(EActiva(Instrument::Logger6280, 3), 0x0B, 3, 3),
    CASE(PReactiva(Instrument::Logger6280, 2), 0x01, 1, 1),
    CASE(PActiva(Instrument::Recorder6250, 0), 0x00, 0, 8),
    CASE(THDW(Instrument::AnalyserLogStore, 2), 0x01, 1, 1),
    CASE(THDW(Instrument::Logger6280, 0), 0xF0, 4, 4),
    CASE(THDW(Instrument::Logger6280, 4), 0x70, 3, 3),
    CASE(THDW(Instrument::AnalyserQ56, 9), 0x0F, 4, 4),
    CASE(CosenoPhi(Instrument::AnalyserLogStore, 6), 0x00, 0, 8),
    CASE(CosenoPhi(Instrument::AnalyserLogStore, 3), 0x03, 2, 2),
    CASE(CosenoPhi(Instrument::AnalyserQ56, 6), 0x08, 1, 1),
    CASE(CosenoPhi(Instrument::AnalyserQ56, 9), 0x0F, 4, 4),
    CASE(CosenoPhi(Instrument::Logger6280, 1), 0x08, 1, 1),
    CASE(CosenoPhi(Instrument::Recorder6250, 0), 0x00, 0, 8),
    CASE(KFactorA(Instrument::AnalyserQ56, 7), 0x70, 3, 3),
    CASE(KFactorA(Instrument::AnalyserLogStore, 7), 0xF0, 4, 4),
    CASE(KFactorA(Instrument::Logger6280, 2), 0x90, 2, 2),
    CASE(KFactorW(Instrument::AnalyserQ56, 2), 0x01, 1, 1),
    CASE(KFactorW(Instrument::Logger6280, 1), 0x70, 3, 3),
    CASE(KFactorW(Instrument::Logger6280, 4), 0x07, 3, 3),
    CASE(EfficiencyFactor(Instrument::AnalyserQ56, static_cast<unsigned>(-1)), 0x80, 1, 1),
    CASE(HarmPollution(Instrument::AnalyserQ56, 3), 0x0B, 3, 3),
    CASE(EfficiencyFactor(Instrument::AnalyserLogStore, 0), 0x00, 0, 0),
    CASE(THD_GF(Instrument::AnalyserQ56, 2, true, true), 0x99, 4, 4),
    CASE(TDD(Instrument::AnalyserQ56, 0, false, true), 0xF0, 4, 4),
    CASE(THD_GF(Instrument::AnalyserLogStore, 0, true, true), 0x00, 0, 0),
    CASE(THDW_GF(Instrument::AnalyserQ56, 3), 0x03, 2, 2),
    CASE(Mains1V3s(3), 0x0B, 3, 3),
    CASE(Mains2(5), 0x01, 1, 1),
    CASE(DVV(), 0x01, 4, 8),
    CASE(Vout(), 0x07, 0, 8),
    CASE(Aout(Instrument::AnalyserQ56, 1), 0x70, 0, 8),
    CASE(Win(), 0x08, 0, 8),
};
#undef CASE

TEST(ChannelSets, ConstructorsChooseMaskCountAndArraySizes)
{
    for (const auto& c : channelCases) {
        // The raw pointer goes straight into a RecordPtr, which holds the record for this round of
        // the loop.
        RecordPtr record(c.make());
        // This downcast is not checked at run time, so a row may only name a class derived from
        // Medida; any other record would be read with the wrong layout.
        const auto& medida = static_cast<const Medida&>(*record);
        EXPECT_EQ(medida.channelMask, c.mask) << c.constructor;
        EXPECT_EQ(medida.channelCount, c.count) << c.constructor;
        // The four arrays are checked one by one because they are indexed by the same slot: one
        // left at another size would put that slot out of range or out of step.
        EXPECT_EQ(medida.maxValues.size(), c.arrayCount) << c.constructor;
        EXPECT_EQ(medida.avgValues.size(), c.arrayCount) << c.constructor;
        EXPECT_EQ(medida.minValues.size(), c.arrayCount) << c.constructor;
        EXPECT_EQ(medida.statusFlags.size(), c.arrayCount) << c.constructor;
    }
}

TEST(ChannelSets, ChoosingConstructorsZeroValuesAndStatusWords)
{
    // This combination is the 0xFF row of the table, with eight elements in each array, so the
    // loop up to 8 stays in bounds.
    const Medida medida(Instrument::AnalyserQ56, 0, true, true);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(medida.maxValues[i], 0.0f);
        EXPECT_EQ(medida.avgValues[i], 0.0f);
        EXPECT_EQ(medida.minValues[i], 0.0f);
        EXPECT_EQ(medida.statusFlags[i], 0u);
    }
}

TEST(ChannelSets, FlickerTakesThePhaseSet)
{
    // Wiring 3 gives bits 0 and 1 only, without the bit 3 that RMSVoltPhN adds for the same wiring
    // (0x0B in the table), hence two values and two status words.
    const Pst splitPhase(3);
    EXPECT_EQ(splitPhase.channelMask, 0x03);
    EXPECT_EQ(splitPhase.values.size(), 2u);
    EXPECT_EQ(splitPhase.statusFlags.size(), 2u);
    // A wiring without a rule leaves the mask empty but the values array at eight elements, so the
    // size alone does not tell how many channels are present.
    const Plt unknownWiring(12);
    EXPECT_EQ(unknownWiring.kindTag, 'L');
    EXPECT_EQ(unknownWiring.channelMask, 0x00);
    EXPECT_EQ(unknownWiring.values.size(), 8u);
}

} // namespace
