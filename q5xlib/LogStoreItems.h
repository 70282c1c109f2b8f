#pragma once

#include <cstdint>

namespace q5x {

// Item ids of the log-store file. An item word is id × 32 + index (channel, phase or
// sub-number, 0 to 31).
namespace item {
inline constexpr std::uint16_t kWiring = 256;
inline constexpr std::uint16_t kStartDate = 257;
inline constexpr std::uint16_t kStartTime = 258;
inline constexpr std::uint16_t kRecordTime = 259;
inline constexpr std::uint16_t kEventTime = 260;
inline constexpr std::uint16_t kDip = 261;
inline constexpr std::uint16_t kSwell = 262;
inline constexpr std::uint16_t kInterruption = 263;
inline constexpr std::uint16_t kRapidVoltageChange = 264;
inline constexpr std::uint16_t kFrameEnd = 265;
inline constexpr std::uint16_t kFirstQuantity = 266;
inline constexpr std::uint16_t kSampleTime = 768;
inline constexpr std::uint16_t kVoltageWave = 769;
inline constexpr std::uint16_t kCurrentWave = 770;
inline constexpr std::uint16_t kLastQuantity = 770;
} // namespace item

constexpr std::uint16_t ItemWord(std::uint16_t id, unsigned index)
{
    return static_cast<std::uint16_t>(id * 32 + (index & 31));
}
constexpr std::uint16_t ItemId(std::uint16_t word)
{
    return word >> 5;
}
constexpr unsigned ItemIndex(std::uint16_t word)
{
    return word & 31;
}

// Payload bytes after the item word; -1 for an id the file never holds. Quantity items have
// 8 bytes in every frame: gain and offset in the header, status and three values elsewhere.
constexpr int ItemPayloadSize(std::uint16_t id)
{
    switch (id) {
    case item::kWiring:
        return 1;
    case item::kStartDate:
        return 4;
    case item::kStartTime:
        return 5;
    case item::kRecordTime:
    case item::kEventTime:
    case item::kSampleTime:
        return 6;
    case item::kDip:
    case item::kSwell:
    case item::kInterruption:
    case item::kRapidVoltageChange:
        return 8;
    case item::kFrameEnd:
        return 0;
    default:
        return id >= item::kFirstQuantity && id <= item::kLastQuantity ? 8 : -1;
    }
}

} // namespace q5x
