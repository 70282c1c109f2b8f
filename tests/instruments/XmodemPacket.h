#pragma once
// XMODEM packets as a sender puts them on the line, for the receiver's tests.
#include "instruments/Crc16.h"
#include "instruments/XmodemReceiver.h"

#include <cstdint>
#include <vector>

namespace xmodem_test {

// A packet of a 1024-byte block (STX) or a 128-byte one (SOH).
// GCC 12 reports the copies of std::vector's insert it inlines here, after a list-initialised
// vector, as reading and writing out of bounds; they stay within both vectors.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
inline std::vector<std::uint8_t> Packet(int number, const std::vector<std::uint8_t>& data)
{
    using instruments::XmodemReceiver;
    std::vector<std::uint8_t> packet { data.size() == 128 ? XmodemReceiver::SOH
                                                          : XmodemReceiver::STX,
        static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(255 - (number & 0xFF)) };
    packet.insert(packet.end(), data.begin(), data.end());
    const auto crc =
        instruments::Crc16Ccitt(0, data.data(), static_cast<std::uint16_t>(data.size()));
    packet.push_back(static_cast<std::uint8_t>(crc >> 8));
    packet.push_back(static_cast<std::uint8_t>(crc));
    return packet;
}
#pragma GCC diagnostic pop

} // namespace xmodem_test
