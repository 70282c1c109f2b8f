#pragma once

#include <cstdint>
#include <string_view>

namespace q5x {

// Quantity names of the log-store items 266 to 770 (505 of them, some empty); they serve as
// parts of CSV file names. Empty for an id outside that range.
std::string_view QuantityName(std::uint16_t id);
inline constexpr std::size_t kQuantityNameCount = 505;

// Wiring names by the code of the wiring item (0 to 14); empty for unused codes.
std::string_view WiringName(unsigned code);
inline constexpr unsigned kWiringCodeCount = 15;

} // namespace q5x
