#pragma once
// The captions of the main window's eleven channel boxes for a page of a log window: the
// channel's name followed at once by the unit the page shows for it.
#include <array>
#include <string>
#include <string_view>

// In the order Canal1-Canal8, Canal12, Canal23, Canal31.
using ChannelCaptionArray = std::array<std::string, 11>;

// For the naming byte `naming` ('E': L1N ..., else AN ...) on page `page`; `total` names the
// fourth channel on the Power and Energy pages.
ChannelCaptionArray ChannelBoxCaptions(char naming, int page, std::string_view total);
