#pragma once
// The sixteen fixed colours of the logger screen, as 0x00BBGGRR values.
#include <array>
#include <cstdint>

namespace draw {

inline constexpr std::array<std::uint32_t, 16> GfxPalette = {
    0xFFFFFF,
    0x00FFFF,
    0xFF80FF,
    0x8080FF,
    0x80FFFF,
    0x80FF80,
    0xFF8080,
    0x696969,
    0xD3D3D3,
    0x2A2AA5,
    0x8B008B,
    0x0000FF,
    0xFFFF00,
    0x00FF00,
    0xFF0000,
    0x000000,
};

namespace colour {
inline constexpr std::uint32_t White = 0xFFFFFF;
inline constexpr std::uint32_t Yellow = 0x00FFFF;
inline constexpr std::uint32_t LightYellow = 0x80FFFF;
inline constexpr std::uint32_t LightBlue = 0xFF8080;
inline constexpr std::uint32_t DimGrey = 0x696969;
inline constexpr std::uint32_t LightGrey = 0xD3D3D3;
inline constexpr std::uint32_t Brown = 0x2A2AA5;
inline constexpr std::uint32_t DarkMagenta = 0x8B008B;
inline constexpr std::uint32_t Red = 0x0000FF;
inline constexpr std::uint32_t Green = 0x00FF00;
inline constexpr std::uint32_t Blue = 0xFF0000;
inline constexpr std::uint32_t Black = 0x000000;
} // namespace colour

// Exact match first, else the smallest sum of squared channel differences (lowest index on ties).
std::uint8_t GfxNearestColour(std::uint32_t rgb);

} // namespace draw
