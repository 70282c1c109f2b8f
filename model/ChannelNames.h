#pragma once
// The one rule that names a log's channels, for the channel boxes, the chart titles and the
// legends alike: channels 0-3 are the voltages (on power-like pages the phases and the system
// total), 4-7 the currents, named in the log's phase naming ('E': L1/L2/L3, else A/B/C).
#include "model/Instrument.h"
#include "texts/PhaseLists.h"

#include <cstdint>
#include <string>
#include <string_view>

struct Configuration;

// Whether a log names its voltages phase to phase (L12, L23, L31; AB, BC, CA): the wirings
// whose voltages are taken between lines, but not on the clamp meter, whose one voltage is
// named as a phase. Its fourth voltage, where it has one, stays the neutral's (NG).
bool NamesVoltagesPhaseToPhase(Instrument instrument, std::int32_t wiring);
bool NamesVoltagesPhaseToPhase(const Configuration& log);

// Whether a log's phase-to-neutral RMS records are named phase to neutral. On a log that names
// its voltages phase to phase they are its voltages, named as it names them, unless it holds
// line voltages beside them (`lineVoltageRecords`: phase-to-phase RMS or 200 ms voltage
// records), a quantity of their own.
bool NamesRmsPhaseToNeutral(const Configuration& log, bool lineVoltageRecords);

// What a page shows on channel 3: the fourth voltage, or the system total of a power-like
// quantity.
enum class ChannelQuantity : std::uint8_t { Measured, Power };

// Where a channel's name stands among the phase-name lists (line 4 of a voltage list is the
// total).
struct ChannelNameLine {
    texts::PhaseList list;
    int line;

    bool isTotal() const { return list == texts::PhaseList::Voltages && line == 4; }
};

// The line that names `channel` (0-7) of the log.
ChannelNameLine ChannelNameOf(const Configuration& log, int channel, ChannelQuantity quantity);
ChannelNameLine ChannelNameOf(
    Instrument instrument, std::int32_t wiring, int channel, ChannelQuantity quantity);
// The same, among the phase-to-neutral names whatever the wiring: where a page shows
// phase-to-neutral records beside phase-to-phase ones.
ChannelNameLine PhaseToNeutralNameOf(int channel, ChannelQuantity quantity);

// The English text of a line for the naming byte; the lists keep these names in every
// language but "Total".
std::string_view ChannelNameText(ChannelNameLine name, char naming);

// The channel (0-7) that input `input` of the instrument stands for, as an event record keeps
// it: the channel whose values, chart, column and name the event shares. The recorder numbers
// its two inputs 0 and 1 in its memory and keeps the second input's values, the neutral to
// ground, as the fourth voltage. A number that names no channel (above 7) is kept.
int ChannelOfInput(Instrument instrument, int input);
// Where a record that keeps its values by input (flicker, harmonics, a capture's samples) keeps
// those of `channel`, whether it holds them or not: the recorder keeps its second input, the
// neutral to ground, as input 1 there, unless the record holds the fourth voltage's own bit
// (its half-cycle values); -1 for the recorder's L2N, which it has not. Other instruments keep
// every channel at its own place.
int PlaceOfChannel(Instrument instrument, int channel, std::uint8_t mask);
// The channel whose values a record of `mask` keeps at `place`.
int ChannelOfPlace(Instrument instrument, int place, std::uint8_t mask);
// Where the record keeps `channel`'s values when it holds them (that bit of `mask` set), -1
// otherwise.
int InputOfChannel(Instrument instrument, int channel, std::uint8_t mask);
// The channels whose values a record of `mask` holds.
std::uint8_t ChannelsOfRecord(Instrument instrument, std::uint8_t mask);

// A channel's trace in a legend: its name and unit, as its box reads ("L1N(V)", "A(A)").
std::string ChannelLegend(const Configuration& log, int channel);
