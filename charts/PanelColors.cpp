#include "charts/PanelColors.h"

#include "logview/PageTable.h"
#include "prefs/core/ColorSlots.h"

namespace charts {

void fillPanelColors(int page, std::span<std::int32_t, kPanelColorCount> colores,
    std::span<std::uint32_t, kColorTableSize> colorTable,
    const std::function<std::uint32_t(int)>& defaultColor)
{
    // The Transients page leaves its entries 1 and 2 as they are.
    for (int k = 0; k < kPanelColorCount; ++k)
        if (page != LogPage::Transients || (k != 1 && k != 2))
            colores[k] = 0;
    prefs::copyPageColors(page, colores, colorTable, defaultColor);
}

} // namespace charts
