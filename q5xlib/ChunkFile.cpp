/*
 * Walks a chunk file from its directory down to a single field, with bounded little-endian reads.
 * The steps build on each other: SelectEntry sets the window, OpenSubFile the length format and
 * the start of the records, FindRecord0 the current record, and FindField searches that record.
 * They share one file position, so a search moves it, and a successful FindField leaves it at the
 * payload for the caller to read.
 */
#include "q5xlib/ChunkFile.h"

#include <cstring>

namespace q5x {

namespace {

constexpr std::uint8_t kFileSignature[8] { 'K', 'M', '.', 'K', 'M', 'F', 0x1A, 0 };
constexpr std::uint8_t kSubFileSignature[7] { 'K', 'M', '.', 'K', 'M', 'S', 0x1A };
constexpr std::size_t kFileHeaderSize = 28;
constexpr std::size_t kEntrySize = 16;
constexpr std::uint16_t kHighestFormat = 5;

std::uint32_t Le(const std::uint8_t* b, std::size_t n)
{
    std::uint32_t v = 0;
    for (std::size_t i = n; i-- > 0;)
        v = v << 8 | b[i];
    return v;
}

bool IsCounted(std::uint8_t tag)
{
    switch (tag) {
    case 0x10:
    case 0x18:
    case 0x19:
    case 0x20:
    case 0x21:
    case 0x22:
        return true;
    default:
        return false;
    }
}

} // namespace

bool ChunkFile::Seek(std::uint64_t offset)
{
    // A window size of 0 means no window, as while the directory is read. The offset just past the
    // last byte is allowed.
    if (windowSize_ > 0 && offset > windowSize_)
        return false;
    std::uint64_t absolute = windowStart_ + offset;
    if (absolute > static_cast<std::uint64_t>(INT64_MAX) ||
        std::fseek(file_, static_cast<long>(absolute), SEEK_SET) != 0)
        return false;
    position_ = offset;
    return true;
}

bool ChunkFile::Read(void* bytes, std::size_t count)
{
    // The position is compared first, so that the subtraction cannot wrap below zero.
    if (windowSize_ > 0 && (position_ > windowSize_ || count > windowSize_ - position_))
        return false;
    auto* out = static_cast<std::uint8_t*>(bytes);
    std::size_t done = 0;
    while (done < count) {
        std::size_t piece = std::min<std::size_t>(count - done, 16384);
        std::size_t n = std::fread(out + done, 1, piece, file_);
        done += n;
        if (n < piece)
            break;
    }
    // A short read still moves the position by the bytes that came.
    position_ += done;
    return done == count;
}

std::optional<std::uint16_t> ChunkFile::ReadU16()
{
    std::uint8_t b[2];
    if (!Read(b, 2))
        return std::nullopt;
    return static_cast<std::uint16_t>(Le(b, 2));
}

std::optional<std::uint32_t> ChunkFile::ReadLength()
{
    std::uint8_t b[4];
    // Format 0 stores lengths in 2 bytes, later formats in 4; HeaderSize() adds the tag byte to
    // the same widths.
    std::size_t n = format_ == 0 ? 2 : 4;
    if (!Read(b, n))
        return std::nullopt;
    return Le(b, n);
}

bool ChunkFile::CheckHeader()
{
    windowStart_ = windowSize_ = 0;
    std::uint8_t header[kFileHeaderSize];
    if (!Seek(0) || !Read(header, sizeof header) ||
        std::memcmp(header, kFileSignature, sizeof kFileSignature) != 0)
        return false;
    return static_cast<std::int16_t>(Le(header + 8, 2)) <= 1;
}

bool ChunkFile::SelectEntry(unsigned index)
{
    std::uint8_t header[kFileHeaderSize];
    // The directory is addressed from the start of the file, so the window of an earlier entry has
    // to go first.
    windowStart_ = windowSize_ = 0;
    if (!Seek(0) || !Read(header, sizeof header) || index >= Le(header + 22, 2))
        return false;
    std::uint8_t entry[kEntrySize];
    // Entries follow the 28-byte file header: entry 2 lies at 28 + 2 * 16 = 60.
    if (!Seek(kFileHeaderSize + std::uint64_t { kEntrySize } * index) || !Read(entry, sizeof entry))
        return false;
    windowStart_ = Le(entry, 4);
    windowSize_ = Le(entry + 4, 4);
    entryType_ = static_cast<std::uint16_t>(Le(entry + 8, 2));
    // Only the counter is reset; the file itself still stands behind the directory entry, so a
    // Seek has to come before the next Read.
    position_ = 0;
    return true;
}

bool ChunkFile::OpenSubFile()
{
    std::uint8_t signature[8];
    if (!Seek(0) || !Read(signature, sizeof signature) ||
        std::memcmp(signature, kSubFileSignature, sizeof kSubFileSignature) != 0 ||
        signature[7] != 0)
        return false;
    auto skip = ReadU16();
    auto format = ReadU16();
    if (!skip || !format || *format > kHighestFormat)
        return false;
    format_ = *format;
    // The skip count starts behind its own two bytes, at offset 10, and so covers the format word:
    // a skip of 2 puts the records at 12.
    recordsStart_ = 10 + std::uint64_t { *skip };
    return true;
}

bool ChunkFile::FindRecord0()
{
    std::uint64_t at = recordsStart_;
    for (;;) {
        std::uint8_t tag = 0;
        if (!Seek(at) || !Read(&tag, 1))
            return false;
        auto length = ReadLength();
        if (!length)
            return false;
        if (IsCounted(tag)) {
            recordStart_ = at;
            recordLength_ = *length;
            return true;
        }
        // Records tagged 0x11 are stepped over; another uncounted tag ends the search.
        if (tag != 0x11)
            return false;
        at += HeaderSize() + *length;
    }
}

bool ChunkFile::FindField(std::uint8_t tag)
{
    const std::uint64_t end = recordStart_ + HeaderSize() + recordLength_;
    std::uint64_t at = recordStart_ + HeaderSize();
    while (at < end) {
        std::uint8_t fieldTag = 0;
        if (!Seek(at) || !Read(&fieldTag, 1))
            return false;
        auto length = ReadLength();
        if (!length)
            return false;
        if (fieldTag == tag)
            return true;
        // In format 1, a field at 40 with 20 bytes of payload is followed by one at 40 + 5 + 20 =
        // 65.
        at += HeaderSize() + *length;
    }
    return false;
}

} // namespace q5x
