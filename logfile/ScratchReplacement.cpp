/*
 * Carries a save through its stages, with fd_, scratch_ and ledger_ recording what still needs
 * cleaning up. Each is emptied as its part is finished, so discard() can run after any stage, more
 * than once, and from the destructor.
 */
#include "logfile/ScratchReplacement.h"

#include "logfile/FileAccess.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace logfile {

ScratchReplacement::ScratchReplacement(const std::filesystem::path& target)
{
    ScratchFile scratch = BeginScratchSave(target);
    target_ = scratch.destination.string();
    if (scratch.fd < 0) {
        error_ = scratch.error;
        return;
    }
    fd_ = scratch.fd;
    scratch_ = scratch.path.string();
    ledger_ = std::move(scratch.ledger);
    struct stat existing { };
    const mode_t mode = ::stat(target_.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    ::fchmod(fd_, mode);
}

ScratchReplacement::~ScratchReplacement()
{
    discard();
}

int ScratchReplacement::growthError()
{
    // More than the free end of a file's last block, which still takes a few bytes on a disk
    // that has no block left.
    constexpr std::size_t kProbeBytes = 64 * 1024;
    if (fd_ < 0)
        return EBADF;
    struct stat info { };
    if (::fstat(fd_, &info) != 0)
        return errno;
    const std::vector<char> zeros(kProbeBytes);
    ssize_t written = 0;
    do
        written = ::pwrite(fd_, zeros.data(), zeros.size(), info.st_size);
    while (written < 0 && errno == EINTR);
    // A write cut short without an errno counts as a full disk: 4096 of the 65536 bytes written
    // gives ENOSPC.
    const int error =
        written < 0 ? errno : (static_cast<std::size_t>(written) < zeros.size() ? ENOSPC : 0);
    if (::ftruncate(fd_, info.st_size) != 0 && error == 0)
        return errno;
    return error;
}

int ScratchReplacement::commit()
{
    if (fd_ < 0)
        return EBADF;
    int error = ::fsync(fd_) == 0 ? 0 : errno;
    if (::close(fd_) != 0 && error == 0)
        error = errno;
    // Cleared even when close failed, so that discard() does not close the same number again.
    fd_ = -1;
    if (error == 0 && std::rename(scratch_.c_str(), target_.c_str()) != 0)
        error = errno;
    if (error != 0) {
        discard();
        return error;
    }
    // After the rename the scratch name is free again, so discard() must not unlink it.
    scratch_.clear();
    ledger_ = {};
    return 0;
}

void ScratchReplacement::discard() noexcept
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!scratch_.empty()) {
        ::unlink(scratch_.c_str());
        scratch_.clear();
    }
    // Dropped after the unlink, so a process killed in between still leaves an entry for the next
    // clean-up.
    ledger_ = {};
}

} // namespace logfile
