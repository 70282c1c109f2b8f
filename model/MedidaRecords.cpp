/*
 * Chooses which channels a measurement record carries for an instrument and wiring code. The rules
 * yield a mask paired with a count, ApplyChannelSet puts the pair on the record, and sizeArrays
 * then sets the length of the value arrays. That order matters, because the length is read from
 * channelCount after the set is applied. Base constructors run first, so a derived record starts
 * with its parent's channels and then replaces or keeps them.
 */
#include "model/MedidaRecords.h"

#include "model/ChannelSets.h"
#include "model/RecordChannels.h"

#include <optional>

namespace {

constexpr unsigned AllBitsWiring = 0xFFFFFFFFu; // -1: the efficiency factor's own channel

// A wiring of -1 arrives as 0xFFFFFFFF and fails the bound, so rules guarded by this test treat it
// like an instrument they do not cover.
bool isAnalyserWiring(Instrument instrument, unsigned wiring)
{
    return instrument == Instrument::AnalyserQ56 && wiring < WiringCount;
}

std::optional<ChannelSet> standard(StandardSet set, unsigned wiring)
{
    return StandardChannelSet(set, wiring);
}

// The set a rule lists for the wiring code; nothing for a code it does not list.
std::optional<ChannelSet> byWiring(
    unsigned wiring, std::initializer_list<std::pair<unsigned, ChannelSet>> rows)
{
    // Rows are tried in order; if a code were listed twice, the first row would win.
    for (const auto& [code, set] : rows)
        if (code == wiring)
            return set;
    return std::nullopt;
}

} // namespace

THD::THD(Instrument instrument, unsigned wiring, bool voltages, bool currents)
    : Tagged(instrument, wiring, voltages, currents)
{
    // Replaces the mask the base constructor chose, whatever the two flags were; the count and the
    // array sizes stay as the base left them.
    if (instrument == Instrument::Recorder6250)
        channelMask = 0x01;
}

Waveform::Waveform(unsigned wiring, Instrument instrument, bool voltages, bool currents)
    : Tagged(instrument, wiring, voltages, currents)
{
}

CosenoPhi::CosenoPhi(Instrument instrument, unsigned wiring)
{
    std::optional<ChannelSet> set;
    switch (instrument) {
    case Instrument::AnalyserLogStore:
        // An unlisted code still gives a set here, the empty one. Under Logger6280 below, an
        // unlisted code leaves the optional without a value.
        set = byWiring(wiring,
            { { 0, { 0x07, 3 } }, { 9, { 0x07, 3 } }, { 2, { 0x01, 1 } }, { 5, { 0x01, 1 } },
                { 3, { 0x03, 2 } } })
                  .value_or(ChannelSet { 0x00, 0 });
        break;
    case Instrument::AnalyserQ56:
        // In these masks bit n stands for channel n: 0x0B is binary 1011, so wiring 3 has channels
        // 0, 1 and 3, which makes the count 3. Mask and count are written separately and must be
        // kept in agreement.
        set = byWiring(wiring,
            { { 0, { 0x0F, 4 } }, { 9, { 0x0F, 4 } }, { 2, { 0x09, 2 } }, { 3, { 0x0B, 3 } } })
                  .value_or(ChannelSet { 0x08, 1 });
        break;
    case Instrument::Logger6280:
        set = byWiring(wiring,
            { { 0, { 0x0F, 4 } }, { 2, { 0x01, 1 } }, { 3, { 0x03, 2 } }, { 1, { 0x08, 1 } },
                { 4, { 0x08, 1 } } });
        break;
    default:
        break;
    }
    ApplyChannelSet(*this, set);
    // Sizing is skipped for a count of 0, so the arrays then keep the size the default base
    // constructor gave them.
    if (instrument != Instrument::Recorder6250 && channelCount != 0)
        sizeArrays(channelCount);
}

KFactorA::KFactorA(Instrument instrument, unsigned wiring)
{
    std::optional<ChannelSet> set;
    if (instrument == Instrument::AnalyserLogStore ||
        (instrument == Instrument::Logger6280 && wiring <= 4))
        set = standard(StandardSet::Current, wiring);
    else if (instrument == Instrument::AnalyserQ56)
        set = wiring == 7 ? ChannelSet { 0x70, 3 } : standard(StandardSet::Current, wiring);
    ApplyChannelSet(*this, set);
    sizeArrays(channelCount);
}

KFactorW::KFactorW(Instrument instrument, unsigned wiring)
{
    std::optional<ChannelSet> set;
    if (instrument == Instrument::AnalyserLogStore || instrument == Instrument::AnalyserQ56)
        set = standard(StandardSet::Phase, wiring);
    else if (instrument == Instrument::Logger6280)
        set = byWiring(wiring,
            { { 0, { 0x07, 3 } }, { 4, { 0x07, 3 } }, { 1, { 0x70, 3 } }, { 2, { 0x90, 2 } },
                { 3, { 0xB0, 3 } } });
    ApplyChannelSet(*this, set);
    sizeArrays(channelCount);
}

EfficiencyFactor::EfficiencyFactor(Instrument instrument, unsigned wiring)
{
    if (instrument == Instrument::AnalyserQ56)
        ApplyChannelSet(*this,
            wiring == AllBitsWiring ? ChannelSet { 0x80, 1 }
                                    : standard(StandardSet::Voltage, wiring));
    sizeArrays(channelCount);
}

