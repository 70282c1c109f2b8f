/*
 * Keeps a raw reply in a file on disk and takes it apart again as big-endian numbers and text. The
 * file functions flush or seek before they use the file, so that stdio's buffer and the disk
 * agree. ReplyCursor then walks over bytes already in memory, and its wider reads build on U16BE.
 */
#include "q5xlib/RawReplyFile.h"

#include <bit>

#include <unistd.h>

namespace q5x {

FilePtr CreateRawReplyFile(const std::string& folder, const char* name)
{
    // The two parts are joined as they are, so folder must end in its own separator.
    std::string path = folder + name;
    std::remove(path.c_str());
    return FilePtr(std::fopen(path.c_str(), "w+b"));
}

std::vector<std::uint8_t> ReadBackRawReply(std::FILE* file, long offset)
{
    std::vector<std::uint8_t> bytes;
    if (file == nullptr || std::fflush(file) != 0 || std::fseek(file, offset, SEEK_SET) != 0)
        return bytes;
    std::uint8_t chunk[16384];
    for (;;) {
        std::size_t n = std::fread(chunk, 1, sizeof chunk, file);
        bytes.insert(bytes.end(), chunk, chunk + n);
        // A short read ends the loop, at the end of the file or on an error alike. A file of
        // exactly 16384 bytes takes a second read, of 0 bytes.
        if (n < sizeof chunk)
            return bytes;
    }
}

bool CutRawReply(std::FILE* file, long size)
{
    // Flushed first, or bytes still buffered would be written after the cut and lengthen the file
    // again.
    return file != nullptr && std::fflush(file) == 0 && ::ftruncate(::fileno(file), size) == 0 &&
        std::fseek(file, 0, SEEK_END) == 0;
}

long RawReplyEnd(std::FILE* file)
{
    if (file == nullptr || std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    return std::ftell(file);
}

bool ReplyCursor::Seek(std::size_t offset)
{
    // An offset equal to the size is allowed and means the end. A refused offset leaves the cursor
    // where it was, unlike a failed read.
    if (offset > bytes_.size())
        return false;
    at_ = offset;
    return true;
}

std::optional<std::uint8_t> ReplyCursor::U8()
{
    if (Left() < 1)
        return std::nullopt;
    return bytes_[at_++];
}

std::optional<std::uint16_t> ReplyCursor::U16BE()
{
    if (Left() < 2) {
        at_ = bytes_.size();
        return std::nullopt;
    }
    auto value = static_cast<std::uint16_t>(bytes_[at_] << 8 | bytes_[at_ + 1]);
    at_ += 2;
    return value;
}

std::optional<std::uint32_t> ReplyCursor::U32BE()
{
    auto high = U16BE();
    // Both halves are read before either is checked: with three bytes left, high succeeds, low
    // fails and the cursor stands at the end.
    auto low = U16BE();
    if (!high || !low)
        return std::nullopt;
    return std::uint32_t { *high } << 16 | *low;
}

std::optional<float> ReplyCursor::FloatBE()
{
    auto bits = U32BE();
    if (!bits)
        return std::nullopt;
    return std::bit_cast<float>(*bits);
}

std::optional<std::string_view> ReplyCursor::Text(std::size_t count)
{
    if (Left() < count) {
        at_ = bytes_.size();
        return std::nullopt;
    }
    // The view points into the caller's bytes and is valid only as long as they are.
    std::string_view text(reinterpret_cast<const char*>(bytes_.data() + at_), count);
    at_ += count;
    return text;
}

} // namespace q5x
