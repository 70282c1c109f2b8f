/*
 * Looks up a page's panel and chart count in the page table after a range check.
 */
#include "charts/PanelPages.h"

#include "logview/PageTable.h"

namespace charts {

int panelOfPage(int page)
{
    return page >= 0 && page < kPageCount ? Pages[static_cast<std::size_t>(page)].panel : -1;
}

int chartsOfPage(int page)
{
    return page >= 0 && page < kPageCount ? Pages[static_cast<std::size_t>(page)].charts : 0;
}

} // namespace charts
