/*
 * Packs recorder values into six-byte records and strings them into one memory image. The record
 * functions take their first byte from head, except for transient samples, which keep data bits
 * there. Records are chained into an Image with <<, and call order is memory order. Fields are
 * shifted into place without range checks.
 */
#pragma once
// Builds KS6250 memory images record by record, for the decoder tests and the recorder
// simulator alike.
#include <array>
#include <cstdint>
#include <vector>

namespace recorder_image {

using Record = std::array<std::uint8_t, 6>;

struct Stamp {
    int year = 12; // 99 is 1999, anything else 2000 + year
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
};

inline std::uint8_t head(int type, int channel)
{
    // The channel takes the top three bits and the type the lower five: type 21 on channel 1 gives
    // 32 + 21 = 53.
    return static_cast<std::uint8_t>(channel << 5 | (type & 0x1F));
}

// Types 6, 7, 9, 10 and 21.
inline Record TimeStamp(int type, const Stamp& s, int channel = 0)
{
    // The month straddles two bytes: for year 12, month 11, day 10, byte 1 is 24 | 1 = 25 and byte
    // 2 is 3 << 5 | 10 = 106.
    return { head(type, channel), static_cast<std::uint8_t>(s.year << 1 | s.month >> 3),
        static_cast<std::uint8_t>((s.month & 7) << 5 | s.day),
        static_cast<std::uint8_t>(s.hour << 3 | s.minute >> 3),
        static_cast<std::uint8_t>((s.minute & 7) << 5 | s.second >> 1),
        static_cast<std::uint8_t>((s.second & 1) << 7 | s.hundredths) };
}

// Three 12-bit fields (types 2, 18 and 23); high is the upper nibble of byte 1.
inline Record ThreeFields(int type, int high, int maximum, int average, int minimum)
{
    return { head(type, 0), static_cast<std::uint8_t>(high << 4 | (maximum >> 8 & 0x0F)),
        static_cast<std::uint8_t>(maximum), static_cast<std::uint8_t>(average >> 4 & 0xFF),
        static_cast<std::uint8_t>((average & 0x0F) << 4 | (minimum >> 8 & 0x0F)),
        static_cast<std::uint8_t>(minimum) };
}

inline Record HalfCycle(int channel, int maximum, int average, int minimum)
{
    // The channel goes into the upper nibble of byte 1, so the header byte stays 18 whatever the
    // channel.
    return ThreeFields(18, channel, maximum, average, minimum);
}

// Types 4 (dip) and 16 (swell); duration in quarter cycles.
inline Record DipOrSwell(int type, int channel, int minute, int second, int extreme, int duration)
{
    return { head(type, channel), static_cast<std::uint8_t>(second << 2 | minute >> 4),
        static_cast<std::uint8_t>((minute & 0x0F) << 4 | (extreme >> 8 & 0x0F)),
        static_cast<std::uint8_t>(extreme), static_cast<std::uint8_t>(duration >> 8),
        static_cast<std::uint8_t>(duration) };
}

inline Record Harmonics(int channel, int orderCode, std::array<std::uint8_t, 4> magnitudes)
{
    return { head(1, channel), static_cast<std::uint8_t>(orderCode), magnitudes[0], magnitudes[1],
        magnitudes[2], magnitudes[3] };
}

// Pst = integer + fraction / 256.
inline Record Flicker(int channel, int integer, int fraction)
{
    return { head(11, channel), static_cast<std::uint8_t>(integer),
        static_cast<std::uint8_t>(fraction), 0, 0, 0 };
}

// Three 14-bit samples, packed from the top bit of byte 0.
inline Record TransientSamples(int s1, int s2, int s3)
{
    // Masking the unsigned value keeps the low 14 bits of the two's complement, so -1 becomes
    // 0x3FFF.
    const auto a = static_cast<unsigned>(s1) & 0x3FFF;
    const auto b = static_cast<unsigned>(s2) & 0x3FFF;
    const auto c = static_cast<unsigned>(s3) & 0x3FFF;
    return { static_cast<std::uint8_t>((a >> 12) << 6 | 20), static_cast<std::uint8_t>(a >> 4),
        static_cast<std::uint8_t>((a & 0x0F) << 4 | b >> 10), static_cast<std::uint8_t>(b >> 2),
        static_cast<std::uint8_t>((b & 0x03) << 6 | c >> 8), static_cast<std::uint8_t>(c) };
}

class Image {
public:
    Image& operator<<(const Record& record)
    {
        bytes_.insert(bytes_.end(), record.begin(), record.end());
        return *this;
    }
    // Refers to the live buffer: its size is the offset of the next record, and a further << may
    // invalidate iterators into it.
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace recorder_image
