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
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        failure_ = RefusalOfError(path, errno);
        return;
    }
    struct stat info { };
    if (::fstat(fd, &info) != 0)
        failure_ = RefusalOfError(path, errno);
    else
        failure_ = RefusalOfFileType(info.st_mode);
    if (!failure_) {
        size_ = static_cast<std::size_t>(info.st_size);
        if (size_ != 0) {
            // Not populated: the pages come in as the reader reaches them, so its first
            // progress is reported before a large file on a slow disk has been read whole.
            void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                // Read ahead of the reader, which goes through the file once from its start.
                ::madvise(p, size_, MADV_SEQUENTIAL);
                data_ = p;
            } else {
                failure_ = RefusalOfError(path, errno);
            }
        }
    }
    ::close(fd);
}

MappedFile::~MappedFile()
{
    if (data_)
        ::munmap(const_cast<void*>(data_), size_);
}

} // namespace logfile
