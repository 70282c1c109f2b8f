/*
 * Draws points, lines, filled areas, circles and bitmaps into the 4-bit frame. Colours are turned
 * into palette indices when they are set and kept in two slots; lines and points read slot 1, and
 * a fill exchanges the slots for its duration. Each primitive clips its own output and then writes
 * through GfxPutPixel, or straight into the row for long horizontal runs. The setters for mode,
 * line width and line style return the old value so that a caller can put it back.
 */
#include "decoders/draw/Gfx.h"
#include "decoders/draw/GfxPalette.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace draw {

namespace {

// True where position i along a line is left blank. Style 2 skips two pixels and draws two; style
// 1 draws positions 6 to 9 of every 16.
bool DashSkips(std::uint8_t style, int i)
{
    switch (style) {
    case 1:
        return (i + 6) % 16 < 12;
    case 2:
        return i % 4 < 2;
    case 3: {
        const int r = i % 20;
        return r < 12 || (r >= 16 && r < 18);
    }
    case 4: {
        const int r = i % 24;
        return r < 12 || (r >= 16 && r < 18) || (r >= 20 && r < 22);
    }
    default:
        return false;
    }
}

// For bitmaps whose pixel values are palette indices already.
constexpr std::array<std::uint8_t, 16> kIdentityMap = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
    13, 14, 15 };

} // namespace

Gfx::Gfx()
{
    GfxInit();
}

// Index 0 is white in the palette, so the frame is cleared to white although the fill colour is
// black. Mode, line style, alignment and cursor keep their values.
void Gfx::GfxInit()
{
    GfxSetFillColour(0x000000);
    GfxSetPenColour(0xFFFFFF);
    font_ = &FontText16;
    clipX0_ = 0;
    clipY0_ = 0;
    clipX1_ = kScreenWidth - 1;
    clipY1_ = kScreenHeight - 1;
    frame_.fill(0);
    decimalChar_ = '.';
}

void Gfx::GfxSetFillColour(std::uint32_t rgb)
{
    fillIndex_ = GfxNearestColour(rgb);
    // Fill belongs in slot 0, or in slot 1 while the slots are exchanged, so a colour set in
    // either mode stays right after the next change of mode.
    slots_[(mode_ & ModeSwapped) ? 1 : 0] = std::uint8_t(fillIndex_);
}

void Gfx::GfxSetPenColour(std::uint32_t rgb)
{
    penIndex_ = GfxNearestColour(rgb);
    slots_[(mode_ & ModeSwapped) ? 0 : 1] = std::uint8_t(penIndex_);
}

std::uint8_t Gfx::GfxSetMode(std::uint8_t flags)
{
    const std::uint8_t previous = mode_;
    // The slots move only when the swapped bit changes; asking for the mode already set must not
    // exchange them again.
    if ((flags ^ mode_) & ModeSwapped)
        std::swap(slots_[0], slots_[1]);
    mode_ = flags;
    return previous;
}

// Corners are inclusive. They are held to the screen because the drawing methods rely on the clip
// alone to keep GfxPutPixel inside the frame.
void Gfx::GfxSetClip(int x0, int y0, int x1, int y1)
{
    clipX0_ = std::int16_t(std::max(x0, 0));
    clipY0_ = std::int16_t(std::max(y0, 0));
    clipX1_ = std::int16_t(std::min(x1, kScreenWidth - 1));
    clipY1_ = std::int16_t(std::min(y1, kScreenHeight - 1));
}

// Does no bounds check: x must be 0 to 319 and y 0 to 239. The other pixel of the byte is kept; x
// = 5 is the low nibble of the row's byte 2.
void Gfx::GfxPutPixel(int x, int y, std::uint8_t index)
{
    std::uint8_t& byte = frame_[std::size_t(y) * kFrameRowBytes + std::size_t(x) / 2];
    byte = (x & 1) ? std::uint8_t((byte & 0xF0) | (index & 0x0F))
                   : std::uint8_t((byte & 0x0F) | (index << 4));
}

