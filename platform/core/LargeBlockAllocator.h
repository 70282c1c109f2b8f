#pragma once
// Arrays of a megabyte and more (columns of a million values) taken straight from the kernel,
// on huge-page boundaries, with huge pages asked for where the kernel gives them without
// compacting memory under the first touch (HugePagePolicy.h): first touching such an array
// then costs one page fault per 2 MiB instead of one per 4 KiB. Smaller arrays come from the
// heap.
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
// Faults in `bytes` of a large block at `start` in one call, where the kernel can: an array
// filled from its start then takes no page fault of its own there.
void populateLargeBlock(void* start, std::size_t bytes);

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
