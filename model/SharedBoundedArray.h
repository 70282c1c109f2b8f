#pragma once
// A bounded array whose elements live on the heap, no more of them than its count, and are
// shared by its copies until one of them is written: a record and the cache's copies of it
// hold one set of samples. Counts, capacity and reading as a bounded_array: the count starts
// at the capacity, and elements never written read as value-initialised.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

template<class T, std::size_t N> class shared_bounded_array {
public:
    using value_type = T;

    std::uint32_t size() const { return count_; }
    static constexpr std::uint32_t capacity() { return static_cast<std::uint32_t>(N); }

    // Elements beyond a smaller count are kept for a larger one.
    void resize(std::uint32_t n)
    {
        count_ = n;
        if (items_ && stored_ < usedCount())
            reserve(usedCount());
    }
    // The checked form for readers of files and instruments: a count above the capacity is
    // refused and the array is left unchanged.
    [[nodiscard]] bool tryResize(std::uint32_t n)
    {
        if (n > N)
            return false;
        resize(n);
        return true;
    }

    // Storage whose bytes are all zero goes: the array reads the same without it. For
    // readers that fill every element they are given (a file's zeros).
    void releaseZeros()
    {
        static_assert(std::is_arithmetic_v<T>);
        const auto* bytes = reinterpret_cast<const unsigned char*>(items_.get());
        if (items_ &&
            std::all_of(bytes, bytes + std::size_t { stored_ } * sizeof(T),
                [](unsigned char byte) { return byte == 0; })) {
            items_.reset();
            stored_ = 0;
        }
    }

    const T& operator[](std::size_t i) const { return i < stored_ ? items_[i] : zeros()[i]; }
    T& operator[](std::size_t i) { return writable(std::max(i + 1, usedCount()))[i]; }

    const T* data() const { return items_ ? items_.get() : zeros(); }
    T* data() { return writable(usedCount()); }

    // Over the counted elements that lie within the capacity.
    const T* begin() const { return data(); }
    const T* end() const { return data() + usedCount(); }
    T* begin() { return data(); }
    T* end() { return data() + usedCount(); }

private:
    std::size_t usedCount() const { return std::min<std::size_t>(count_, N); }

    static const T* zeros()
    {
        static const T none[N] {};
        return none;
    }

    // Storage of its own for at least `n` elements.
    T* writable(std::size_t n)
    {
        if (!items_ || items_.use_count() > 1 || stored_ < n)
            reserve(std::max<std::size_t>(n, stored_));
        return items_.get();
    }

    void reserve(std::size_t n)
    {
        std::shared_ptr<T[]> items = std::make_shared<T[]>(n);
        std::copy_n(items_.get(), std::min<std::size_t>(stored_, n), items.get());
        items_ = std::move(items);
        stored_ = static_cast<std::uint32_t>(n);
    }

    std::shared_ptr<T[]> items_; // null while no element was written
    std::uint32_t stored_ = 0;
    std::uint32_t count_ = static_cast<std::uint32_t>(N);
};
