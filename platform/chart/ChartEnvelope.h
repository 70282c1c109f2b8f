#pragma once
// Minimum and maximum of a column of values at 16x steps (16, 256, 4096 ... values a block),
// so the extremes of any index range cost a few dozen reads whatever its length. NaN values
// are no extremes; a range holding one says so, for it breaks the line. Built over float or
// double values (for float and double chart columns).
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

namespace platform {

struct ChartSpan {
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    bool gap = false; // a NaN inside

    bool empty() const { return min > max; }
    // Inline: a redraw adds a value per point of every pixel column.
    void add(double v)
    {
        if (v != v) {
            gap = true;
            return;
        }
        min = v < min ? v : min;
        max = v > max ? v : max;
    }
    void add(const ChartSpan& other)
    {
        min = other.min < min ? other.min : min;
        max = other.max > max ? other.max : max;
        gap = gap || other.gap;
    }
};

class ChartEnvelope {
public:
    static constexpr std::size_t kStep = 16;

    template<class T> void build(std::span<const T> values);
    void build(std::span<const double> values) { build<double>(values); }
    void build(std::span<const float> values) { build<float>(values); }
    void clear();
    bool built() const { return built_; }
    // Over values[first, last) of the column it was built from.
    template<class T>
    ChartSpan over(std::span<const T> values, std::size_t first, std::size_t last) const;
    ChartSpan over(std::span<const double> values, std::size_t first, std::size_t last) const
    {
        return over<double>(values, first, last);
    }
    // Over every value, from the top level.
    const ChartSpan& whole() const { return whole_; }
    // The same over finite values only.
    const ChartSpan& finite() const { return finite_; }
    std::size_t bytes() const;

private:
    struct Level {
        std::vector<double> min;
        std::vector<double> max;
        std::vector<bool> gap;
    };
    template<class Extremes> static Level levelOf(std::size_t count, Extremes extremesOf);
    template<class T>
    void accumulate(std::span<const T> values, std::size_t level, std::size_t first,
        std::size_t last, ChartSpan& into) const;

    std::vector<Level> levels_; // levels_[k] has blocks of 16^(k+1) values
    ChartSpan whole_;
    ChartSpan finite_;
    bool built_ = false;
};

} // namespace platform
