#pragma once
// The two frame checks of the instruments' serial protocols: MSB first, table-driven, no
// reflection, no final XOR. With length 0 the result is the initial value.
#include <cstdint>

namespace instruments {

// Polynomial 0x1021; from 0 it is CRC-16/XMODEM (the recorder's XMODEM-1K packets).
std::uint16_t Crc16Ccitt(std::uint16_t initial, const std::uint8_t* data, std::uint16_t length);
// Polynomial 0x8005; from 0 it is CRC-16/UMTS (the logger's and the clamp meter's frames).
std::uint16_t Crc16Poly8005(std::uint16_t initial, const std::uint8_t* data, std::uint16_t length);

} // namespace instruments
