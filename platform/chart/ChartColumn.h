#pragma once
// A column of chart values: built once, then shared read-only by every series that draws it
// (the three series of a maximum, average and minimum share one time column). It keeps alive
// whatever vector it was made from, so handing one over never copies the values.
#include "platform/core/LargeBlockAllocator.h"

#include <cmath>
#include <memory>
#include <span>
#include <vector>

namespace platform {

class ChartColumn {
public:
    ChartColumn() = default;
    template<class Allocator> explicit ChartColumn(std::vector<double, Allocator> values)
    {
        auto owner = std::make_shared<const Owning<Allocator>>(std::move(values));
        values_ = std::span<const double>(owner->values.data(), owner->values.size());
        owner_ = std::move(owner);
    }

    explicit operator bool() const { return owner_ != nullptr; }
    std::size_t size() const { return values_.size(); }
    const double* data() const { return values_.data(); }
    double operator[](std::size_t i) const { return values_[i]; }
    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }

    // Whether the values ascend and hold no NaN; read once for all that share the column.
    bool ascendsWithoutNaN() const
    {
        if (!owner_)
            return true;
        if (owner_->ascends < 0) {
            bool ordered = true;
            for (std::size_t i = 0; i < values_.size() && ordered; ++i)
                ordered = !std::isnan(values_[i]) && (i == 0 || values_[i - 1] <= values_[i]);
            owner_->ascends = ordered ? 1 : 0;
        }
        return owner_->ascends == 1;
    }

private:
    struct Block {
        virtual ~Block() = default;
        mutable signed char ascends = -1; // not read yet
    };
    template<class Allocator> struct Owning final : Block {
        explicit Owning(std::vector<double, Allocator> v) : values(std::move(v)) { }
        const std::vector<double, Allocator> values;
    };

    std::shared_ptr<const Block> owner_;
    std::span<const double> values_;
};

template<class Allocator> ChartColumn makeChartColumn(std::vector<double, Allocator> values)
{
    return ChartColumn(std::move(values));
}

} // namespace platform
