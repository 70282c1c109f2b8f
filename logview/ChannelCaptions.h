#pragma once
// The captions of the main window's eleven channel boxes for a page of a log window: the
// channel's name followed at once by the unit the page shows for it.
#include <array>
#include <string>
#include <string_view>

struct Configuration;

// In the order Canal1-Canal8, Canal12, Canal23, Canal31.
using ChannelCaptionArray = std::array<std::string, 11>;

// Whether the Harmonics page shows the first three voltages on the phase-to-phase boxes
// (Canal12-Canal31) rather than on the first three: the logger's and the Q56's
// phase-to-phase wirings.
bool HarmonicsOnPhaseToPhaseBoxes(const Configuration& log);

// For a log on page `page` (-1: none): the first four boxes name their channels as the page's
// charts do (model/ChannelNames.h), phase to neutral where the page shows phase-to-phase
// channels on the last three boxes (the Voltage and Current page, the Harmonics page by the
// rule above) and without a page; `total` names the fourth channel on the pages of power-like
// quantities (Power, Power Unbalance, Energy, Energy Losses, Power Harmonics).
ChannelCaptionArray ChannelBoxCaptions(const Configuration& log, int page, std::string_view total);
