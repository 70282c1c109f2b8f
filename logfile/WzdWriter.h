#pragma once
// Writes a log document as a wzd file of version 4.2.
#include "model/RecordList.h"

#include <filesystem>
#include <string>

struct LogDocument;

namespace logfile {

struct WzdWriteResult {
    bool ok = true;
    std::string message; // "Can not write file." when the file could not be written
    SaveProblem problem = SaveProblem::None;
    std::string detail; // the system's words for a problem of kind Other
    bool cancelled = false; // the progress stopped it: the previous file stands
    explicit operator bool() const { return ok; }
};

// Writes into a temporary file beside the target and renames it over the target only when
// every byte and the close succeeded: a failed save leaves the previous file as it was.
// Sets the configuration's program version to this build's (its LXVer), as saved files carry.
WzdWriteResult SaveWzdFile(
    const std::filesystem::path& path, LogDocument& log, const SaveProgress& progress = {});

} // namespace logfile
