#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace q5x {

struct LogStoreItem {
    std::uint16_t word = 0;
    std::span<const std::uint8_t> payload;
};

// One frame's items before its end item, and its trailer.
struct LogStoreFrame {
    std::vector<LogStoreItem> items;
    unsigned endIndex = 0;
    std::uint16_t itemCount = 0;
    std::uint16_t crc = 0;
    std::uint16_t frameNumber = 0;
};

enum class LogStoreFrameStatus { Good, EndOfFile, Truncated, UnknownItem, BadCrc };

// Walks the frames of a log-store file held in memory and refuses a frame whose CRC does
// not match, that breaks off, or that holds an id the file never uses. After a refusal the
// reader stays at the refused frame.
class LogStoreFrameReader {
public:
    explicit LogStoreFrameReader(std::span<const std::uint8_t> file);

    LogStoreFrameStatus Next(LogStoreFrame& frame);
    std::size_t Offset() const { return offset_; }

private:
    std::span<const std::uint8_t> file_;
    std::size_t offset_ = 0;
};

} // namespace q5x
