#pragma once
// The delimited-text export of a log window's time window: a header row, one row per time
// stamp that holds a ticked parameter, or the event rows alone. Widget-free; the dialog runs
// it on a worker thread with a snapshot of its options and of the log window.
#include "export/core/ExportOptions.h"
#include "model/RecordListStore.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace logfile {
class AtomicFileWriter;
}

namespace exportcore {

struct ExportResult {
    enum Status { Done, Cancelled, Failed } status = Done;
    std::string message; // UTF-8, empty for Done and Cancelled
    // A file that could not be written: why, and the system's words (for SaveProblem::Other).
    SaveProblem writeProblem = SaveProblem::None;
    std::string writeDetail {};
    explicit operator bool() const { return status == Done; }
};

// How far a run has come: `done` of `total` steps (the records of the time window, or the rows
// of a Kelmarind trend). The worker writes it where it looks at the cancel flag; the window that
// shows it reads it at its own pace.
struct ExportProgress {
    std::atomic<std::uint64_t> done { 0 };
    std::atomic<std::uint64_t> total { 0 };

    void start(std::uint64_t steps)
    {
        done.store(0, std::memory_order_relaxed);
        total.store(steps, std::memory_order_relaxed);
    }
    void reach(std::uint64_t step) { done.store(step, std::memory_order_relaxed); }
};

// Where the bytes go: the file, or memory for tests and benchmarks.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(const char* data, std::size_t n) = 0;
};

// Bytes into a temporary-file writer.
class FileSink : public ByteSink {
public:
    explicit FileSink(logfile::AtomicFileWriter& writer) : writer_(writer) { }
    void write(const char* data, std::size_t n) override;

private:
    logfile::AtomicFileWriter& writer_;
};

// Writes the export into `sink`; the cancel flag is looked at, and `progress` told, every few
// thousand records.
ExportResult WriteTextExport(const ExportOptions& options, const ExportLogView& log,
    const ExportTexts& texts, const std::atomic<bool>& cancel, ByteSink& sink,
    ExportProgress* progress = nullptr);

// Writes options.path through a temporary file that replaces it only when the export is
// complete: a cancelled or failed run leaves an earlier file as it was.
ExportResult ExportText(const ExportOptions& options, const ExportLogView& log,
    const ExportTexts& texts, const std::atomic<bool>& cancel, ExportProgress* progress = nullptr);

} // namespace exportcore
