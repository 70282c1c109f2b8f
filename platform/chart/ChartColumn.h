#pragma once
// A column of chart values: built once, then shared read-only by every series that draws it
// (the three series of a maximum, average and minimum share one time column). It keeps alive
// whatever vector it was made from, so handing one over never copies the values. Values may
// be float: records keep theirs so, and a float column holds them exactly in half the memory.
#include "platform/core/LargeBlockAllocator.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <memory>
#include <span>
#include <vector>

namespace platform {

template<class T>
concept ChartValue = std::same_as<T, double> || std::same_as<T, float>;

class ChartColumn {
public:
    ChartColumn() = default;
    template<ChartValue T, class Allocator> explicit ChartColumn(std::vector<T, Allocator> values)
    {
        auto owner = std::make_shared<const Owning<T, Allocator>>(std::move(values));
        data_ = owner->values.data();
        size_ = owner->values.size();
        float_ = std::same_as<T, float>;
        owner_ = std::move(owner);
    }

    explicit operator bool() const { return owner_ != nullptr; }
    std::size_t size() const { return size_; }
    bool holdsFloat() const { return float_; }
    // Where the values start; columns made from one vector share it.
    const void* data() const { return data_; }
    double operator[](std::size_t i) const
    {
        return float_ ? double(static_cast<const float*>(data_)[i])
                      : static_cast<const double*>(data_)[i];
    }
    // The values as their own type: empty when the column holds the other one.
    template<ChartValue T> std::span<const T> values() const
    {
        if (float_ != std::same_as<T, float>)
            return {};
        return std::span<const T>(static_cast<const T*>(data_), size_);
    }
    std::span<const double> doubles() const { return values<double>(); }
    // Calls f with the first `count` values as a span of their own type, so loops over them
    // are made once for each type instead of asking at every value.
    template<class F> decltype(auto) visit(std::size_t count, F&& f) const
    {
        if (float_)
            return f(values<float>().first(count));
        return f(values<double>().first(count));
    }
    template<class F> decltype(auto) visit(F&& f) const { return visit(size_, f); }
    std::vector<double> toDoubles(std::size_t count) const
    {
        return visit(count, [](auto v) { return std::vector<double>(v.begin(), v.end()); });
    }

    // Whether the values ascend and hold no NaN; read once for all that share the column.
    bool ascendsWithoutNaN() const
    {
        if (!owner_)
            return true;
        if (owner_->ascends < 0) {
            const bool ordered = visit([](auto v) {
                for (std::size_t i = 0; i < v.size(); ++i)
                    if (std::isnan(v[i]) || (i > 0 && v[i - 1] > v[i]))
                        return false;
                return true;
            });
            owner_->ascends = ordered ? 1 : 0;
        }
        return owner_->ascends == 1;
    }

private:
    struct Block {
        virtual ~Block() = default;
        mutable signed char ascends = -1; // not read yet
    };
    template<class T, class Allocator> struct Owning final : Block {
        explicit Owning(std::vector<T, Allocator> v) : values(std::move(v)) { }
        const std::vector<T, Allocator> values;
    };

    std::shared_ptr<const Block> owner_;
    const void* data_ = nullptr;
    std::size_t size_ = 0;
    bool float_ = false;
};

template<ChartValue T, class Allocator>
ChartColumn makeChartColumn(std::vector<T, Allocator> values)
{
    return ChartColumn(std::move(values));
}

// Keys are searched as doubles: a float key column is widened once, for all that share it.
inline ChartColumn keyColumn(ChartColumn x)
{
    return x.holdsFloat() ? makeChartColumn(x.toDoubles(x.size())) : std::move(x);
}

// Puts (key, value) in key order into new columns made of the first `count` values and returns
// the new count: columns others share stay as they are.
inline std::size_t insertInKeyOrder(
    ChartColumn& x, ChartColumn& y, std::size_t count, double key, double value)
{
    std::vector<double> xs = x.toDoubles(count);
    std::vector<double> ys = y.toDoubles(count);
    const auto at = std::upper_bound(xs.begin(), xs.end(), key);
    ys.insert(ys.begin() + (at - xs.begin()), value);
    xs.insert(at, key);
    x = makeChartColumn(std::move(xs));
    y = makeChartColumn(std::move(ys));
    return count + 1;
}

} // namespace platform
