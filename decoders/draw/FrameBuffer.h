#pragma once
// The logger screen as 4-bit palette indices, laid out like the rows of a 4-bit bitmap:
// row 0 at the top, two pixels per byte, the even pixel in the high nibble.
#include <array>
#include <cstddef>
#include <cstdint>

namespace draw {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 240;
inline constexpr int kFrameRowBytes = kScreenWidth / 2;
inline constexpr std::size_t kFrameBytes = std::size_t(kFrameRowBytes) * kScreenHeight;

using FrameBuffer = std::array<std::uint8_t, kFrameBytes>;

inline std::uint8_t FramePixel(const FrameBuffer& frame, int x, int y)
{
    const std::uint8_t byte = frame[std::size_t(y) * kFrameRowBytes + std::size_t(x) / 2];
    return (x & 1) ? byte & 0x0F : byte >> 4;
}

} // namespace draw
