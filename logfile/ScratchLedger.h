#pragma once
// Saves in progress, listed where the program's start-up clean-up looks. A save writes a
// full-size scratch copy beside its target; a run killed during the save would leave that copy
// behind, hidden, until the next save to the same name. Each save keeps an entry naming its
// copy, locked while its process lives; the next start removes the copies of entries nobody
// holds any more.
#include <filesystem>

namespace logfile {

// The folder of the entries (made private to the user with the first); an empty path keeps
// no list. Saves begun afterwards are listed.
void KeepScratchLedgerIn(const std::filesystem::path& folder);

// Removes, with their entries, the scratch copies (and SQLite journals beside them) of saves
// whose process ended before they did; saves still running anywhere are left alone.
void RemoveAbandonedScratchFiles(const std::filesystem::path& folder);

// The entry of one save in progress, dropped when the save ends either way.
class ScratchLedgerEntry {
public:
    ScratchLedgerEntry() = default;
    // Lists `scratch` when a ledger is kept; a list that cannot be written costs the save
    // nothing but the clean-up.
    explicit ScratchLedgerEntry(const std::filesystem::path& scratch);
    ~ScratchLedgerEntry();
    ScratchLedgerEntry(ScratchLedgerEntry&& other) noexcept;
    ScratchLedgerEntry& operator=(ScratchLedgerEntry&& other) noexcept;
    ScratchLedgerEntry(const ScratchLedgerEntry&) = delete;
    ScratchLedgerEntry& operator=(const ScratchLedgerEntry&) = delete;

private:
    void drop() noexcept;

    int fd_ = -1;
    std::filesystem::path entry_;
};

} // namespace logfile
