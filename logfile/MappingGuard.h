#pragma once
// Keeps a read of a mapped file alive when another program cuts the file under it. A page past
// the file's new end would raise a bus error and end the process with every log it holds; inside
// a guarded range it reads as zeros instead, and the guard remembers the fault, so the reader
// can refuse what it read.
#include <cstddef>
#include <cstdint>

namespace logfile {

class MappingGuard {
public:
    // `start` is the page-aligned start of a read-only mapping of `size` bytes. The process's
    // bus-error handler is installed with the first guard; faults outside every guarded range
    // go on to the handler that was there before, or end the process as they would have.
    MappingGuard(const void* start, std::size_t size);
    ~MappingGuard();
    MappingGuard(const MappingGuard&) = delete;
    MappingGuard& operator=(const MappingGuard&) = delete;

    // True once a page of the range was found cut off and replaced by zeros.
    bool Faulted() const;

    struct Range; // one entry of the process-wide list the handler reads

private:
    Range* range_;
};

// The guarded range that holds `address`, as the bus-error handler finds it, whatever thread it
// runs on; false when none does.
bool GuardedRangeAt(std::uintptr_t address, std::uintptr_t& begin, std::uintptr_t& end);

} // namespace logfile
