#pragma once
// The Kelmarind format of an analyser log: the trend CSV (one row of averages every
// 10 minutes, 125 cells for wiring 0, 115 for the others) and, beside it, the events CSV
// converted from the analyser's event list. A file for another program: '.' decimals, ':'
// in times and "," cells whatever the desktop's choices.
#include "export/core/ExportText.h"

#include <atomic>
#include <string>
#include <string_view>

namespace qz {
class vector;
}

namespace exportcore {

struct KelmarindNames {
    std::string trend;
    std::string events;
};

// The trend name gets "_trend.csv" unless its file name holds "trend" in any case; the events
// name replaces every "trend" of the file name, in any case, by "event". The two never name
// one file.
KelmarindNames KelmarindFileNames(std::string_view path);

// Header cells per line for a wiring code.
int KelmarindColumnCount(int wiring);

// Writes the trend file's bytes. Done with a message when the log has no start (no
// unbalance record): the two header lines are all.
// `progress` counts the rows.
ExportResult WriteKelmarindTrend(const qz::vector& records, int wiring, double endTime,
    const std::atomic<bool>& cancel, ByteSink& sink, ExportProgress* progress = nullptr);

struct KelmarindJob {
    KelmarindNames names;
    const qz::vector* records = nullptr;
    int wiring = 0;
    double endTime = 0;
    // The analyser's event list ("events.dat"): empty when the log did not come from the
    // last analyser download, whose list the file would be.
    std::string eventListPath;
};

// Both files through temporary files: a cancelled or failed trend leaves neither; a failed
// events file leaves the trend and says so in the message.
ExportResult ExportKelmarind(
    const KelmarindJob& job, const std::atomic<bool>& cancel, ExportProgress* progress = nullptr);

} // namespace exportcore
