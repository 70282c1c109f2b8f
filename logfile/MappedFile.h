#pragma once
// A whole file mapped read-only into memory, so a reader parses it without a system call
// per field.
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
    bool ok() const { return ok_; }
    int error() const { return error_; } // the system's error number when not ok
    const void* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    const void* data_ = nullptr;
    std::size_t size_ = 0;
    bool ok_ = false;
    int error_ = 0;
    bool mapped_ = false;
};

} // namespace logfile
