/*
 * Finds the phase-name line for a channel, and translates between channels, instrument inputs and
 * the places where records keep values. Naming starts from the phase-to-neutral line and switches
 * to the phase-to-phase list where instrument and wiring call for it; ChannelLegend then turns the
 * line into text with a unit. For Recorder6250, PlaceOfChannel and ChannelOfPlace apply the same
 * exchange in opposite directions, so they must change together; InputOfChannel and
 * ChannelsOfRecord build on the former.
 */
#include "model/ChannelNames.h"

#include "model/ChannelSets.h"
#include "model/Configuration.h"
#include "texts/TextTable.h"

namespace {

constexpr int kTotalLine = 4; // of a voltage list

} // namespace

bool NamesVoltagesPhaseToPhase(Instrument instrument, std::int32_t wiring)
{
    // The single phase without a neutral measures between two lines too.
    constexpr std::int32_t kSinglePhaseWithoutNeutral = 5;
    // Wiring 5 is tested separately because PhaseToPhaseWiring returns false for it.
    return instrument != Instrument::ClampMeter582 &&
        (PhaseToPhaseWiring(wiring) || wiring == kSinglePhaseWithoutNeutral);
}

bool NamesVoltagesPhaseToPhase(const Configuration& log)
{
    return NamesVoltagesPhaseToPhase(log.instrumentType, log.Topol);
}

bool NamesRmsPhaseToNeutral(const Configuration& log, bool lineVoltageRecords)
{
    return lineVoltageRecords || !NamesVoltagesPhaseToPhase(log);
}

ChannelNameLine PhaseToNeutralNameOf(int channel, ChannelQuantity quantity)
{
    const int line = ((channel % 4) + 4) % 4;
    if (channel >= 4)
        return { texts::PhaseList::Currents, line };
    if (line == 3 && quantity == ChannelQuantity::Power)
        return { texts::PhaseList::Voltages, kTotalLine };
    return { texts::PhaseList::Voltages, line };
}

ChannelNameLine ChannelNameOf(
    Instrument instrument, std::int32_t wiring, int channel, ChannelQuantity quantity)
{
    ChannelNameLine name = PhaseToNeutralNameOf(channel, quantity);
    // The fourth voltage is the neutral's to ground on every wiring that has one.
    if (name.list == texts::PhaseList::Voltages && name.line < 3 &&
        NamesVoltagesPhaseToPhase(instrument, wiring))
        name.list = texts::PhaseList::DeltaVoltages;
    return name;
}

ChannelNameLine ChannelNameOf(const Configuration& log, int channel, ChannelQuantity quantity)
{
    return ChannelNameOf(log.instrumentType, log.Topol, channel, quantity);
}

namespace {

constexpr int kRecorderSecondInput = 1;
constexpr int kNeutralToGround = 3;

} // namespace

int ChannelOfInput(Instrument instrument, int input)
{
    if (instrument == Instrument::Recorder6250 && input == kRecorderSecondInput)
        return kNeutralToGround;
    return input;
}

int PlaceOfChannel(Instrument instrument, int channel, std::uint8_t mask)
{
    // A record that holds the fourth voltage's own bit keeps every channel at its own place.
    if (instrument == Instrument::Recorder6250 && !((mask >> kNeutralToGround) & 1U)) {
        if (channel == kNeutralToGround)
            return kRecorderSecondInput;
        // Place 1 belongs to channel 3 here, so returning 1 would give channel 1 the neutral's
        // values.
        if (channel == kRecorderSecondInput)
            return -1;
    }
    return channel;
}

int ChannelOfPlace(Instrument instrument, int place, std::uint8_t mask)
{
    if (instrument == Instrument::Recorder6250 && place == kRecorderSecondInput &&
        !((mask >> kNeutralToGround) & 1U))
        return kNeutralToGround;
    return place;
}

int InputOfChannel(Instrument instrument, int channel, std::uint8_t mask)
{
    const int place = PlaceOfChannel(instrument, channel, mask);
    // The range test comes before the shift because shifting by a negative count is undefined.
    return place >= 0 && place < 8 && ((mask >> place) & 1U) ? place : -1;
}

std::uint8_t ChannelsOfRecord(Instrument instrument, std::uint8_t mask)
{
    std::uint8_t channels = 0;
    // For Recorder6250, mask 0x03 gives 0x09: channel 0 stays at place 0, channel 3 is found at
    // place 1, and channel 1 has no place.
    for (int c = 0; c < 8; ++c)
        if (InputOfChannel(instrument, c, mask) >= 0)
            channels = std::uint8_t(channels | (1U << c));
    return channels;
}

std::string_view ChannelNameText(ChannelNameLine name, char naming)
{
    const char* text = texts::englishLine(texts::phaseListName(name.list, naming), name.line);
    // Building a string_view from a null pointer is undefined, so a line without text becomes an
    // empty view.
    return text ? std::string_view(text) : std::string_view();
}

std::string ChannelLegend(const Configuration& log, int channel)
{
    const std::string_view name =
        ChannelNameText(ChannelNameOf(log, channel, ChannelQuantity::Measured), log.NomFa);
    return std::string(name) + (channel < 4 ? "(V)" : "(A)");
}
