#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace q5x {

// A received block sits in the reply buffer with its three header bytes (flags, length).
inline constexpr std::size_t kMaxReceivedPayload = 2009;
// A sent block is built in 2,008 bytes: flags, length, data, CRC.
inline constexpr std::size_t kMaxSentData = 2003;

inline constexpr std::uint8_t kLastBlockFlag = 0x01;
inline constexpr std::uint8_t kSentBlockFlag = 0x80;

// Flags, big-endian length, data and the CRC over those, high byte first; the "#0" before
// and the CR after go on the line separately. Data beyond kMaxSentData is not sent.
std::vector<std::uint8_t> BuildSentFrame(std::span<const std::uint8_t> data, bool last);

} // namespace q5x
