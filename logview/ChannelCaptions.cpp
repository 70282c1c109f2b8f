/*
 * Chooses how a log page groups its voltage boxes and builds the box captions, each a channel name
 * followed by a unit. VoltageBoxesOf picks the grouping from the page, the log and the kind of
 * records; ChannelBoxCaptions then fills slots 0 to 3 with voltages or power-like quantities, 4 to
 * 7 with the current channels and 8 to 10 with the delta voltages. The grouping decides which of
 * these slots are left unfilled.
 */
#include "logview/ChannelCaptions.h"

#include "logview/PageTable.h"
#include "model/ChannelNames.h"
#include "model/ChannelSets.h"
#include "model/Configuration.h"

bool HarmonicsOnPhaseToPhaseBoxes(const Configuration& log)
{
    return (log.instrumentType == Instrument::Logger6280 ||
               log.instrumentType == Instrument::AnalyserQ56) &&
        PhaseToPhaseWiring(log.Topol);
}

VoltageBoxes VoltageBoxesOf(const Configuration& log, int page, bool rmsValues,
    bool lineVoltageRecords, bool phaseToNeutralRecords)
{
    if (page < 0)
        return VoltageBoxes::Split;
    const bool split = (page == LogPage::VoltsAmps && rmsValues &&
                           NamesRmsPhaseToNeutral(log, lineVoltageRecords)) ||
        (page == LogPage::NuevosArmonicos && HarmonicsOnPhaseToPhaseBoxes(log));
    if (!split)
        return VoltageBoxes::First;
    // Phase-to-neutral records keep the full split even on a log that names its voltages phase to
    // phase.
    return NamesVoltagesPhaseToPhase(log) && !phaseToNeutralRecords ? VoltageBoxes::LinesOnly
                                                                    : VoltageBoxes::Split;
}

ChannelCaptionArray ChannelBoxCaptions(
    const Configuration& log, int page, std::string_view total, VoltageBoxes boxes)
{
    // Pages of power-like quantities: their fourth chart is the system total.
    const bool systemPage = page == LogPage::Power || page == LogPage::PowerHarm ||
        page == LogPage::Energy || page == LogPage::PowerUnbalance || page == LogPage::EnergyLosses;
    std::string_view voltUnit = "(V)";
    std::string_view ampUnit = "(A)";
    // Power, PowerHarm and Energy are system pages too, so they must be tested before the general
    // case; PowerUnbalance and EnergyLosses fall through to the empty unit.
    if (page == LogPage::Power || page == LogPage::PowerHarm)
        voltUnit = "(W)";
    else if (page == LogPage::Energy)
        voltUnit = "(Wh)";
    else if (systemPage || page == LogPage::Flicker)
        voltUnit = ""; // quantities of several units
    if (systemPage || page == LogPage::Flicker)
        ampUnit = "";
    const ChannelQuantity quantity =
        systemPage ? ChannelQuantity::Power : ChannelQuantity::Measured;
    const bool split = boxes != VoltageBoxes::First;
    const auto text = [&](ChannelNameLine name) {
        return std::string(name.isTotal() ? total : ChannelNameText(name, log.NomFa));
    };
    ChannelCaptionArray captions;
    // LinesOnly starts at 3: slots 0 to 2 stay unfilled and the fourth box keeps its caption.
    for (int i = boxes == VoltageBoxes::LinesOnly ? 3 : 0; i < 4; ++i)
        captions[std::size_t(i)] =
            text(split ? PhaseToNeutralNameOf(i, quantity) : ChannelNameOf(log, i, quantity)) +
            std::string(voltUnit);
    for (int i = 4; i < 8; ++i)
        captions[std::size_t(i)] =
            text(ChannelNameOf(log, i, ChannelQuantity::Measured)) + std::string(ampUnit);
    // With First, a log that names its voltages phase to phase leaves slots 8 to 10 unfilled.
    if (split || !NamesVoltagesPhaseToPhase(log))
        for (int i = 0; i < 3; ++i)
            captions[std::size_t(8 + i)] =
                text({ texts::PhaseList::DeltaVoltages, i }) + std::string(voltUnit);
    return captions;
}

ChannelCaptionArray ChannelBoxCaptions(const Configuration& log, int page, std::string_view total)
{
    return ChannelBoxCaptions(log, page, total, VoltageBoxesOf(log, page));
}