VoltTol::VoltTol(Instrument instrument, unsigned wiring)
{
    channelMask = 0;
    // The wiring code is checked for range but does not alter the set: a valid code gives channels
    // 0 to 3.
    if (isAnalyserWiring(instrument, wiring))
        ApplyChannelSet(*this, ChannelSet { 0x0F, 4 });
    sizeArrays(channelCount);
}

Mains1V3s::Mains1V3s(unsigned wiring)
{
    ApplyChannelSet(*this, standard(StandardSet::Voltage, wiring));
    sizeArrays(channelCount);
    // The bounds come from maxValues alone, so the other two arrays must be at least as long.
    for (std::uint32_t i = 0; i < maxValues.size() && i < maxValues.capacity(); ++i)
        maxValues[i] = avgValues[i] = minValues[i] = 0;
}

RMSVoltPhN::RMSVoltPhN(Instrument instrument, unsigned wiring)
{
    channelMask = 0;
    if (isAnalyserWiring(instrument, wiring))
        ApplyChannelSet(*this,
            byWiring(wiring, { { 2, { 0x09, 2 } }, { 3, { 0x0B, 3 } }, { 5, { 0x01, 1 } } })
                .value_or(ChannelSet { 0x0F, 4 }));
    sizeArrays(channelCount);
}

RMSVoltPhPh::RMSVoltPhPh(Instrument instrument, unsigned wiring) : Tagged(instrument, wiring)
{
    channelMask = 0;
    // RMSVoltPhN has already applied its own set by now. With wiring 3 that was 0x0B with 3
    // channels, and this rule turns it into 0x03 with 2.
    if (isAnalyserWiring(instrument, wiring))
        ApplyChannelSet(*this,
            byWiring(wiring, { { 2, { 0x00, 0 } }, { 3, { 0x03, 2 } }, { 5, { 0x01, 1 } } })
                .value_or(ChannelSet { 0x07, 3 }));
    sizeArrays(channelCount);
}

DVV::DVV()
{
    channelMask = 0x01;
    channelCount = 4; // the value sets keep their capacity count
}

ActLoadUnbalance::ActLoadUnbalance(Instrument instrument, unsigned wiring)
    : Tagged(instrument, wiring)
{
    // A system value; the arrays keep the counts the voltage rule gave them.
    channelMask = 0x08;
    channelCount = 1;
}

LossActive::LossActive(Instrument instrument, unsigned wiring) : Tagged(instrument, wiring)
{
    // Cuts the arrays to the single system value that ActLoadUnbalance declared; on other
    // instruments they keep the length from the voltage rule.
    if (instrument == Instrument::AnalyserQ56)
        sizeArrays(1);
}

THD_GF::THD_GF(Instrument instrument, unsigned wiring, bool voltages, bool currents)
    : Tagged(instrument, wiring)
{
    if (isAnalyserWiring(instrument, wiring))
        ApplyChannelSet(*this, AnalyserChannelSet(wiring, voltages, currents));
    sizeArrays(channelCount);
}

THDW_GF::THDW_GF(Instrument instrument, unsigned wiring) : Tagged(instrument, wiring, true, true)
{
    // The base ran with both flags true; its set is replaced here by the phase set, and the arrays
    // are sized a second time to match.
    if (isAnalyserWiring(instrument, wiring))
        ApplyChannelSet(*this, standard(StandardSet::Phase, wiring));
    sizeArrays(channelCount);
}

RMSCurrent::RMSCurrent(Instrument instrument, unsigned wiring)
{
    channelMask = 0;
    if (isAnalyserWiring(instrument, wiring))
        ApplyChannelSet(*this, standard(StandardSet::Current, wiring));
    sizeArrays(channelCount);
}

PActiva::PActiva(Instrument instrument, unsigned wiring)
{
    std::optional<ChannelSet> set;
    switch (instrument) {
    case Instrument::ClampMeter582:
        set = ChannelSet { 0x01, 1 };
        break;
    case Instrument::AnalyserLogStore:
    case Instrument::AnalyserQ56:
        set = standard(StandardSet::Power, wiring);
        break;
    case Instrument::Logger6280:
        set = byWiring(wiring,
            { { 0, { 0x0F, 4 } }, { 1, { 0x08, 1 } }, { 4, { 0x08, 1 } }, { 2, { 0x01, 1 } },
                { 3, { 0x0B, 3 } } });
        break;
    default:
        break;
    }
    ApplyChannelSet(*this, set);
    // Recorder6250 has no rule above, and its arrays are left at their default size.
    if (instrument != Instrument::Recorder6250)
        sizeArrays(channelCount);
}

THDW::THDW(Instrument instrument, unsigned wiring) : Tagged(instrument, wiring)
{
    // PActiva has already chosen a power set. Instruments without a branch here, such as
    // AnalyserQ56, keep the channels chosen there.
    if (instrument == Instrument::AnalyserLogStore)
        ApplyChannelSet(*this, standard(StandardSet::Phase, wiring));
    else if (instrument == Instrument::Logger6280)
        ApplyChannelSet(*this,
            byWiring(wiring,
                { { 0, { 0xF0, 4 } }, { 1, { 0x70, 3 } }, { 4, { 0x70, 3 } }, { 2, { 0x90, 2 } },
                    { 3, { 0xB0, 3 } } }));
    sizeArrays(channelCount);
}
