#pragma once
// The colour table of one page's chart panel, filled from the main window's table.
#include "charts/PanelHost.h"
#include "prefs/core/ColorSlots.h"

#include <cstdint>
#include <functional>
#include <span>

namespace charts {

inline constexpr int kPanelColorCount = prefs::kPanelEntryCount;

// Fills `colores` for page `page` (0-20). Entries of the main table that were never set take
// the colour dialog's default, written back into the main table too. Entries the page does
// not use become 0, except on the Transients page, whose entries 1 and 2 keep their values.
void fillPanelColors(int page, std::span<std::int32_t, kPanelColorCount> colores,
    std::span<std::uint32_t, kColorTableSize> colorTable,
    const std::function<std::uint32_t(int)>& defaultColor);

} // namespace charts
