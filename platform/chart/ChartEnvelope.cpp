/*
 * Condenses a column of values into levels of blocks, each holding the minimum, maximum and NaN
 * flag of up to 16 entries below it, until one block covers the column. build reads the values for
 * the first level and makes each further level from the one before. over answers an index range
 * from whole blocks where they fit and from finer levels or the values at its ends. The values are
 * not kept, so over must be given the column that build read.
 */
#include "platform/chart/ChartEnvelope.h"

#include <algorithm>
#include <cmath>

namespace platform {

void ChartEnvelope::clear()
{
    levels_.clear();
    whole_ = ChartSpan();
    finite_ = ChartSpan();
    built_ = false;
}

template<class Extremes>
ChartEnvelope::Level ChartEnvelope::levelOf(std::size_t count, Extremes extremesOf)
{
    Level level;
    // Rounded up so that a part block counts: 40 values make 3 blocks, the last holding 8.
    const std::size_t blocks = (count + kStep - 1) / kStep;
    level.min.resize(blocks);
    level.max.resize(blocks);
    level.gap.resize(blocks);
    for (std::size_t b = 0; b < blocks; ++b) {
        ChartSpan s;
        for (std::size_t i = b * kStep; i < std::min(count, (b + 1) * kStep); ++i)
            s.add(extremesOf(i));
        level.min[b] = s.min;
        level.max[b] = s.max;
        level.gap[b] = s.gap;
    }
    return level;
}

template<class T> void ChartEnvelope::build(std::span<const T> values)
{
    clear();
    built_ = true;
    if (values.empty())
        return;
    // The first level in one pass over the values; comparisons with NaN are false, so NaN
    // never becomes an extreme and needs no branch.
    Level first;
    const std::size_t n = values.size();
    const std::size_t blocks = (n + kStep - 1) / kStep;
    first.min.resize(blocks);
    first.max.resize(blocks);
    first.gap.resize(blocks);
    for (std::size_t b = 0; b < blocks; ++b) {
        // A block of nothing but NaN keeps these starting values, which ChartSpan takes as empty
        // and which change no extreme when added.
        T low = std::numeric_limits<T>::infinity();
        T high = -low;
        bool gap = false;
        const std::size_t end = std::min(n, (b + 1) * kStep);
        for (std::size_t i = b * kStep; i < end; ++i) {
            const T v = values[i];
            gap |= v != v;
            low = v < low ? v : low;
            high = v > high ? v : high;
        }
        first.min[b] = low;
        first.max[b] = high;
        first.gap[b] = gap;
        // Any infinity would show up as an extreme, so two finite extremes vouch for the whole
        // block; otherwise its values are read again one by one.
        if (std::isfinite(low) && std::isfinite(high)) {
            finite_.add(ChartSpan { double(low), double(high), false });
        } else {
            for (std::size_t i = b * kStep; i < end; ++i)
                if (std::isfinite(values[i]))
                    finite_.add(values[i]);
        }
    }
    levels_.push_back(std::move(first));
    // 5000 values give levels of 313, 20, 2 and 1 blocks.
    while (levels_.back().min.size() > 1) {
        const Level& below = levels_.back();
        levels_.push_back(levelOf(below.min.size(), [&below](std::size_t i) {
            return ChartSpan { below.min[i], below.max[i], below.gap[i] };
        }));
    }
    const Level& top = levels_.back();
    whole_ = ChartSpan { top.min[0], top.max[0], top.gap[0] };
}

template<class T>
void ChartEnvelope::accumulate(std::span<const T> values, std::size_t level, std::size_t first,
    std::size_t last, ChartSpan& into) const
{
    if (first >= last)
        return;
    if (level == 0) {
        for (std::size_t i = first; i < last; ++i)
            into.add(values[i]);
        return;
    }
    std::size_t block = 1;
    for (std::size_t k = 0; k < level; ++k)
        block *= kStep;
    // Only blocks wholly inside the range count. At level 2, values 10 to 600 hold just block 1
    // (256 to 511); 10 to 255 and 512 to 599 go to the level below.
    const std::size_t from = (first + block - 1) / block;
    const std::size_t to = last / block;
    if (from >= to) {
        accumulate(values, level - 1, first, last, into);
        return;
    }
    accumulate(values, level - 1, first, from * block, into);
    const Level& l = levels_[level - 1];
    for (std::size_t b = from; b < to; ++b)
        into.add(ChartSpan { l.min[b], l.max[b], l.gap[b] });
    accumulate(values, level - 1, to * block, last, into);
}

template<class T>
ChartSpan ChartEnvelope::over(std::span<const T> values, std::size_t first, std::size_t last) const
{
    ChartSpan s;
    last = std::min(last, values.size());
    if (first >= last)
        return s;
    // Before build whole_ is still empty, so an unbuilt envelope reads the values instead.
    if (first == 0 && last == values.size() && built_)
        return whole_;
    // A few values, as a pixel column of a day holds, are read faster than the levels.
    accumulate(values, built_ && last - first > 2 * kStep ? levels_.size() : 0, first, last, s);
    return s;
}

// The template bodies stand in this file, so other files can link only to these two value types.
template void ChartEnvelope::build(std::span<const double>);
template void ChartEnvelope::build(std::span<const float>);
template ChartSpan ChartEnvelope::over(std::span<const double>, std::size_t, std::size_t) const;
template ChartSpan ChartEnvelope::over(std::span<const float>, std::size_t, std::size_t) const;

std::size_t ChartEnvelope::bytes() const
{
    std::size_t total = 0;
    // The flags are counted as packed bits, eight to a byte.
    for (const Level& l : levels_)
        total += l.min.size() * 2 * sizeof(double) + l.gap.size() / 8;
    return total;
}

} // namespace platform
