/*
 * Serialises log-store frames into one byte buffer that is reused from frame to frame. The typed
 * item methods write an item word followed by its payload, all through the little-endian number
 * writers. A frame runs from BeginFrame through its items to CloseFrame, then WriteFrame; the
 * frame number lives outside the buffer and so survives BeginFrame.
 */
#include "q5xlib/LogStoreFrameBuilder.h"

#include "q5xlib/Crc16.h"
#include "q5xlib/LogStoreItems.h"

#include <bit>

namespace q5x {

void LogStoreFrameBuilder::Restart()
{
    frameNumber_ = 0;
    frame_.clear();
}

void LogStoreFrameBuilder::BeginFrame()
{
    frame_.clear();
}

void LogStoreFrameBuilder::PutBytes(const void* bytes, std::size_t count)
{
    const auto* begin = static_cast<const std::uint8_t*>(bytes);
    frame_.insert(frame_.end(), begin, begin + count);
}

void LogStoreFrameBuilder::PutU8(std::uint8_t value)
{
    frame_.push_back(value);
}

void LogStoreFrameBuilder::PutU16(std::uint16_t value)
{
    PutU8(static_cast<std::uint8_t>(value));
    PutU8(static_cast<std::uint8_t>(value >> 8));
}

void LogStoreFrameBuilder::PutU32(std::uint32_t value)
{
    PutU16(static_cast<std::uint16_t>(value));
    PutU16(static_cast<std::uint16_t>(value >> 16));
}

void LogStoreFrameBuilder::PutU48(std::uint64_t value)
{
    // Low half first, then bits 32 to 47: 0x123456789ABC becomes BC 9A 78 56 34 12. Bits 48 and up
    // are dropped by the narrowing cast.
    PutU32(static_cast<std::uint32_t>(value));
    PutU16(static_cast<std::uint16_t>(value >> 32));
}

void LogStoreFrameBuilder::PutFloat(float value)
{
    PutU32(std::bit_cast<std::uint32_t>(value));
}

void LogStoreFrameBuilder::PutWiring(std::uint8_t code)
{
    PutU16(ItemWord(item::kWiring, 0));
    PutU8(code);
}

void LogStoreFrameBuilder::PutStartDate(std::uint16_t year, std::uint8_t month, std::uint8_t day)
{
    PutU16(ItemWord(item::kStartDate, 0));
    PutU16(year);
    PutU8(month);
    PutU8(day);
}

void LogStoreFrameBuilder::PutStartTime(
    std::uint8_t hour, std::uint8_t minute, std::uint8_t second, std::uint16_t millisecond)
{
    PutU16(ItemWord(item::kStartTime, 0));
    PutU8(hour);
    PutU8(minute);
    PutU8(second);
    PutU16(millisecond);
}

void LogStoreFrameBuilder::PutRecordTime(std::uint64_t ms)
{
    PutU16(ItemWord(item::kRecordTime, 0));
    PutU48(ms);
}

void LogStoreFrameBuilder::PutSampleTime(std::uint64_t us)
{
    PutU16(ItemWord(item::kSampleTime, 0));
    PutU48(us);
}

void LogStoreFrameBuilder::PutEventTime(unsigned phase, std::uint64_t ms)
{
    PutU16(ItemWord(item::kEventTime, phase));
    PutU48(ms);
}

void LogStoreFrameBuilder::PutEvent(
    std::uint16_t id, unsigned phase, float value, std::uint32_t durationMs)
{
    PutU16(ItemWord(id, phase));
    PutFloat(value);
    PutU32(durationMs);
}

void LogStoreFrameBuilder::PutQuantityScale(std::uint16_t word, float gain, float offset)
{
    // The caller passes a complete item word here, id and index already combined, unlike in
    // PutEvent.
    PutU16(word);
    PutFloat(gain);
    PutFloat(offset);
}

void LogStoreFrameBuilder::PutQuantityValues(
    std::uint16_t word, std::uint16_t status, std::uint16_t a, std::uint16_t b, std::uint16_t c)
{
    PutU16(word);
    PutU16(status);
    PutU16(a);
    PutU16(b);
    PutU16(c);
}

void LogStoreFrameBuilder::CloseFrame(unsigned endIndex, std::uint16_t itemCount)
{
    // The builder keeps no item tally, so itemCount is written as given.
    PutU16(ItemWord(item::kFrameEnd, endIndex));
    PutU16(itemCount);
    // The CRC is taken before it is appended, so it covers the items, the end item and the count,
    // but neither itself nor the frame number.
    PutU16(Crc16(frame_));
    // Counts up before writing, so the first frame after Restart gets 1; after 65535 the number
    // wraps to 0.
    PutU16(++frameNumber_);
}

bool LogStoreFrameBuilder::WriteFrame(std::FILE* file) const
{
    return std::fwrite(frame_.data(), 1, frame_.size(), file) == frame_.size();
}

} // namespace q5x
