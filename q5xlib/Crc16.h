#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace q5x {

// CRC-16/XMODEM: polynomial 0x1021, start 0, no reflection, no final XOR. Used for the
// blocks on the line and for the frames of the log-store file.
std::uint16_t Crc16(std::span<const std::uint8_t> bytes);

} // namespace q5x
