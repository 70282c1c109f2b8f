#pragma once
// Buffered output to a temporary file beside the target, renamed over it only once every
// byte, the flush to disk and the close have succeeded. A failed or abandoned write removes
// the temporary file and leaves any previous file at the target untouched.
#include "logfile/ScratchReplacement.h"
#include "model/RecordListStore.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace logfile {

// The message is the one the program shows for every failed write; the problem and its
// detail say why.
class WriteFailedError : public std::runtime_error {
public:
    explicit WriteFailedError(const std::string& message, SaveProblem problem = SaveProblem::Other,
        std::string detail = {})
        : std::runtime_error(message), problem_(problem), detail_(std::move(detail))
    {
    }
    SaveProblem Problem() const { return problem_; }
    const std::string& Detail() const { return detail_; }

private:
    SaveProblem problem_;
    std::string detail_;
};

class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string targetPath);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    template<typename T> void put(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (used_ + sizeof(T) > buffer_.size())
            flush();
        std::memcpy(buffer_.data() + used_, &value, sizeof(T));
        used_ += sizeof(T);
    }

    void putBytes(const void* data, std::size_t n);

    // Makes the file the target; throws WriteFailedError when any step fails.
    void commit();

private:
    void flush();
    void discard() noexcept;
    // Discards the scratch file and throws, saying why from the error number.
    [[noreturn]] void fail(int error);

    ScratchReplacement file_;
    std::vector<unsigned char> buffer_;
    std::size_t used_ = 0;
    std::uint64_t written_ = 0; // bytes written to the file
    std::uint64_t synced_ = 0; // bytes whose writing to disk has been started
    std::uint64_t waited_ = 0; // bytes known to be on their way or on disk
};

} // namespace logfile
