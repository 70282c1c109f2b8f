#pragma once
// Grid rows of the shown records before each record, so that a scroll position (rows of shown
// records above the first one on screen) finds its record by binary search wherever it is.
// Rebuilt whenever the filter changes; 4 bytes a record.
#include "sheet/core/KindFilter.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qz {
class vector;
}

namespace sheet {

class RowPrefix {
public:
    // shown[kind] says which rows of a record of that kind are shown.
    void rebuild(const qz::vector& records, const ShownTable& shown);

    std::uint32_t recordCount() const
    {
        return prefix_.empty() ? 0 : std::uint32_t(prefix_.size() - 1);
    }
    // Rows of shown records before record i (i up to the record count).
    std::uint32_t rowsBefore(std::uint32_t i) const { return prefix_[i]; }

    // The first shown record whose rows before it reach `position`; none past the last.
    std::optional<std::uint32_t> firstShownAt(std::int64_t position) const;
    // The first shown record at or after i.
    std::optional<std::uint32_t> nextShownFrom(std::uint32_t i) const;

private:
    std::vector<std::uint32_t> prefix_;
};

} // namespace sheet
