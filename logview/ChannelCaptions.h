#pragma once
// The captions of the main window's eleven channel boxes for a page of a log window: the
// channel's name followed at once by the unit the page shows for it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct Configuration;

// In the order Canal1-Canal8, Canal12, Canal23, Canal31. An empty caption: the box carries no
// channel of the log on the page and is not shown.
using ChannelCaptionArray = std::array<std::string, 11>;

// Whether the Harmonics page shows the first three voltages on the phase-to-phase boxes
// (Canal12-Canal31) rather than on the first three: the logger's and the Q56's
// phase-to-phase wirings.
bool HarmonicsOnPhaseToPhaseBoxes(const Configuration& log);

// Where a page puts the log's voltages.
enum class VoltageBoxes : std::uint8_t {
    // Phase-to-neutral voltages on the first four boxes, phase-to-phase ones on their own three.
    Split,
    // Every voltage on the first four boxes, named as the log names them (model/ChannelNames.h):
    // where those names are the phase-to-phase ones, the phase-to-phase boxes would repeat them
    // and are left out.
    First,
    // As Split, for a log naming its voltages phase to phase that holds no phase-to-neutral
    // ones: the first three boxes would name channels it does not have and are left out.
    LinesOnly,
};

// The Voltage and Current page splits its RMS values (`rmsValues`: its 200 ms choice, or none
// chosen yet) where the log names its phase-to-neutral ones so (model/ChannelNames.h, with
// `lineVoltageRecords`), the Harmonics page by the rule above, and so does the bar without a
// page (-1); every other page and choice puts them first. The two pages show the lines alone
// on a log naming its voltages phase to phase without `phaseToNeutralRecords` (RMS
// phase-to-neutral voltage records).
VoltageBoxes VoltageBoxesOf(const Configuration& log, int page, bool rmsValues = true,
    bool lineVoltageRecords = true, bool phaseToNeutralRecords = true);

// For a log on page `page` (-1: none): the boxes name their channels as the page's charts do;
// `total` names the fourth channel on the pages of power-like quantities (Power, Power
// Unbalance, Energy, Energy Losses, Power Harmonics).
ChannelCaptionArray ChannelBoxCaptions(
    const Configuration& log, int page, std::string_view total, VoltageBoxes boxes);
ChannelCaptionArray ChannelBoxCaptions(const Configuration& log, int page, std::string_view total);
