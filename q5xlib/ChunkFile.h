#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace q5x {

// Reads the parts of a limit file (a chunk file) that hold a limit set: the directory, one
// entry's sub-file, its records and their fields. Reads and positions count from the
// selected entry's start and never leave its window.
class ChunkFile {
public:
    explicit ChunkFile(std::FILE* file) : file_(file) { }

    // The file header's signature and version; false for anything else.
    bool CheckHeader();
    // Makes entry `index` of the directory the window; false past the last entry.
    bool SelectEntry(unsigned index);
    std::uint16_t EntryType() const { return entryType_; }
    // Checks the selected entry's sub-file header and finds where its records begin.
    bool OpenSubFile();
    // The first counted record; false when the list has none.
    bool FindRecord0();
    // The payload of the current record's first field with the tag; false when there is none.
    bool FindField(std::uint8_t tag);

    bool Seek(std::uint64_t offset);
    std::uint64_t Tell() const { return position_; }
    bool Read(void* bytes, std::size_t count);
    std::optional<std::uint16_t> ReadU16();

private:
    std::optional<std::uint32_t> ReadLength();
    std::size_t HeaderSize() const { return format_ == 0 ? 3 : 5; }

    std::FILE* file_;
    std::uint64_t windowStart_ = 0;
    std::uint64_t windowSize_ = 0;
    std::uint64_t position_ = 0;
    std::uint16_t entryType_ = 0;
    std::uint16_t format_ = 0;
    std::uint64_t recordsStart_ = 0;
    std::uint64_t recordStart_ = 0;
    std::uint32_t recordLength_ = 0;
};

} // namespace q5x
