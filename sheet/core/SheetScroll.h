#pragma once
// The grid's own scroll bar: its range from the rows the shown records need, and where each
// scroll step leads.
#include <cstdint>

namespace sheet {

struct SheetScroll {
    bool enabled = false;
    std::int64_t page = 0;
    std::int64_t maximum = 100;
    std::int64_t position = 0;

    // Rows the shown records need and rows on screen; 20 rows let the last page pass the end.
    // When all fits the bar is disabled and keeps its range and position.
    void setRange(std::int64_t rowTotal, std::int64_t visibleRows);

    // The position where the bar's scrolling stops: 0 .. maximum - page + 1.
    std::int64_t clamp(std::int64_t wanted) const;

    // The position the fill starts from: a disabled bar shows everything.
    std::int64_t fillPosition() const { return enabled ? position : 0; }
};

enum class ScrollStep { LineUp, LineDown, PageUp, PageDown, Top, Bottom, Track };

// The clamped target of a step; Track takes `trackPosition`.
std::int64_t ScrollTarget(const SheetScroll& bar, ScrollStep step, std::int64_t trackPosition = 0);

} // namespace sheet
