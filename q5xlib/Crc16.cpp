/*
 * Runs the bytes through Boost's table-driven CRC in one pass; empty input gives 0.
 */
#include "q5xlib/Crc16.h"

#include <boost/crc.hpp>

namespace q5x {

std::uint16_t Crc16(std::span<const std::uint8_t> bytes)
{
    boost::crc_optimal<16, 0x1021, 0, 0, false, false> crc;
    crc.process_bytes(bytes.data(), bytes.size());
    return crc.checksum();
}

} // namespace q5x