void Gfx::PaintPixel(int x, int y, std::uint8_t index)
{
    // The clip rectangle always lies on the screen, so this is the only guard the pixel needs.
    if (x < clipX0_ || x > clipX1_ || y < clipY0_ || y > clipY1_)
        return;
    GfxPutPixel(x, y, index);
}

void Gfx::GfxPlot(int x, int y)
{
    PaintPixel(x, y, slots_[1]);
}

void Gfx::GfxHLine(int x1, int y, int x2)
{
    if (y < clipY0_ || y > clipY1_)
        return;
    x1 = std::max<int>(x1, clipX0_);
    x2 = std::min<int>(x2, clipX1_);
    if (x2 < x1)
        return;
    const std::uint8_t index = slots_[1];
    // Single pixels are set up to a multiple of four at both ends. For 33 to 50 these are 33 to 35
    // and 48 to 50, leaving 36 to 47 as six whole bytes.
    while (x1 <= x2 && x1 % 4 != 0)
        GfxPutPixel(x1++, y, index);
    while (x2 >= x1 && (x2 + 1) % 4 != 0)
        GfxPutPixel(x2--, y, index);
    // Multiplying by 0x11 puts the index into both nibbles of the byte.
    if (x2 > x1) // whole groups of four pixels remain
        std::memset(&frame_[std::size_t(y) * kFrameRowBytes + std::size_t(x1) / 2], index * 0x11,
            std::size_t(x2 - x1 + 1) / 2);
}

void Gfx::GfxVLine(int x, int y1, int y2)
{
    if (x < clipX0_ || x > clipX1_)
        return;
    y1 = std::max<int>(y1, clipY0_);
    y2 = std::min<int>(y2, clipY1_);
    for (int y = y1; y <= y2; ++y)
        GfxPutPixel(x, y, slots_[1]);
}

void Gfx::GfxFillSpans(int x1, int y1, int x2, int y2)
{
    y1 = std::max<int>(y1, clipY0_);
    y2 = std::min<int>(y2, clipY1_);
    for (int y = y1; y <= y2; ++y)
        GfxHLine(x1, y, x2);
}

void Gfx::GfxFillRect(int x1, int y1, int x2, int y2)
{
    // GfxHLine draws with slot 1, which holds the fill colour in this mode, whether or not the
    // slots were exchanged before.
    const std::uint8_t previous = GfxSetMode(ModeSwapped);
    GfxFillSpans(x1, y1, x2, y2);
    GfxSetMode(previous);
}

std::uint8_t Gfx::GfxSetLineWidth(std::uint8_t width)
{
    return std::exchange(lineWidth_, width);
}

std::uint8_t Gfx::GfxSetLineStyle(std::uint8_t style)
{
    return std::exchange(lineStyle_, style);
}

