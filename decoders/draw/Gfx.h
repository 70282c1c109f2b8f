#pragma once
// The drawing state and primitives of the logger screen: colour slots, mode, clip, lines,
// spans, circles, bitmaps and text, all drawing into one frame buffer. One caller at a
// time; nothing here allocates.
#include "decoders/draw/FrameBuffer.h"
#include "decoders/draw/GfxTypes.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace draw {

enum GfxModeFlags : std::uint8_t {
    ModeTransparent = 2, // bitmaps skip value 0, glyphs skip their background
    ModeSwapped = 4, // slots 0 and 1 exchanged
};

enum GfxAlign : std::uint16_t { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };
enum GfxGlyphMode : std::uint16_t { GlyphOpaque = 0, GlyphTransparent = 2 };

enum class ValueTemplate { Fixed, ForcedSign };

// Records hold at most 4 decimals; more would reach past the instrument's divisor table.
inline constexpr unsigned kMaxValueDecimals = 4;

// A raw record value divided by 10 to the power of its decimals.
inline double ScaleRaw(long long raw, unsigned decimals)
{
    constexpr double kDivisors[kMaxValueDecimals + 1] = { 1, 10, 100, 1000, 10000 };
    return double(raw) / kDivisors[decimals < kMaxValueDecimals ? decimals : kMaxValueDecimals];
}

// Rewrites the escaped pairs (225, low) of a double-byte text to (low, 0) in place, within
// its field.
void FixDoubleByteText(std::span<std::uint8_t> field);

// What the title bar saves around its date and restores afterwards.
struct GfxTextAttributes {
    std::uint32_t fillIndex = 0;
    std::uint32_t penIndex = 0;
    std::uint8_t lineWidth = 1;
    std::uint8_t lineStyle = 0;
    const GfxFont* font = nullptr;
    std::int16_t leftMargin = 0;
    std::int16_t cursorX = 0;
    std::int16_t cursorY = 0;
    std::uint16_t glyphMode = GlyphOpaque;
    std::uint16_t align = AlignLeft;
};

class Gfx {
public:
    Gfx();

    FrameBuffer& Frame() { return frame_; }
    const FrameBuffer& Frame() const { return frame_; }

    // Kernel
    void GfxInit();
    void GfxSetFillColour(std::uint32_t rgb);
    void GfxSetPenColour(std::uint32_t rgb);
    std::uint8_t GfxSetMode(std::uint8_t flags);
    void GfxSetClip(int x0, int y0, int x1, int y1);
    void GfxPutPixel(int x, int y, std::uint8_t index);
    void GfxPlot(int x, int y);
    void GfxHLine(int x1, int y, int x2);
    void GfxVLine(int x, int y1, int y2);
    void GfxFillSpans(int x1, int y1, int x2, int y2);
    void GfxFillRect(int x1, int y1, int x2, int y2);
    std::uint8_t GfxSetLineWidth(std::uint8_t width);
    std::uint8_t GfxSetLineStyle(std::uint8_t style);
    void GfxLine(int x1, int y1, int x2, int y2);
    void GfxCircle(int cx, int cy, int r);
    void GfxBlit(int x, int y, int w, int h, int bpp, int stride, const std::uint8_t* data,
        const GfxColourMap* map);
    void GfxDrawIcon(const GfxIcon& icon, int x, int y);

    std::uint8_t Slot(int i) const { return slots_[i & 1]; }
    std::uint8_t Mode() const { return mode_; }
    std::uint8_t LineStyle() const { return lineStyle_; }

    // Text. Strings are byte strings bounded by their view: a zero byte ends them outside
    // double-byte mode.
    const GfxFont* GfxSetFont(const GfxFont* font);
    std::uint16_t GfxSetTextAlign(std::uint16_t align);
    std::uint16_t GfxSetGlyphMode(std::uint16_t mode);
    void GfxMoveText(int x, int y);
    void GfxPutChar(unsigned code);
    void GfxPutString(std::string_view text);
    int GfxTextWidth(std::string_view text) const;
    void GfxText(std::string_view text, int x, int y);
    // Formats value with the given decimals (at most 4) and an optional trailing code; a
    // result is cut to the 11 characters of the instrument's buffer.
    void DrawScaledValue(ValueTemplate form, unsigned decimals, double value, bool atPosition,
        int x, int y, char suffix = 0);

    const GfxFont* Font() const { return font_; }
    int TextX() const { return cursorX_; }
    int TextY() const { return cursorY_; }

    GfxTextAttributes SaveAttributes() const;
    void RestoreAttributes(const GfxTextAttributes& saved);

private:
    template<class Visit> static void ForEachCode(std::string_view text, Visit&& visit);
    void PaintPixel(int x, int y, std::uint8_t index);
    void BlitRow(int x, int y, int w, int bpp, const std::uint8_t* row, const std::uint8_t* map);
    const std::uint8_t* MapIndices(const GfxColourMap* map, int bpp);

    FrameBuffer frame_ {};
    std::array<std::uint8_t, 2> slots_ {};
    std::uint32_t fillIndex_ = 15;
    std::uint32_t penIndex_ = 0;
    std::uint8_t mode_ = 0;
    std::int16_t clipX0_ = 0, clipY0_ = 0, clipX1_ = kScreenWidth - 1, clipY1_ = kScreenHeight - 1;
    std::uint8_t lineWidth_ = 1;
    std::uint8_t lineStyle_ = 0;

    const GfxColourMap* cachedMap_ = nullptr;
    std::array<std::uint8_t, 16> cachedIndices_ {};
    std::array<std::uint8_t, 16> scratchIndices_ {};

    const GfxFont* font_ = &FontText16;
    std::int16_t cursorX_ = 0, cursorY_ = 0, leftMargin_ = 0;
    std::uint16_t align_ = AlignLeft;
    std::uint16_t glyphMode_ = GlyphOpaque;
    char decimalChar_ = '.';
};

} // namespace draw
