#pragma once

#include "model/Base.h"
#include "model/RecordArena.h"
#include "model/RecordListStore.h"
#include "platform/core/LargeBlockAllocator.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Configuration;
struct MapaDeBits;

// The kind tag and channel mask of one record, so views can scan kinds and channels without
// touching the records (which may live in a store).
#pragma pack(push, 1)
struct ItemInfo {
    std::uint32_t index = 0; // the entry's position; written only by ItemsOfKind
    std::uint8_t channelMask = 0;
    std::uint8_t kindTag = 0;
};
#pragma pack(pop)
static_assert(sizeof(ItemInfo) == 6, "six bytes an entry, one entry per record");

// The screen bitmaps of a log, owned by the log.
using ScreenList = std::vector<std::unique_ptr<MapaDeBits>>;

// The outcome of a save or load: on failure, a reason to show or log.
struct StoreResult {
    bool ok = true;
    std::string error;
    SaveProblem problem = SaveProblem::None; // of a failed save
    bool outOfMemory = false; // of a failed load: the memory ran out, the file may be sound
    bool cancelled = false; // of a save the progress stopped: the previous file stands
    explicit operator bool() const { return ok; }
};

// Told now and then how many of a save's records are written; false stops the save, which
// then leaves the previous file as it was.
using SaveProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;
// Records written between two calls of a save's progress.
inline constexpr std::uint32_t SaveProgressStep = 4096;

namespace qz {

// The record list of one log: its records in the order the readers added them (late events
// sorted in by time), an index of kind tags and channel masks, counts per kind and time
// searches. An analyser log (instrument type '5') keeps its records in the record store and
// the list only its index ("delegating").
class vector {
public:
    vector();
    ~vector();
    vector(const vector&) = delete;
    vector& operator=(const vector&) = delete;

    // Measurements are appended in arrival order; an event older than the last record goes
    // before the first record that is strictly later. A record of another log's arena moves
    // into this one's, so it cannot outlive the blocks it sits in.
    void Add(RecordPtr record);
    // Room for this many records in all, so a reader that knows its count fills the index
    // without regrowing it.
    void Reserve(std::uint32_t records);

    // Where readers place this log's records; they go back together when the list is
    // destroyed or a failed load empties it.
    RecordArena& Arena() { return arena_; }

    // No bounds check: index below Count().
    Base* Get(std::uint32_t index) const;
    Base* First() const { return Get(0); }
    Base* Last() const;
    // Drops the last record without freeing it: it belongs to the caller from then on.
    void RemoveLast();

    std::uint32_t Count() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    int CountOfKind(std::uint8_t tag) const;
    const std::map<std::uint8_t, int>& CountsByKind() const { return countByKind_; }
    static bool IsEventKind(std::uint8_t tag);

    std::vector<ItemInfo> Items() const { return { items_.begin(), items_.end() }; }
    // The index entry at a position, without copying the index.
    const ItemInfo& Item(std::uint32_t index) const { return items_[index]; }
    // The entries of one kind with their positions in the index field.
    std::vector<ItemInfo> ItemsOfKind(std::uint8_t tag);

    double FirstTime() const { return Get(0)->time; }
    double LastTime() const { return latestTime_; }

    // The first position whose time is at or after t; the last position whose time is at or
    // before t. Both give 0 when no record qualifies.
    int FirstIndexFrom(double t) const;
    int LastIndexUntil(double t) const;

    // For the length of one pass over many records of an analyser log, its records are read
    // from the file in one read instead of one each; a scope of the pass, never held across
    // user actions.
    class ReadPass {
    public:
        explicit ReadPass(const vector& records);
        ~ReadPass();
        ReadPass(const ReadPass&) = delete;
        ReadPass& operator=(const ReadPass&) = delete;

    private:
        RecordStore* store_ = nullptr;
    };

    // The store that saves and loads this list and keeps the records of an analyser log.
    void InstallStore(std::unique_ptr<RecordStore> store);
    RecordStore* Store() const { return store_.get(); }
    bool IsDelegating() const { return delegating_; }
    // Asked at the first record: whether the log being filled is an analyser log.
    void SetAnalyserLogQuery(std::function<bool()> query) { isAnalyserLog_ = std::move(query); }

    // Writes the list, the header (its counts set here) and the screens through the store.
    StoreResult Save(const std::filesystem::path& path, qz::Configuration& header,
        const ScreenList& screens, const SaveProgress& progress = {});
    // Reads a saved log into this empty list, its configuration and its screens. On failure
    // the list is left empty and the screens as they were.
    StoreResult Load(
        const std::filesystem::path& path, ::Configuration& config, ScreenList& screens);

    // Bytes the records occupy, by the size of each kind's class.
    std::uint64_t MemorySize() const;

private:
    void DeleteAll();
    void Index(const Base& record);
    void Reset();

    // Before the store, which holds records of it until it is destroyed.
    RecordArena arena_;
    std::unique_ptr<RecordStore> store_;
    // Large arrays on huge pages: a million records' index is filled on fresh memory.
    platform::LargeVector<ItemInfo> items_;
    std::uint32_t count_ = 0;
    double latestTime_ = 0;
    platform::LargeVector<Base*> records_;
    std::map<std::uint8_t, int> countByKind_;
    bool delegating_ = false;
    // Every record so far came at or after the one before it: the time searches bisect.
    bool timeOrdered_ = true;
    std::function<bool()> isAnalyserLog_;
};

} // namespace qz
