#include "charts/PanelPages.h"

#include <array>

namespace charts {

namespace {

constexpr std::array<int, kPageCount> kPanelOfPage = { -1, -1, 0, -1, -1, 4, 9, 7, 1, 12, 5, 13, 2,
    -1, 6, 3, 10, 8, -1, 11, 14 };

} // namespace

int panelOfPage(int page)
{
    return page >= 0 && page < kPageCount ? kPanelOfPage[static_cast<std::size_t>(page)] : -1;
}

int chartsOfPage(int page)
{
    switch (page) {
    case 6:
    case 16:
    case 17:
    case 20:
        return 1;
    case 19:
        return 4;
    default:
        return panelOfPage(page) < 0 ? 0 : kChartsPerPanel;
    }
}

} // namespace charts
