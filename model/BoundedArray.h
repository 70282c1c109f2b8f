#pragma once
// Fixed-capacity array stored inside a record, so that a record needs no further allocation.
#include <algorithm>
#include <cstddef>
#include <cstdint>

template<class T, std::size_t N> class bounded_array {
public:
    using value_type = T;

    // The count starts at the capacity; owners that hold fewer elements set it. Elements
    // start value-initialised so that nothing written to a file depends on stale memory.
    bounded_array() = default;

    // Copies as many elements as the source counts (never more than fit) and takes its count;
    // elements beyond that count keep what they held.
    bounded_array(const bounded_array& other) { assign(other); }
    bounded_array& operator=(const bounded_array& other)
    {
        if (this != &other)
            assign(other);
        return *this;
    }

    std::uint32_t size() const { return count_; }
    static constexpr std::uint32_t capacity() { return static_cast<std::uint32_t>(N); }

    // Leaves the storage alone; callers keep n within the capacity.
    void resize(std::uint32_t n) { count_ = n; }

    // The checked form for readers of files and instruments: a count above the capacity is
    // refused and the array is left unchanged.
    [[nodiscard]] bool tryResize(std::uint32_t n)
    {
        if (n > N)
            return false;
        count_ = n;
        return true;
    }

    T& operator[](std::size_t i) { return items_[i]; }
    const T& operator[](std::size_t i) const { return items_[i]; }

    T* data() { return items_; }
    const T* data() const { return items_; }

    // Iterates over the counted elements that lie within the capacity.
    T* begin() { return items_; }
    T* end() { return items_ + usedCount(); }
    const T* begin() const { return items_; }
    const T* end() const { return items_ + usedCount(); }

private:
    std::size_t usedCount() const { return std::min<std::size_t>(count_, N); }

    void assign(const bounded_array& other)
    {
        count_ = other.count_;
        std::copy_n(other.items_, other.usedCount(), items_);
    }

    std::uint32_t count_ = static_cast<std::uint32_t>(N);
    T items_[N] {};
};
