#pragma once
// The channels a record carries, chosen from the instrument type and the wiring code.
// Instrument types: '1' recorder KS6250, '3' clamp meter 582, '4' analyser log store,
// '5' second-generation analysers, 'F' logger 6280. Wiring codes 0 to 9 (WiringCount).
#include <cstdint>
#include <optional>

struct ChannelSet {
    std::uint8_t mask = 0;
    std::int32_t count = 0;
    friend bool operator==(const ChannelSet&, const ChannelSet&) = default;
};

inline constexpr unsigned WiringCount = 10;

enum class StandardSet : std::uint8_t {
    Voltage, // the voltage inputs of the wiring
    Current, // the current inputs
    Power, // phases and total of power-like quantities
    Phase, // the phases
};

// Nothing for a wiring code above 9.
std::optional<ChannelSet> StandardChannelSet(StandardSet set, unsigned wiring);

// Voltages and/or currents of an analyser ('4' or '5'): the union of the chosen sets, with
// one set's count for each chosen flag. Nothing above wiring 9.
std::optional<ChannelSet> AnalyserChannelSet(unsigned wiring, bool voltages, bool currents);

// The wirings without a neutral (the deltas and the wye without its neutral): their voltages
// are taken between phases.
bool PhaseToPhaseWiring(std::int32_t wiring);
