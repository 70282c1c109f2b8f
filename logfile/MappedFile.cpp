#include "logfile/MappedFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace logfile {

MappedFile::MappedFile(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error_ = errno;
        return;
    }
    struct stat info { };
    if (::fstat(fd, &info) != 0) {
        error_ = errno;
    } else if (!S_ISREG(info.st_mode)) {
        error_ = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    } else {
        size_ = static_cast<std::size_t>(info.st_size);
        if (size_ == 0) {
            ok_ = true;
        } else {
            // Not populated: the pages come in as the reader reaches them, so its first
            // progress is reported before a large file on a slow disk has been read whole.
            void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                // Read ahead of the reader, which goes through the file once from its start.
                ::madvise(p, size_, MADV_SEQUENTIAL);
                data_ = p;
                ok_ = mapped_ = true;
            } else {
                error_ = errno;
            }
        }
    }
    ::close(fd);
}

MappedFile::~MappedFile()
{
    if (mapped_)
        ::munmap(const_cast<void*>(data_), size_);
}

} // namespace logfile
