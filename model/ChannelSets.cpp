/*
 * Looks up the channel mask and channel count for a wiring code in a constant table, and combines
 * the voltage and current rows for analysers. Both lookups reject a wiring code outside the table
 * before indexing it.
 */
#include "model/ChannelSets.h"

#include <array>

namespace {

// Indexed by wiring code: Wye, 2-element delta, single phase with neutral, split phase,
// 3-element delta, single phase without neutral, wye without neutral, delta high leg, delta
// open leg, wye 2 1/2 element.
constexpr std::array<std::array<ChannelSet, WiringCount>, 4> StandardSets = { {
    { { { 0x0F, 4 }, { 0x07, 3 }, { 0x09, 2 }, { 0x0B, 3 }, { 0x07, 3 }, { 0x01, 1 }, { 0x07, 3 },
        { 0x0F, 4 }, { 0x07, 3 }, { 0x0F, 4 } } },
    { { { 0xF0, 4 }, { 0x70, 3 }, { 0x90, 2 }, { 0xB0, 3 }, { 0x70, 3 }, { 0x10, 1 }, { 0x70, 3 },
        { 0xF0, 4 }, { 0x70, 3 }, { 0xF0, 4 } } },
    { { { 0x0F, 4 }, { 0x08, 1 }, { 0x09, 2 }, { 0x0B, 3 }, { 0x08, 1 }, { 0x08, 1 }, { 0x08, 1 },
        { 0x08, 1 }, { 0x08, 1 }, { 0x0F, 4 } } },
    { { { 0x07, 3 }, { 0x07, 3 }, { 0x01, 1 }, { 0x03, 2 }, { 0x07, 3 }, { 0x01, 1 }, { 0x07, 3 },
        { 0x07, 3 }, { 0x07, 3 }, { 0x07, 3 } } },
} };

} // namespace

std::optional<ChannelSet> StandardChannelSet(StandardSet set, unsigned wiring)
{
    if (wiring >= WiringCount)
        return std::nullopt;
    // The enumerator is the row index, so the rows of StandardSets must stay in the order of
    // StandardSet.
    return StandardSets[static_cast<std::size_t>(set)][wiring];
}

std::optional<ChannelSet> AnalyserChannelSet(unsigned wiring, bool voltages, bool currents)
{
    if (wiring >= WiringCount)
        return std::nullopt;
    const ChannelSet voltage = *StandardChannelSet(StandardSet::Voltage, wiring);
    const ChannelSet current = *StandardChannelSet(StandardSet::Current, wiring);
    ChannelSet chosen;
    if (voltages)
        chosen.mask |= voltage.mask;
    if (currents)
        chosen.mask |= current.mask;
    // The voltage count serves for currents too, because both rows hold equal counts for each
    // wiring. Wiring 3 with both flags gives mask 0x0B | 0xB0 = 0xBB and count 2 * 3 = 6.
    chosen.count = (int(voltages) + int(currents)) * voltage.count;
    return chosen;
}

bool PhaseToPhaseWiring(std::int32_t wiring)
{
    switch (wiring) {
    case 1:
    case 4:
    case 6:
    case 7:
    case 8:
        return true;
    default:
        return false;
    }
}
