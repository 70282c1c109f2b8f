/*
 * Holds a counted array in storage of its own: copies duplicate the elements, moves hand the
 * storage over and leave the source empty. There is no separate capacity, and indexing does not
 * check the count.
 */
#pragma once
// Heap array owned by a record (wave events, the wzdx header texts, screen bitmaps).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

template<class T> class unbounded_array {
public:
    using value_type = T;

    unbounded_array() = default;
    unbounded_array(const unbounded_array& other) { assign(other); }
    unbounded_array(unbounded_array&& other) noexcept
        : count_(std::exchange(other.count_, 0)), items_(std::move(other.items_))
    {
    }
    unbounded_array& operator=(const unbounded_array& other)
    {
        // Without this check assign would replace the source's own storage before copying from it,
        // and the old values would be lost.
        if (this != &other)
            assign(other);
        return *this;
    }
    unbounded_array& operator=(unbounded_array&& other) noexcept
    {
        count_ = std::exchange(other.count_, 0);
        items_ = std::move(other.items_);
        return *this;
    }
    ~unbounded_array() = default;

    std::uint32_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // Growing replaces the storage and does not carry the old elements over; shrinking keeps
    // it. New elements are value-initialised.
    void resize(std::uint32_t n)
    {
        // Compared with the count, not with what was allocated: going from 10 to 4 and then to 6
        // allocates again and drops the four.
        if (n > count_) {
            items_ = std::make_unique<T[]>(n);
        }
        count_ = n;
    }

    T& operator[](std::size_t i) { return items_[i]; }
    const T& operator[](std::size_t i) const { return items_[i]; }

    T* data() { return items_.get(); }
    const T* data() const { return items_.get(); }
    T* begin() { return items_.get(); }
    T* end() { return items_.get() + count_; }
    const T* begin() const { return items_.get(); }
    const T* end() const { return items_.get() + count_; }

private:
    void assign(const unbounded_array& other)
    {
        // An empty source leaves a null pointer, and copy_n with a count of 0 then touches
        // nothing.
        items_ = other.count_ ? std::make_unique<T[]>(other.count_) : nullptr;
        std::copy_n(other.items_.get(), other.count_, items_.get());
        count_ = other.count_;
    }

    std::uint32_t count_ = 0;
    std::unique_ptr<T[]> items_;
};
