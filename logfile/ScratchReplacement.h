#pragma once
// A scratch file beside a target, listed among the saves in progress, that replaces the target
// only when commit() renames it over it: a write that fails, is given up or is killed leaves any
// earlier file at the target whole, and its scratch file goes (a killed one at the next start).
// The writer fills it through fd(), or by opening path() itself.
#include "logfile/ScratchLedger.h"

#include <filesystem>
#include <string>

namespace logfile {

class ScratchReplacement {
public:
    // The scratch file takes the permissions of the file it will replace, or 0644; error() says
    // why there is none.
    explicit ScratchReplacement(const std::filesystem::path& target);
    ~ScratchReplacement();
    ScratchReplacement(const ScratchReplacement&) = delete;
    ScratchReplacement& operator=(const ScratchReplacement&) = delete;

    int error() const { return error_; }
    int fd() const { return fd_; }
    const std::string& path() const { return scratch_; }
    // What commit() replaces: the target with its links followed.
    const std::string& target() const { return target_; }

    // Why the scratch file cannot grow now, for a writer that cannot say why its writes stopped
    // short: a write past its end is tried and undone. 0 when it could grow.
    int growthError();

    // Forces the scratch file to disk, closes it and renames it over the target. 0, or the
    // error number of the step that failed, the scratch file then removed.
    int commit();
    // Removes the scratch file; the target stays as it was.
    void discard() noexcept;

private:
    std::string target_;
    std::string scratch_;
    int fd_ = -1;
    int error_ = 0;
    ScratchLedgerEntry ledger_;
};

} // namespace logfile
