#include "sheet/core/RowPrefix.h"

#include "model/RecordList.h"

#include <algorithm>
#include <bit>

namespace sheet {

void RowPrefix::rebuild(const qz::vector& records, const ShownTable& shown)
{
    const std::uint32_t n = records.Count();
    prefix_.resize(std::size_t(n) + 1);
    std::uint32_t rows = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        prefix_[i] = rows;
        rows += static_cast<std::uint32_t>(std::popcount(shown[records.Item(i).kindTag]));
    }
    prefix_[n] = rows;
}

std::optional<std::uint32_t> RowPrefix::nextShownFrom(std::uint32_t i) const
{
    if (i >= recordCount())
        return std::nullopt;
    // A shown record is one after which the prefix grows: the first entry above prefix[i],
    // less one, is the first shown record from i on.
    const auto above = std::upper_bound(prefix_.begin() + i + 1, prefix_.end(), prefix_[i]);
    if (above == prefix_.end())
        return std::nullopt;
    return static_cast<std::uint32_t>(above - prefix_.begin() - 1);
}

std::optional<std::uint32_t> RowPrefix::firstShownAt(std::int64_t position) const
{
    if (prefix_.empty())
        return std::nullopt;
    if (position < 0)
        position = 0;
    if (position > std::int64_t(prefix_.back()))
        return std::nullopt;
    const auto at =
        std::lower_bound(prefix_.begin(), prefix_.end() - 1, static_cast<std::uint32_t>(position));
    return nextShownFrom(static_cast<std::uint32_t>(at - prefix_.begin()));
}

} // namespace sheet
