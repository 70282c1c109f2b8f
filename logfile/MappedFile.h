#pragma once
// A whole file mapped read-only into memory, so a reader parses it without a system call per
// field. Another program may cut or rewrite the file while it is read: the read then runs on,
// over zeros where the file was cut, and changed() tells the reader to refuse what it read.
#include "logfile/MappingGuard.h"
#include "logfile/OpenRefusal.h"
#include "logfile/ReadProgress.h"

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>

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

    // True once the file no longer holds what was mapped: cut under the reader, or written to
    // (its size or modification time are not the opening's). A rename or a link is no change.
    bool changed() const;
    // `progress` for a read of this file that stops the read as soon as the file has changed.
    ReadProgress stopOnChange(ReadProgress progress) const;

private:
    OpenFailure failure_;
    int fd_ = -1;
    const void* data_ = nullptr;
    std::size_t size_ = 0;
    std::timespec modified_ { };
    std::optional<MappingGuard> guard_;
};

} // namespace logfile
