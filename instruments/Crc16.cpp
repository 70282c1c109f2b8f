/*
 * Wraps Boost's table-driven CRC in one template, so that the two public checks differ only in the
 * polynomial, a compile-time argument; the initial value is set at run time by reset, before the
 * bytes are processed.
 */
#include "instruments/Crc16.h"

#include <boost/crc.hpp>

namespace instruments {

namespace {

template<std::uint16_t Polynomial>
std::uint16_t Crc16(std::uint16_t initial, const std::uint8_t* data, std::uint16_t length)
{
    boost::crc_optimal<16, Polynomial, 0, 0, false, false> crc;
    crc.reset(initial);
    crc.process_bytes(data, length);
    return crc.checksum();
}

} // namespace

std::uint16_t Crc16Ccitt(std::uint16_t initial, const std::uint8_t* data, std::uint16_t length)
{
    return Crc16<0x1021>(initial, data, length);
}

std::uint16_t Crc16Poly8005(std::uint16_t initial, const std::uint8_t* data, std::uint16_t length)
{
    return Crc16<0x8005>(initial, data, length);
}

} // namespace instruments
