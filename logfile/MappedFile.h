#pragma once
// A whole file mapped read-only into memory, so a reader parses it without a system call per
// field.
#include "logfile/OpenRefusal.h"

#include <cstddef>
#include <filesystem>

namespace logfile {

class MappedFile {
public:
    explicit MappedFile(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // False when the file could not be opened or mapped; an empty file opens with size 0.
    bool ok() const { return !failure_; }
    // Why not ok. Whatever is no regular file is refused without waiting: a pipe never holds
    // the caller.
    const OpenFailure& failure() const { return failure_; }
    const void* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    OpenFailure failure_;
    const void* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace logfile
