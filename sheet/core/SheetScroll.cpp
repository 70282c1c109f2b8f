/*
 * Turns row counts into a scroll range and each scroll step into a position held within it.
 */
#include "sheet/core/SheetScroll.h"

#include <algorithm>

namespace sheet {

void SheetScroll::setRange(std::int64_t rowTotal, std::int64_t visibleRows)
{
    // With 30 rows and 40 visible, 50 is not below 40: the bar is enabled with page 40 and maximum
    // 50. The position is not touched here.
    if (rowTotal + 20 < visibleRows) {
        enabled = false;
        return;
    }
    enabled = true;
    page = visibleRows;
    maximum = rowTotal + 20;
}

std::int64_t SheetScroll::clamp(std::int64_t wanted) const
{
    // Page 40 and maximum 50 allow positions 0 to 11; the inner max keeps the upper bound from
    // falling below 0.
    return std::clamp<std::int64_t>(wanted, 0, std::max<std::int64_t>(0, maximum - page + 1));
}

std::int64_t ScrollTarget(const SheetScroll& bar, ScrollStep step, std::int64_t trackPosition)
{
    switch (step) {
    case ScrollStep::LineUp:
        return bar.clamp(bar.position - 1);
    case ScrollStep::LineDown:
        return bar.clamp(bar.position + 1);
    case ScrollStep::PageUp:
        return bar.clamp(bar.position - bar.page);
    case ScrollStep::PageDown:
        return bar.clamp(bar.position + bar.page);
    case ScrollStep::Top:
        return 0;
    case ScrollStep::Bottom:
        return bar.clamp(bar.maximum);
    case ScrollStep::Track:
        return bar.clamp(trackPosition);
    }
    return bar.position;
}

} // namespace sheet
