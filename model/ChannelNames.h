#pragma once
// Channel names for charts and legends, by channel number (0-3 voltages, 4-7 currents).
#include <array>
#include <string_view>

using ChannelNameTable = std::array<std::string_view, 8>;

// The L1/L2/L3 table for the naming byte 'E', the A/B/C table for any other byte.
const ChannelNameTable& GetChannelNames(char naming);
