#pragma once

#include "logfile/WzdxSqlite.h"
#include "model/RecordListStore.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

// The record store of every record list: saves and loads wzdx files, and holds the records of
// an analyser log (type '5'), fetching each from its file on first use. A save goes into a
// temporary file beside the target that replaces the target only once it is complete and on
// disk. Failures throw WzdxError.
class WzdxStore : public RecordStore {
public:
    WzdxStore();
    ~WzdxStore() override;

    Base* Get(std::uint32_t index) override;
    void Add(RecordPtr record) override;
    Base* Last() override;
    void RemoveLast() override;
    void Clear() override;
    void UseArena(RecordArena* arena) override { arena_ = arena; }
    int FirstIndexFrom(double t) override;
    int LastIndexUntil(double t) override;
    void BeginReadPass() override;
    void EndReadPass() noexcept override;

    void BeginSave(const std::filesystem::path& path, const qz::Configuration& header) override;
    void SaveRecord(const Base& record) override;
    void SaveBitmap(const MapaDeBits& bitmap) override;
    void EndSave() override;
    void AbortSave() noexcept override;

    void BeginLoad(const std::filesystem::path& path) override;
    void ReadHeader(qz::Configuration& header) override;
    RecordPtr NextRecord() override;
    std::unique_ptr<MapaDeBits> NextBitmap() override;
    void EndLoad() override;

private:
    struct Save;
    struct Load;

    // The parts of a save that SQLite does; their failures become SaveFailedError.
    void WriteHeader(const qz::Configuration& header);
    void Finish();

    std::unique_ptr<Save> save_;
    std::unique_ptr<Load> load_;

    // An analyser log: its file stays open, records are decoded on first use and kept.
    std::unique_ptr<WzdxDatabase> source_;
    std::unique_ptr<WzdxStatement> fetch_;
    std::vector<RecordPtr> stored_; // by position in the file; null until fetched
    std::vector<RecordPtr> added_; // appended after the load
    std::vector<double> times_; // of every position, for the time searches
    int readPasses_ = 0;
    bool readTransaction_ = false; // open on source_ for the outermost pass
    RecordArena* arena_ = nullptr;
};
