/*
 * Builds one outgoing block in order: header, data, then the CRC, which has to be taken before its
 * own two bytes are appended.
 */
#include "q5xlib/BlockFrame.h"

#include "q5xlib/Crc16.h"

#include <algorithm>

namespace q5x {

std::vector<std::uint8_t> BuildSentFrame(std::span<const std::uint8_t> data, bool last)
{
    std::size_t length = std::min(data.size(), kMaxSentData);
    std::vector<std::uint8_t> frame;
    // Three header bytes and two CRC bytes.
    frame.reserve(length + 5);
    frame.push_back(static_cast<std::uint8_t>(kSentBlockFlag | (last ? kLastBlockFlag : 0)));
    // 300 data bytes give 0x01, 0x2C.
    frame.push_back(static_cast<std::uint8_t>(length >> 8));
    frame.push_back(static_cast<std::uint8_t>(length & 0xFF));
    frame.insert(frame.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length));
    std::uint16_t crc = Crc16(frame);
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    return frame;
}

} // namespace q5x
