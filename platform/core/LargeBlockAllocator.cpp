#include "platform/core/LargeBlockAllocator.h"

#include "platform/core/HugePagePolicy.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Blocks given back are kept for the next arrays of their size, up to this many bytes: a
// redraw then fills pages already in memory instead of new ones the kernel must clear.
constexpr std::size_t kKeptBytes = std::size_t(512) << 20;

std::size_t rounded(std::size_t bytes)
{
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

struct KeptBlock {
    void* block;
    std::size_t size;
};

struct Kept {
    std::mutex mutex;
    std::vector<KeptBlock> blocks;
    std::size_t bytes = 0;
};

// Never destroyed: arrays held by other statics are given back during exit, after a static
// pool would already be gone.
Kept& kept()
{
    static Kept* const k = new Kept;
    return *k;
}

} // namespace

void* allocateLargeBlock(std::size_t bytes)
{
    const std::size_t size = rounded(bytes);
    {
        Kept& k = kept();
        const std::lock_guard lock(k.mutex);
        for (auto it = k.blocks.rbegin(); it != k.blocks.rend(); ++it)
            if (it->size == size) {
                void* block = it->block;
                k.bytes -= size;
                k.blocks.erase(std::next(it).base());
                return block;
            }
    }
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
    if (hugePagesWithoutStall(size))
        madvise(block, size, MADV_HUGEPAGE);
#endif
    return block;
}

void releaseLargeBlock(void* block, std::size_t bytes)
{
    if (!block)
        return;
    const std::size_t size = rounded(bytes);
    {
        Kept& k = kept();
        const std::lock_guard lock(k.mutex);
        if (k.bytes + size <= kKeptBytes) {
            k.blocks.push_back({ block, size });
            k.bytes += size;
            return;
        }
    }
    munmap(block, size);
}

void releaseKeptLargeBlocks()
{
    Kept& k = kept();
    const std::lock_guard lock(k.mutex);
    for (const KeptBlock& b : k.blocks)
        munmap(b.block, b.size);
    k.blocks.clear();
    k.bytes = 0;
}

void populateLargeBlock(void* start, std::size_t bytes)
{
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23; // Linux 5.14; older kernels refuse it
#endif
    // Refused by older kernels: the pages then fault in one by one as they are first written.
    madvise(start, bytes, MADV_POPULATE_WRITE);
}

} // namespace platform
