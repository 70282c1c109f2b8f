#include "platform/core/LargeBlockAllocator.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t rounded(std::size_t bytes)
{
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

} // namespace

void* allocateLargeBlock(std::size_t bytes)
{
    const std::size_t size = rounded(bytes);
    // One huge page more than asked, so a start on a huge-page boundary fits in; the
    // unaligned head and the tail go back at once.
    const std::size_t mapped = size + kHugePage;
    void* map = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(map);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start)
        munmap(map, aligned - start);
    if (const std::size_t tail = start + mapped - (aligned + size); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    // Refused where huge pages are off; the block then works with small pages.
    madvise(block, size, MADV_HUGEPAGE);
#endif
    return block;
}

void releaseLargeBlock(void* block, std::size_t bytes)
{
    if (block)
        munmap(block, rounded(bytes));
}

} // namespace platform
