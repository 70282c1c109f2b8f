#pragma once

#include "q5xlib/DrexoQ5x.h"

#include <array>
#include <string_view>

namespace q5x {

// The analyser's measuring modes by index, as "IM" names them.
inline constexpr std::array<std::string_view, 16> ModeTable { "NONE", "MONITOR", "SCOPE", "VAH",
    "DIPSSWELLS", "HARMONICS", "POWER_USAGE", "FLICKER", "FLICKER PF5", "UNBALANCE", "TRANSIENTS",
    "INRUSH", "PHASOR", "CAL", "MAINSSIGNALING", "LOGGER" };

// Index of a mode name compared in full; 0 ("NONE") when it is not in the table.
int ModeIndex(std::string_view name);

// 0 for a first-generation Q55, Q57 or Q58 identity, 16 for a second-generation one ("-II"
// after the model), 5 for anything else.
Q5xErrorCode ClassifyIdentity(std::string_view identity);

// Whether the mode reply allows a log-store download at the given data revision.
bool ModeAllowsLogStore(std::string_view mode, int revision);

} // namespace q5x