void Gfx::GfxLine(int x1, int y1, int x2, int y2)
{
    int dx = x2 - x1;
    int dy = y2 - y1;
    if (dx == 0 && dy == 0) {
        GfxPlot(x1, y1);
        return;
    }
    // The loop follows the longer axis, so the line has no gaps, and dx cannot be zero in the
    // division.
    const bool steep = std::abs(dx) < std::abs(dy);
    if (steep) {
        std::swap(x1, y1);
        std::swap(x2, y2);
        std::swap(dx, dy);
    }
    // Starting from the smaller coordinate gives the same pixels and dashes whichever end the
    // caller names first.
    if (dx < 0) {
        dx = -dx;
        dy = -dy;
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // The bias rounds to the nearest pixel, halves away from zero: from (0,0) to (4,-2), i = 1
    // gives (-2 - 2) / 4 = -1.
    const int bias = dy < 0 ? -(dx / 2) : dx / 2;
    for (int i = 0; i <= dx; ++i) {
        if (lineStyle_ != 0 && DashSkips(lineStyle_, i))
            continue;
        const int minor = y1 + int((static_cast<long long>(dy) * i + bias) / dx);
        if (steep)
            GfxPlot(minor, x1 + i);
        else
            GfxPlot(x1 + i, minor);
    }
}

void Gfx::GfxCircle(int cx, int cy, int r)
{
    const auto eight = [&](int a, int b) {
        GfxPlot(cx + a, cy + b);
        GfxPlot(cx - a, cy + b);
        GfxPlot(cx + b, cy + a);
        GfxPlot(cx + b, cy - a);
        // With b = 0 these four would only repeat the points above.
        if (b != 0) {
            GfxPlot(cx + a, cy - b);
            GfxPlot(cx - a, cy - b);
            GfxPlot(cx - b, cy + a);
            GfxPlot(cx - b, cy - a);
        }
    };
    const int limit = 70 * r / 100 + 1;
    const int threshold = r * r + r / 2;
    int y = r;
    eight(r, 0);
    for (int x = 1; x <= limit; ++x) {
        // Plotting both before and after the step down keeps the outline joined. For r = 10 the
        // threshold is 105, so x = 3 (109) sets (3,10) and then (3,9).
        if (x * x + y * y > threshold) {
            eight(x, y);
            --y;
        }
        eight(x, y);
    }
}

// Gives the table from pixel value to palette index. A one-bit bitmap without a map takes fill for
// 0 and pen for 1, which is how glyphs get their colours.
const std::uint8_t* Gfx::MapIndices(const GfxColourMap* map, int bpp)
{
    if (!map || !map->colours) {
        if (map || bpp != 1)
            return kIdentityMap.data();
        scratchIndices_[0] = slots_[0];
        scratchIndices_[1] = slots_[1];
        return scratchIndices_.data();
    }
    // The cache goes by the map's address, so a map must not change its colours between draws.
    if (map != cachedMap_) {
        for (int i = 0; i < map->count; ++i)
            cachedIndices_[std::size_t(i)] = GfxNearestColour(map->colours[i]);
        cachedMap_ = map;
    }
    return cachedIndices_.data();
}

void Gfx::GfxBlit(int x, int y, int w, int h, int bpp, int stride, const std::uint8_t* data,
    const GfxColourMap* map)
{
    // Has to precede MapIndices, which writes one entry per colour into a table of sixteen.
    if (map && map->count > 16)
        return;
    if (bpp != 1 && bpp != 2 && bpp != 4)
        return;
    const std::uint8_t* indices = MapIndices(map, bpp);
    // Rows above the clip are skipped in the source too, so the rest keeps its place. The left
    // edge is left to BlitRow, as it may fall inside a byte.
    if (y < clipY0_) {
        const int skipped = clipY0_ - y;
        if (skipped >= h)
            return;
        data += std::size_t(skipped) * std::size_t(stride);
        h -= skipped;
        y = clipY0_;
    }
    if (y + h - 1 > clipY1_)
        h -= y + h - 1 - clipY1_;
    if (x + w - 1 > clipX1_)
        w -= x + w - 1 - clipX1_;
    for (int row = 0; row < h; ++row, data += stride)
        BlitRow(x, y + row, w, bpp, data, indices);
}

void Gfx::BlitRow(int x, int y, int w, int bpp, const std::uint8_t* row, const std::uint8_t* map)
{
    int first = 0;
    if (x < clipX0_)
        first = clipX0_ - x;
    if (first >= w)
        return;
    const int perByte = 8 / bpp;
    const unsigned mask = (1u << bpp) - 1;
    const bool transparent = mode_ & ModeTransparent;
    for (int i = first; i < w; ++i) {
        const std::uint8_t byte = row[i / perByte];
        // The leftmost pixel sits in the highest bits: with two bits per pixel, i = 5 is in byte
        // 1, shifted down by 4.
        const unsigned value = (byte >> (8 - bpp * (i % perByte + 1))) & mask;
        if (transparent && value == 0)
            continue;
        GfxPutPixel(x + i, y, map[value]);
    }
}

void Gfx::GfxDrawIcon(const GfxIcon& icon, int x, int y)
{
    const bool transparent = icon.map && icon.map->transparent;
    // The icon's own map decides on transparency, so the mode the caller had set does not affect
    // it.
    const std::uint8_t previous = GfxSetMode(transparent ? ModeTransparent : 0);
    GfxBlit(x, y, icon.width, icon.height, icon.bpp, icon.stride, icon.data, icon.map);
    GfxSetMode(previous);
}

} // namespace draw
