#pragma once
// The 6280 logger's data frames as the instrument sends them: "{102,dat,", the 24-bit data
// length, a spare byte, two leading data bytes, the payload, CRC-16/UMTS over the data, "}\r".
#include "instruments/Crc16.h"

#include <cstdint>
#include <string>
#include <vector>

namespace loggertest {

inline std::string LoggerFrame(const std::vector<std::uint8_t>& payload)
{
    std::string data(2, '\0');
    data.append(payload.begin(), payload.end());
    const auto length = static_cast<std::uint32_t>(data.size());
    const std::uint16_t crc = instruments::Crc16Poly8005(
        0, reinterpret_cast<const std::uint8_t*>(data.data()), static_cast<std::uint16_t>(length));
    std::string frame = "{102,dat,";
    for (int shift : { 0, 8, 16 })
        frame.push_back(static_cast<char>(length >> shift & 0xFF));
    frame.push_back('\0');
    frame += data;
    frame.push_back(static_cast<char>(crc & 0xFF));
    frame.push_back(static_cast<char>(crc >> 8));
    return frame + "}\r";
}

// The frame with its two CRC bytes exchanged.
inline std::string SwapCrc(std::string frame)
{
    std::swap(frame[frame.size() - 4], frame[frame.size() - 3]);
    return frame;
}

} // namespace loggertest
