#pragma once
// The records of one log, placed one after another in large blocks that go back together
// when the log closes. A million records then cost a few dozen page faults (huge pages where
// the kernel allows) instead of a million heap blocks and a fresh 4 KiB page every few dozen
// records.
//
// Records stay plain objects owned by whoever owns them now (the record list, a RecordPtr):
// DeleteRecord recognises an arena record, runs its class's destructor and leaves its slot
// unused until the arena is released. The arena never runs destructors itself.
#include "model/RecordOperations.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// Owning pointer to a record of a known class; freed through DeleteRecord like RecordPtr, so
// its release() may be wrapped in a RecordPtr.
template<class T> using TypedRecordPtr = std::unique_ptr<T, RecordDeleter>;

class RecordArena {
public:
    RecordArena() = default;
    // Releases the blocks: every record placed here must be destroyed by then.
    ~RecordArena();
    RecordArena(const RecordArena&) = delete;
    RecordArena& operator=(const RecordArena&) = delete;

    template<class T, class... Args> TypedRecordPtr<T> New(Args&&... args)
    {
        static_assert(std::is_base_of_v<Base, T>);
        void* slot = Allocate(sizeof(T), alignof(T));
        return TypedRecordPtr<T>(::new (slot) T(std::forward<Args>(args)...));
    }

    // A default-constructed record of the tag's class; null for a tag without a class.
    RecordPtr Make(std::uint8_t tag);
    // The record moved into a slot here, every field kept; the original is freed.
    RecordPtr Adopt(RecordPtr record);

    // Raw storage, aligned to `alignment` (a power of two up to 64).
    void* Allocate(std::size_t bytes, std::size_t alignment);

    bool Contains(const void* p) const;
    // Gives every block back. Only when no record placed here is alive any more.
    void Release();

    std::size_t BlockCount() const { return blocks_.size(); }
    std::size_t BytesInBlocks() const;

    // The arena holding a record, or null for a record from the heap.
    static RecordArena* OwnerOf(const void* p);
    // Runs the destructor of an arena record's class; its slot stays unused.
    static void Destroy(Base* record);

private:
    struct Block {
        std::byte* start;
        std::size_t size;
    };

    void AddBlock(std::size_t atLeast);
    void PopulateThrough(const std::byte* end);

    std::vector<Block> blocks_; // by address
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
    std::byte* currentStart_ = nullptr; // of the block being filled
    std::byte* populated_ = nullptr; // faulted in up to here
    std::size_t currentSize_ = 0;
};
