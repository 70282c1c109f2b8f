#pragma once
// One fill of the grid: the rows on screen from the scroll position on, with a blank row
// between records of different time stamps.
#include "sheet/core/KindFilter.h"
#include "sheet/core/RowPrefix.h"
#include "sheet/core/RowWriters.h"
#include "sheet/core/SheetScroll.h"

#include <vector>

namespace qz {
class vector;
}

namespace sheet {

// The state of one window's grid that outlives a fill: filter, row positions and scroll bar.
class GridState {
public:
    // The filter map belongs to the log window.
    GridState(FilterMap& map, Instrument instrument, int powerMode)
        : filter_(map, instrument, powerMode)
    {
    }

    const KindFilter& filter() const { return filter_; }
    SheetScroll& scroll() { return scroll_; }
    const SheetScroll& scroll() const { return scroll_; }
    const RowPrefix& prefix() const { return prefix_; }

    // After the filter map changed (or a new log): the row positions are rebuilt at the next
    // fill.
    void filterChanged() { prefixValid_ = false; }

    // Fills `rows` (resized to visibleRows + 2, all cleared) from the scroll position.
    void fill(const qz::vector& records, const SheetLog& log, int visibleRows,
        std::vector<SheetRow>& rows);

    // The scroll position whose first row is that record (or the next shown one).
    std::int64_t positionOfRecord(const qz::vector& records, std::uint32_t index);

private:
    void ensurePrefix(const qz::vector& records);

    KindFilter filter_;
    ShownTable shown_ {};
    RowPrefix prefix_;
    SheetScroll scroll_;
    bool prefixValid_ = false;
};

} // namespace sheet
