#pragma once

#include "model/Base.h"
#include "model/RecordOperations.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

struct MapaDeBits;
class RecordArena;
namespace qz {
struct Configuration;
}

// Raised by a record store; the list's Save and Load turn it into a failure report.
class RecordStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Why a save failed, in terms the user can act on; the views put it in words.
enum class SaveProblem : std::uint8_t {
    None,
    DiskFull,
    ReadOnly, // the file, its folder or the whole disk
    NoFolder, // the folder to save in does not exist
    ImpossibleTime, // a record whose time no log can keep
    Other, // the detail is the system's own description
};

// Raised by a store's save: the list's Save reports the problem with the failure.
class SaveFailedError : public RecordStoreError {
public:
    SaveFailedError(SaveProblem problem, const std::string& detail)
        : RecordStoreError(detail), problem_(problem)
    {
    }
    SaveProblem Problem() const { return problem_; }

private:
    SaveProblem problem_;
};

// What a record list needs of the place it saves to and loads from, and of the back end that
// holds the records of an analyser log (type '5') for it. Every operation may throw.
class RecordStore {
public:
    virtual ~RecordStore() = default;

    // The arena of the list that owns the store, for the records it reads; it outlives the
    // store. Without one, records come from the heap.
    virtual void UseArena(RecordArena* /*arena*/) { }

    // The records of a delegating list. A record that Get or Last hands out stays the store's
    // and stays valid until the store is cleared or destroyed.
    virtual Base* Get(std::uint32_t index) = 0;
    virtual void Add(RecordPtr record) = 0;
    virtual Base* Last() = 0;
    // The store gives up the last record without freeing it: it belongs to the caller.
    virtual void RemoveLast() = 0;
    virtual void Clear() = 0;
    // As the list's own searches: the first position at or after t, the last at or before t,
    // 0 when there is none.
    virtual int FirstIndexFrom(double t) = 0;
    virtual int LastIndexUntil(double t) = 0;
    // One pass over many records (a conversion, a save, a whole-log fetch) may keep the
    // store's file open for reading from its begin to its end; passes may nest. Through
    // qz::vector::ReadPass only, so it never outlasts the pass.
    virtual void BeginReadPass() { }
    virtual void EndReadPass() noexcept { }

    // A save writes the header, every record and every screen; nothing reaches the path
    // unless EndSave succeeds. AbortSave drops an unfinished save.
    virtual void BeginSave(const std::filesystem::path& path, const qz::Configuration& header) = 0;
    virtual void SaveRecord(const Base& record) = 0;
    virtual void SaveBitmap(const MapaDeBits& bitmap) = 0;
    virtual void EndSave() = 0;
    virtual void AbortSave() noexcept = 0;

    // A load hands back, in saved order, the header, the header's count of records and the
    // header's count of screens. After the load of an analyser log the store keeps serving
    // its records through Get.
    virtual void BeginLoad(const std::filesystem::path& path) = 0;
    virtual void ReadHeader(qz::Configuration& header) = 0;
    virtual RecordPtr NextRecord() = 0;
    virtual std::unique_ptr<MapaDeBits> NextBitmap() = 0;
    virtual void EndLoad() = 0;
};
