#include "logfile/AtomicFileWriter.h"

#include "logfile/FileAccess.h"
#include "logfile/WzdTexts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace logfile {

namespace {
// Large enough that a log of a million records costs a few hundred write calls.
constexpr std::size_t kBufferBytes = 1 << 20;
} // namespace

AtomicFileWriter::AtomicFileWriter(std::string targetPath) : buffer_(kBufferBytes)
{
    ScratchFile scratch = BeginScratchSave(targetPath);
    target_ = scratch.destination.string();
    if (scratch.fd < 0)
        fail(scratch.error);
    fd_ = scratch.fd;
    temp_ = scratch.path.string();
    ledger_ = std::move(scratch.ledger);
    struct stat existing { };
    const mode_t mode = ::stat(target_.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    ::fchmod(fd_, mode);
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

void AtomicFileWriter::putBytes(const void* data, std::size_t n)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (n > 0) {
        if (used_ == buffer_.size())
            flush();
        const std::size_t chunk = std::min(n, buffer_.size() - used_);
        std::memcpy(buffer_.data() + used_, bytes, chunk);
        used_ += chunk;
        bytes += chunk;
        n -= chunk;
    }
}

void AtomicFileWriter::flush()
{
    if (fd_ < 0)
        fail(EBADF);
    std::size_t done = 0;
    while (done < used_) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, used_ - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing without an error has met a full disk.
        if (n <= 0)
            fail(n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    used_ = 0;
}

void AtomicFileWriter::commit()
{
    flush();
    int error = ::fsync(fd_) == 0 ? 0 : errno;
    if (::close(fd_) != 0 && error == 0)
        error = errno;
    fd_ = -1;
    if (error == 0 && std::rename(temp_.c_str(), target_.c_str()) != 0)
        error = errno;
    if (error != 0)
        fail(error);
    temp_.clear();
    ledger_ = {};
}

void AtomicFileWriter::fail(int error)
{
    discard();
    throw WriteFailedError(
        wzd::kCantWriteFile, SaveProblemOf(target_, error), SystemErrorText(error));
}

void AtomicFileWriter::discard() noexcept
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
    ledger_ = {};
}

} // namespace logfile
