#pragma once

#include "q5xlib/LibraryFiles.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace q5x {

// A reply file beside the log store ("trends.dat", "events.dat", "PrintData.dat"): made
// anew for each transfer, kept afterwards, read back whole for decoding.
FilePtr CreateRawReplyFile(const std::string& folder, const char* name);
// Everything in the file from `offset` on.
std::vector<std::uint8_t> ReadBackRawReply(std::FILE* file, long offset = 0);
// Cuts the file to `size` bytes, so that what came after stays out of it, and leaves it
// positioned at its end for the next reply.
bool CutRawReply(std::FILE* file, long size);
// Where the next reply appended to the file begins; -1 when that cannot be told.
long RawReplyEnd(std::FILE* file);

// Reads a raw reply from memory; every read past the end fails and leaves the cursor at
// the end, so a short reply can never be read beyond.
class ReplyCursor {
public:
    explicit ReplyCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) { }

    std::size_t Offset() const { return at_; }
    std::size_t Left() const { return bytes_.size() - at_; }
    bool AtEnd() const { return at_ >= bytes_.size(); }
    bool Seek(std::size_t offset);

    std::optional<std::uint8_t> U8();
    std::optional<std::uint16_t> U16BE();
    std::optional<std::uint32_t> U32BE();
    std::optional<float> FloatBE();
    // The next count bytes as text.
    std::optional<std::string_view> Text(std::size_t count);

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

} // namespace q5x
