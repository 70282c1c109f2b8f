#include "logfile/MappedFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace logfile {

MappedFile::MappedFile(const std::filesystem::path& path)
{
    // Refused before it is opened: opening a device may act on it, a pipe waits for a writer.
    failure_ = RefusalOfPath(path);
    if (failure_)
        return;
    // Without waiting all the same: the name may have gone to a pipe since.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        failure_ = RefusalOfError(path, errno);
        return;
    }
    struct stat info { };
    if (::fstat(fd_, &info) != 0) {
        failure_ = RefusalOfError(path, errno);
        return;
    }
    failure_ = RefusalOfFileType(info.st_mode);
    if (failure_)
        return;
    size_ = static_cast<std::size_t>(info.st_size);
    modified_ = info.st_mtim;
    if (size_ == 0)
        return;
    // Not populated: the pages come in as the reader reaches them, so its first progress is
    // reported before a large file on a slow disk has been read whole.
    void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
    if (p == MAP_FAILED) {
        failure_ = RefusalOfError(path, errno);
        return;
    }
    // Read ahead of the reader, which goes through the file once from its start.
    ::madvise(p, size_, MADV_SEQUENTIAL);
    data_ = p;
    guard_.emplace(p, size_);
}

MappedFile::~MappedFile()
{
    // Unguarded before it is unmapped: the range may be mapped again by anyone.
    guard_.reset();
    if (data_)
        ::munmap(const_cast<void*>(data_), size_);
    if (fd_ >= 0)
        ::close(fd_);
}

bool MappedFile::changed() const
{
    if (guard_ && guard_->Faulted())
        return true;
    if (fd_ < 0)
        return false;
    struct stat now { };
    if (::fstat(fd_, &now) != 0)
        return true;
    return static_cast<std::size_t>(now.st_size) != size_ ||
        now.st_mtim.tv_sec != modified_.tv_sec || now.st_mtim.tv_nsec != modified_.tv_nsec;
}

ReadProgress MappedFile::stopOnChange(ReadProgress progress) const
{
    return [this, progress = std::move(progress)](std::uint64_t done, std::uint64_t total) {
        return !changed() && (!progress || progress(done, total));
    };
}

} // namespace logfile
