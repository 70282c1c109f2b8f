#include "logfile/AtomicFileWriter.h"

#include "logfile/FileAccess.h"
#include "logfile/WzdTexts.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace logfile {

namespace {
// Large enough that a log of a million records costs a few hundred write calls.
constexpr std::size_t kBufferBytes = 1 << 20;
// Written data is sent to disk in pieces of this size while the writing goes on, so that the
// flush at the commit finds little left: a long log's gigabyte would otherwise hold the writer
// there for a second or more, with no progress to show.
constexpr std::uint64_t kSyncBytes = 8 << 20;
} // namespace

AtomicFileWriter::AtomicFileWriter(std::string targetPath)
    : file_(targetPath), buffer_(kBufferBytes)
{
    if (file_.error() != 0)
        fail(file_.error());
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
    const int fd = file_.fd();
    if (fd < 0)
        fail(EBADF);
    std::size_t done = 0;
    while (done < used_) {
        const ssize_t n = ::write(fd, buffer_.data() + done, used_ - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing without an error has met a full disk.
        if (n <= 0)
            fail(n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    written_ += used_;
    used_ = 0;
    if (written_ - synced_ >= kSyncBytes) {
        // Starts this piece on its way and waits for the one before: at most two pieces are
        // ever waiting for the disk. Only a hint; the commit's flush is what makes it safe.
        ::sync_file_range(fd, off_t(synced_), off_t(written_ - synced_), SYNC_FILE_RANGE_WRITE);
        if (synced_ > waited_)
            ::sync_file_range(fd, off_t(waited_), off_t(synced_ - waited_),
                SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        waited_ = synced_;
        synced_ = written_;
    }
}

void AtomicFileWriter::commit()
{
    flush();
    if (const int error = file_.commit(); error != 0)
        fail(error);
}

void AtomicFileWriter::fail(int error)
{
    discard();
    throw WriteFailedError(
        wzd::kCantWriteFile, SaveProblemOf(file_.target(), error), SystemErrorText(error));
}

void AtomicFileWriter::discard() noexcept
{
    file_.discard();
}

} // namespace logfile
