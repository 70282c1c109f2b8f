#pragma once
// A column of chart values: built once, then shared read-only by every series that draws it
// (the three series of a maximum, average and minimum share one time column). It keeps alive
// whatever vector it was made from, so handing one over never copies the values.
#include "platform/core/LargeBlockAllocator.h"

#include <memory>
#include <span>
#include <vector>

namespace platform {

class ChartColumn {
public:
    ChartColumn() = default;
    template<class Allocator> explicit ChartColumn(std::vector<double, Allocator> values)
    {
        auto owner = std::make_shared<const std::vector<double, Allocator>>(std::move(values));
        values_ = std::span<const double>(owner->data(), owner->size());
        owner_ = std::move(owner);
    }

    explicit operator bool() const { return owner_ != nullptr; }
    std::size_t size() const { return values_.size(); }
    const double* data() const { return values_.data(); }
    double operator[](std::size_t i) const { return values_[i]; }
    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }

private:
    std::shared_ptr<const void> owner_;
    std::span<const double> values_;
};

template<class Allocator> ChartColumn makeChartColumn(std::vector<double, Allocator> values)
{
    return ChartColumn(std::move(values));
}

} // namespace platform
