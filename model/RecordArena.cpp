#include "model/RecordArena.h"

#include "model/RecordKinds.h"
#include "platform/core/LargeBlockAllocator.h"

#include <algorithm>
#include <cassert>
#include <mutex>
#include <shared_mutex>
#include <type_traits>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#define LUMARIX_ARENA_SANITIZED 1
#endif

namespace {

// Blocks grow from 2 MiB (a small log stays small) to 32 MiB (a million records in a few
// blocks, each of a size the large-block pool hands back to the next log).
constexpr std::size_t kFirstBlock = std::size_t(2) << 20;
constexpr std::size_t kLargestBlock = std::size_t(32) << 20;

// Every arena's blocks by address, so DeleteRecord can tell an arena record from a heap
// one whatever pointer type carried it there.
struct Registry {
    struct Entry {
        const std::byte* start;
        const std::byte* end;
        RecordArena* arena;
    };
    std::shared_mutex mutex;
    std::vector<Entry> entries;

    void add(const std::byte* start, std::size_t size, RecordArena* arena)
    {
        const std::unique_lock lock(mutex);
        const Entry entry { start, start + size, arena };
        entries.insert(std::upper_bound(entries.begin(), entries.end(), entry,
                           [](const Entry& a, const Entry& b) { return a.start < b.start; }),
            entry);
    }
    void remove(const std::byte* start)
    {
        const std::unique_lock lock(mutex);
        std::erase_if(entries, [start](const Entry& e) { return e.start == start; });
    }
    RecordArena* find(const void* p)
    {
        const auto* b = static_cast<const std::byte*>(p);
        const std::shared_lock lock(mutex);
        auto after = std::upper_bound(entries.begin(), entries.end(), b,
            [](const std::byte* q, const Entry& e) { return q < e.start; });
        if (after == entries.begin())
            return nullptr;
        --after;
        return b < after->end ? after->arena : nullptr;
    }
};

// Never destroyed: records of static logs are freed during exit.
Registry& registry()
{
    static Registry* const r = new Registry;
    return *r;
}

std::byte* alignUp(std::byte* p, std::size_t alignment)
{
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    return p + ((alignment - address % alignment) % alignment);
}

} // namespace

RecordArena::~RecordArena()
{
    Release();
}

void* RecordArena::Allocate(std::size_t bytes, std::size_t alignment)
{
    assert(alignment > 0 && (alignment & (alignment - 1)) == 0 && alignment <= 64);
    std::byte* slot = next_ ? alignUp(next_, alignment) : nullptr;
    if (!slot || slot + bytes > end_) {
        AddBlock(bytes + alignment);
        slot = alignUp(next_, alignment);
    }
    next_ = slot + bytes;
    if (next_ > populated_) [[unlikely]]
        PopulateThrough(next_);
#ifdef LUMARIX_ARENA_SANITIZED
    ASAN_UNPOISON_MEMORY_REGION(slot, bytes);
#endif
    return slot;
}

void RecordArena::AddBlock(std::size_t atLeast)
{
    std::size_t size = currentStart_ ? std::min(currentSize_ * 2, kLargestBlock) : kFirstBlock;
    while (size < atLeast)
        size *= 2;
    auto* start = static_cast<std::byte*>(platform::allocateLargeBlock(size));
    if (!start)
        throw std::bad_alloc();
#ifdef LUMARIX_ARENA_SANITIZED
    // Slots are unpoisoned as they are handed out, so a read of a freed or unused slot is
    // reported; the records' own heap members must be found by the leak check.
    ASAN_POISON_MEMORY_REGION(start, size);
    __lsan_register_root_region(start, size);
#endif
    const Block block { start, size };
    blocks_.insert(std::upper_bound(blocks_.begin(), blocks_.end(), block,
                       [](const Block& a, const Block& b) { return a.start < b.start; }),
        block);
    registry().add(start, size, this);
    currentStart_ = start;
    currentSize_ = size;
    next_ = start;
    populated_ = start;
    end_ = start + size;
}

void RecordArena::PopulateThrough(const std::byte* end)
{
    // A block filled record by record would take a page fault every 4 KiB where the kernel
    // gave it no huge pages; faulted in 2 MiB at a time, it takes one call each.
    constexpr std::size_t kStep = std::size_t(2) << 20;
    std::byte* to = populated_;
    while (to < end)
        to += std::min<std::size_t>(kStep, static_cast<std::size_t>(end_ - to));
    platform::populateLargeBlock(populated_, static_cast<std::size_t>(to - populated_));
    populated_ = to;
}

bool RecordArena::Contains(const void* p) const
{
    const auto* b = static_cast<const std::byte*>(p);
    if (b >= currentStart_ && b < end_)
        return true;
    auto after = std::upper_bound(blocks_.begin(), blocks_.end(), b,
        [](const std::byte* q, const Block& block) { return q < block.start; });
    if (after == blocks_.begin())
        return false;
    --after;
    return b < after->start + after->size;
}

void RecordArena::Release()
{
    for (const Block& b : blocks_) {
        registry().remove(b.start);
#ifdef LUMARIX_ARENA_SANITIZED
        __lsan_unregister_root_region(b.start, b.size);
        ASAN_UNPOISON_MEMORY_REGION(b.start, b.size);
#endif
        platform::releaseLargeBlock(b.start, b.size);
    }
    blocks_.clear();
    next_ = end_ = currentStart_ = populated_ = nullptr;
    currentSize_ = 0;
}

std::size_t RecordArena::BytesInBlocks() const
{
    std::size_t bytes = 0;
    for (const Block& b : blocks_)
        bytes += b.size;
    return bytes;
}

RecordArena* RecordArena::OwnerOf(const void* p)
{
    return p ? registry().find(p) : nullptr;
}

void RecordArena::Destroy(Base* record)
{
    withRecordType(record->kindTag, [record]<class T>() {
        static_cast<T*>(record)->~T();
#ifdef LUMARIX_ARENA_SANITIZED
        ASAN_POISON_MEMORY_REGION(record, sizeof(T));
#endif
    });
}

RecordPtr RecordArena::Make(std::uint8_t tag)
{
    return withRecordType(
        tag, [this]<class T>() -> RecordPtr { return RecordPtr(New<T>().release()); });
}

RecordPtr RecordArena::Adopt(RecordPtr record)
{
    if (!record)
        return record;
    return withRecordType(record->kindTag, [&]<class T>() -> RecordPtr {
        T& source = static_cast<T&>(*record);
        TypedRecordPtr<T> moved = New<T>(std::move(source));
        // The class's copy leaves status words out; a move between owners must keep them.
        if constexpr (requires { source.statusFlags; })
            moved->statusFlags = source.statusFlags;
        return RecordPtr(moved.release());
    });
}
