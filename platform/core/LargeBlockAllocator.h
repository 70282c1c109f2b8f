#pragma once
// Arrays of a megabyte and more (columns of a million values) taken straight from the kernel,
// on huge-page boundaries, so the kernel may back them with huge pages where it does so by
// itself. They are not asked for: under the usual setting an asked-for huge page is compacted
// for at the first touch, which held the window for over a second on a busy machine. Smaller
// arrays come from the heap.
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace platform {

constexpr std::size_t kLargeBlockBytes = std::size_t(1) << 20;

// Null when the kernel refuses.
void* allocateLargeBlock(std::size_t bytes);
// Keeps the block for the next array of its size while few are kept, else unmaps it.
void releaseLargeBlock(void* block, std::size_t bytes);
// Gives every kept block back to the kernel (when the last log closes).
void releaseKeptLargeBlocks();

template<class T> struct LargeBlockAllocator {
    using value_type = T;

    LargeBlockAllocator() = default;
    template<class U> LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept { }

    T* allocate(std::size_t n)
    {
        if (n * sizeof(T) < kLargeBlockBytes)
            return std::allocator<T>().allocate(n);
        if (void* block = allocateLargeBlock(n * sizeof(T)))
            return static_cast<T*>(block);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n * sizeof(T) < kLargeBlockBytes)
            std::allocator<T>().deallocate(p, n);
        else
            releaseLargeBlock(p, n * sizeof(T));
    }
    template<class U> bool operator==(const LargeBlockAllocator<U>&) const noexcept { return true; }
};

template<class T> using LargeVector = std::vector<T, LargeBlockAllocator<T>>;

} // namespace platform
