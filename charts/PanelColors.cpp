#include "charts/PanelColors.h"

#include "logwindow/core/PageTable.h"

#include <array>

namespace charts {

namespace {

struct ColorRun {
    int page;
    int firstPanelEntry;
    int firstTableEntry;
    int count;
    int panelStride;
};

// Waveform and Wave Event keep one colour per channel at every third entry.
constexpr std::array<ColorRun, 14> kRuns = { {
    { 2, 0, 0, 15, 1 },
    { 6, 0, 201, 1, 1 },
    { 7, 0, 15, 54, 1 },
    { 8, 0, 99, 21, 1 },
    { 8, 21, 126, 9, 1 },
    { 9, 0, 138, 30, 1 },
    { 10, 0, 84, 15, 1 },
    { 11, 0, 168, 18, 1 },
    { 12, 0, 69, 15, 1 },
    { 14, 0, 186, 12, 1 },
    { 5, 0, 198, 3, 1 },
    { 16, 0, 209, 8, 3 },
    { 17, 0, 217, 3, 1 },
    { 20, 0, 220, 8, 3 },
} };

} // namespace

void fillPanelColors(int page, std::span<std::int32_t, kPanelColorCount> colores,
    std::span<std::uint32_t, kColorTableSize> colorTable,
    const std::function<std::uint32_t(int)>& defaultColor)
{
    for (int k = 0; k < kPanelColorCount; ++k)
        if (page != LogPage::Transients || (k != 1 && k != 2))
            colores[k] = 0;
    for (const ColorRun& run : kRuns) {
        if (run.page != page)
            continue;
        for (int k = 0; k < run.count; ++k) {
            std::uint32_t& entry = colorTable[run.firstTableEntry + k];
            if (entry == kColorNeverSet && defaultColor)
                entry = defaultColor(run.firstTableEntry + k);
            colores[run.firstPanelEntry + k * run.panelStride] = static_cast<std::int32_t>(entry);
        }
    }
}

} // namespace charts
