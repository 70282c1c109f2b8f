#pragma once
// Constant picture data the kernel draws: icons with their colour maps, and bitmap fonts.
#include <cstdint>

namespace draw {

struct GfxColourMap {
    std::int32_t count = 0; // at most 16; a larger map draws nothing
    std::uint8_t transparent = 0; // nonzero: pixel value 0 is not drawn
    const std::uint32_t* colours = nullptr; // 0x00BBGGRR each, or absent for the identity map
};

struct GfxIcon {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t stride = 0; // bytes per row
    std::uint16_t bpp = 0; // 1, 2 or 4, packed from the most significant bit
    const std::uint8_t* data = nullptr;
    const GfxColourMap* map = nullptr;
};

struct GfxGlyph {
    std::uint8_t width = 0;
    std::uint8_t advance = 0;
    std::uint8_t stride = 0;
    const std::uint8_t* bitmap = nullptr; // 1 bit per pixel, the font's height in rows
};

struct GfxGlyphRange {
    std::uint16_t first = 0;
    std::uint16_t last = 0; // inclusive
    const GfxGlyph* glyphs = nullptr;
    const GfxGlyphRange* next = nullptr;
};

struct GfxFont {
    std::uint8_t height = 0;
    std::uint8_t lineAdvance = 0;
    const GfxGlyphRange* ranges = nullptr;

    const GfxGlyph* Find(unsigned code) const
    {
        for (const GfxGlyphRange* r = ranges; r; r = r->next)
            if (code >= r->first && code <= r->last)
                return &r->glyphs[code - r->first];
        return nullptr;
    }
};

extern const GfxFont FontText16;
extern const GfxFont FontText25;
extern const GfxFont FontDigits37;
extern const GfxFont FontDigits46;

// Codes of the special pictures in the fonts.
namespace glyph {
inline constexpr unsigned Phi = 134;
inline constexpr unsigned CosPhi = 135;
inline constexpr unsigned Total = 136;
inline constexpr unsigned ArrowUnderBar = 176;
inline constexpr unsigned PlusMinus = 177;
inline constexpr unsigned Pair12 = 178;
inline constexpr unsigned Pair23 = 179;
inline constexpr unsigned Pair31 = 180;
} // namespace glyph

} // namespace draw
