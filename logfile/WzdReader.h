#pragma once
// Reads a wzd log file of any version (1.0 to 5.0) into a log document.
#include "logfile/ReadProgress.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

struct LogDocument;

namespace logfile {

enum class WzdReadStatus {
    Read,
    Unreadable, // not openable, not a wzd file of a known version, damaged or truncated
    UseAdvanced, // a log of the Q56-II analyser, which this program does not open
    OutOfMemory, // a log the memory this process may take cannot hold; the file may be sound
    Cancelled, // the progress stopped the read; nothing is said
    Changed, // another program cut or wrote to the file while it was read
};

// The wzd reader's progress counts the file's entries, this many between two calls.
inline constexpr std::uint32_t ReadProgressStep = 4096;

struct WzdReadResult {
    WzdReadStatus status = WzdReadStatus::Read;
    // For the user: "Can not read file.", the Q56-II hint, or the lack of memory (with a %1
    // for the file's name); empty after a good read.
    std::string message;
    // Why the read failed, for the batch check's output: the message, or "File can not be
    // opened as it contains corrupted data" for a file that breaks a limit.
    std::string reason;
    // Why an unreadable or changed file is refused, in the user's words: where the reader
    // stopped and what it found there (an impossible time, a count beyond its room, the end of
    // the file), why the file cannot be opened, or that it changed; empty otherwise.
    std::string detail;
    bool oldWzdFile = false; // the file held legacy spectra
    double measurementStart = 0; // time of the first measurement after the leading events
    explicit operator bool() const { return status == WzdReadStatus::Read; }
};

// The document must be new (empty configuration defaults, no records, no screens). After a
// failure it holds whatever was read before the fault and should be discarded.
WzdReadResult LoadWzdFile(
    const std::filesystem::path& path, LogDocument& log, const ReadProgress& progress = {});

// The same over a file image in memory.
WzdReadResult LoadWzdImage(
    const void* data, std::size_t size, LogDocument& log, const ReadProgress& progress = {});

} // namespace logfile
