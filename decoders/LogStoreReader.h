#pragma once
// Reads an analyser's log-store file into a log: wiring, start and scaling from the header
// frame, measurement records from the trend frames, events, waveforms, and an identity
// record at the end. Widget-free; the caller shows the error text.
#include "logfile/ReadProgress.h"
#include "model/RecordList.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

struct LogDocument;

namespace decoders {

inline constexpr const char* kErrorDecodingConfig = "Error decoding config block";
inline constexpr const char* kErrorDecodingDate = "Error decoding date";
inline constexpr const char* kErrorDecodingTime = "Error decoding time";

// The identity the download left with the main window; blanks for a file opened from disk.
struct LogStoreIdentity {
    std::string model;
    std::string firmware;
};

struct LogStoreReadResult {
    bool ok = false;
    // Why the file was refused, in the reader's language: what is wrong in it, why it could not
    // be opened, or that it changed while it was read. Empty for a read the progress stopped.
    std::string error;
    // For a file that opens: the checks its frames failed and what was left out for them.
    std::string notice = {};
    explicit operator bool() const { return ok; }
};

// Records added before a failure stay in the log; the caller discards it. Frames that fail
// their CRC, item count or number are left out and named in the notice; a header that fails
// refuses the file. The progress counts the file's bytes; a read it stops fails with no error.
// A file that changes while it is read is refused.
LogStoreReadResult ReadLogStoreFile(const std::filesystem::path& path, LogDocument& log,
    const LogStoreIdentity& identity, const logfile::ReadProgress& progress = {});
LogStoreReadResult ReadLogStoreImage(const std::uint8_t* data, std::size_t size, LogDocument& log,
    const LogStoreIdentity& identity, const logfile::ReadProgress& progress = {});

// Bytes read between two calls of the log-store reader's progress.
inline constexpr std::size_t LogStoreProgressStep = 64 * 1024;

// Appends the screen bitmap the download left; false, and nothing appended, for a file that
// is missing or no bitmap. The stored bytes are the file's, which reads upright.
bool LoadScreenBitmap(const std::filesystem::path& path, ScreenList& screens);

} // namespace decoders
