#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

namespace q5x {

// Assembles the frames of a log-store file one at a time: items appended to a buffer, then
// the end item, the item count, the CRC and the frame number. Every number little-endian.
class LogStoreFrameBuilder {
public:
    // Starts a new file: the first closed frame carries number 1.
    void Restart();
    void BeginFrame();

    void PutBytes(const void* bytes, std::size_t count);
    void PutU8(std::uint8_t value);
    void PutU16(std::uint16_t value);
    void PutU32(std::uint32_t value);
    // The low 48 bits.
    void PutU48(std::uint64_t value);
    void PutFloat(float value);

    void PutWiring(std::uint8_t code);
    void PutStartDate(std::uint16_t year, std::uint8_t month, std::uint8_t day);
    void PutStartTime(
        std::uint8_t hour, std::uint8_t minute, std::uint8_t second, std::uint16_t millisecond);
    void PutRecordTime(std::uint64_t ms);
    void PutSampleTime(std::uint64_t us);
    // Milliseconds from the start; an event before it gives the 48-bit two's complement of
    // its negative offset.
    void PutEventTime(unsigned phase, std::uint64_t ms);
    void PutEvent(std::uint16_t id, unsigned phase, float value, std::uint32_t durationMs);
    void PutQuantityScale(std::uint16_t word, float gain, float offset);
    void PutQuantityValues(std::uint16_t word, std::uint16_t status, std::uint16_t a,
        std::uint16_t b, std::uint16_t c);

    // Appends the end item and the trailer; the frame is then ready in Frame().
    void CloseFrame(unsigned endIndex, std::uint16_t itemCount);
    std::span<const std::uint8_t> Frame() const { return frame_; }
    std::uint16_t FrameNumber() const { return frameNumber_; }
    // One write per frame.
    bool WriteFrame(std::FILE* file) const;

private:
    std::vector<std::uint8_t> frame_;
    std::uint16_t frameNumber_ = 0;
};

} // namespace q5x
