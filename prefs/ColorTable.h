#pragma once
// The program-wide colour table of the chart series: default colour of every slot, and its
// storage in the settings (group "Color", one 32-bit value per slot).
#include "charts/PanelHost.h"

#include <cstdint>
#include <span>

class QSettings;

namespace prefs {

using ColorTableSpan = std::span<std::uint32_t, charts::kColorTableSize>;

// Blue-green-red values (0x00BBGGRR).
inline constexpr std::uint32_t kBlack = 0x00000000u;
inline constexpr std::uint32_t kRed = 0x000000FFu;
inline constexpr std::uint32_t kGreen = 0x00008000u;
inline constexpr std::uint32_t kOlive = 0x00008080u;
inline constexpr std::uint32_t kLime = 0x0000FF00u;
inline constexpr std::uint32_t kNavy = 0x00800000u;
inline constexpr std::uint32_t kPurple = 0x00800080u;
inline constexpr std::uint32_t kGray = 0x00808080u;
inline constexpr std::uint32_t kSilver = 0x00C0C0C0u;
inline constexpr std::uint32_t kBlue = 0x00FF0000u;
inline constexpr std::uint32_t kFuchsia = 0x00FF00FFu;

// The colour-dialog default of `slot`; charts::kColorNeverSet for a slot that has none
// (unused slots, transient channels 2-8) or is out of range.
std::uint32_t DefaultColor(int slot);

// The settings value name of `slot` ("ColorVoltage0"); empty for a slot that is never stored.
const char* ColorValueName(int slot);

// Start of the program: every slot the defaults reach takes its start colour, then every
// stored value that holds a 32-bit number replaces its slot. Anything else stored is ignored.
void LoadColorTable(ColorTableSpan table, QSettings& settings);
// End of the program: every stored slot back into the settings, unset markers included.
void SaveColorTable(
    std::span<const std::uint32_t, charts::kColorTableSize> table, QSettings& settings);

} // namespace prefs
