// The live harmonics view: up to 50 bars of one quantity with its distortion and fundamental,
// an optional cursor on one harmonic and an overflow notice.
#include "decoders/draw/BoundedText.h"
#include "decoders/draw/GfxPalette.h"
#include "decoders/draw/ScreenChains.h"
#include "decoders/draw/ScreenIcons.h"
#include "decoders/draw/ScreenTexts.h"

#include <algorithm>

namespace draw {

namespace {

using namespace colour;

// Bar n is centred on x = 5n + 30, so 50 bars run from x 35 to x 280, inside the frame at 30 and
// 284. The heights take one byte each from offset 122, so the last is read at 171.
constexpr int kMaxBars = 50;

std::string_view QuantityName(const ScreenRecord& r)
{
    // The field may fill its 6 bytes or end early at a NUL. Without a NUL find returns npos, and
    // min turns that into the whole field. The padding has to go because QuantityColour compares
    // the complete view with "V" and "A".
    const std::string_view field = r.Text(176, 6);
    return field.substr(0, std::min(field.find('\0'), field.size()));
}

std::uint32_t QuantityColour(const ScreenRecord& r)
{
    const std::string_view name = QuantityName(r);
    return name == "V" ? Blue : name == "A" ? Red : Black;
}

bool CursorShown(const ScreenRecord& r)
{
    return r.U8(173) != 0;
}

int BarCount(const ScreenRecord& r)
{
    // The stored count is signed: -3 becomes 0 and draws no bars, 60 becomes 50 and keeps the
    // height reads within their 50 bytes.
    return std::clamp<int>(r.I16(120), 0, kMaxBars);
}

DrawStep FrameAxis(Gfx& g, ScreenRecord& r)
{
    g.GfxSetPenColour(DimGrey);
    g.GfxHLine(31, 209, 283);
    // Odd ticks reach one pixel lower than even ones. The numbers below start at 1 in steps of 4,
    // so each stands under a long tick.
    for (int n = 1; n <= kMaxBars; ++n)
        g.GfxVLine(5 * n + 30, 209, n % 2 ? 211 : 210);
    g.GfxSetFont(&FontText16);
    g.GfxSetTextAlign(AlignCentre);
    for (int n = 1; n <= kMaxBars; n += 4) {
        BoundedText number;
        number.Integer(n);
        g.GfxText(number.View(), 5 * n + 30, 211);
    }
    g.GfxSetPenColour(Black);
    DrawChannelLabel(g, r, r.Variant(), 18, 19, 0, 0);
    return LastStep;
}

DrawStep FrameLabels(Gfx& g, ScreenRecord& r)
{
    const std::uint32_t colour = QuantityColour(r);
    Text(g, FontText25, AlignCentre, colour, QuantityName(r), 16, 87);
    Text(g, FontText16, AlignCentre, Black, text::Percent, 305, 126);
    g.GfxSetTextAlign(AlignLeft);
    // No font is chosen for these plain texts, so they depend on the one in force after the Text
    // call above.
    g.GfxText(text::Thd, 52, 21);
    g.GfxSetPenColour(colour);
    g.GfxText(r.Text(52, 6), 52, 41);
    g.GfxSetPenColour(Black);
    g.GfxText(text::Percent, 141, 21);
    g.GfxText(r.Text(68, 6), 52, 61);
    if (CursorShown(r)) {
        g.GfxText(text::Hz, 288, 26);
        g.GfxText(text::Percent, 288, 66);
        g.GfxDrawIcon(icons::ArrowsLeftRight, 200, 22);
    } else {
        // Without a cursor the arrows sit by the channel label and the quantity tab; the up/down
        // pair is left out for variant 4 and single-phase wiring.
        if (r.Variant() != 4 && r.TopologyOf() != TopologySinglePhase)
            g.GfxDrawIcon(icons::ArrowsUpDown, 2, 24);
        g.GfxDrawIcon(icons::ArrowsLeftRight, 9, 114);
    }
    g.GfxSetTextAlign(AlignCentre);
    if (r.Variant() == 4) {
        g.GfxText(text::Rms, 16, 129);
    } else {
        BoundedText label;
        // For example, quantity "V" is labelled "V1".
        label.Append(QuantityName(r)).Push('1');
        g.GfxText(label.View(), 16, 129);
    }
    return { FrameAxis };
}

DrawStep FrameStart(Gfx& g, ScreenRecord& r)
{
    // Clearing comes first because the labels and the axis are drawn on top by the steps that
    // follow.
    ClearWorkArea(g, r, false);
    g.GfxSetPenColour(White);
    DrawTab(g, 1, 87, 30, 112, TabCutLeft);
    DrawTab(g, 284, 92, 326, 172, TabCutRight);
    DrawFrameBox(g, 30, 87, 284, 227);
    return { FrameLabels };
}

DrawStep ValueBars(Gfx& g, ScreenRecord& r)
{
    g.GfxSetLineStyle(2);
    g.GfxSetPenColour(DimGrey);
    g.GfxSetLineWidth(1);
    // The grid lines lie 100 and 50 pixels above the axis at y 209. They are drawn before the
    // bars, which therefore cover them.
    g.GfxLine(31, 109, 283, 109);
    g.GfxLine(31, 159, 283, 159);
    g.GfxSetPenColour(QuantityColour(r));
    const int bars = BarCount(r);
    for (int a = 0; a < bars; ++a) {
        const int h = r.U8(122 + std::size_t(a));
        // The byte is the height in pixels: 100 fills rows 109 to 208, up to the upper grid line.
        // Zero is skipped because its top row, 209, would lie below its bottom row, 208.
        if (h != 0)
            g.GfxFillSpans(5 * a + 34, 209 - h, 5 * a + 36, 208);
    }
    g.GfxSetFont(&FontText16);
    g.GfxSetTextAlign(AlignCentre);
    g.GfxSetPenColour(Black);
    BoundedText upper, middle;
    upper.Integer(r.I16(184));
    middle.Integer(r.I16(182));
    g.GfxText(upper.View(), 305, 101);
    g.GfxText(middle.View(), 305, 151);
    if (r.U8(174) != 0)
        g.GfxText(text::Overflow, 157, 133);
    return LastStep;
}

DrawStep ValueCursor(Gfx& g, ScreenRecord& r)
{
    const int cursor = r.I16(84);
    // A cursor beyond the last bar is not drawn, but the chain still goes on to the bars.
    if (!CursorShown(r) || cursor > BarCount(r))
        return { ValueBars };
    const std::uint32_t colour = QuantityColour(r);
    g.GfxSetPenColour(Black);
    // Same column as the bar: harmonic 7 gives x 65, the middle of the bar with index 6 (64 to
    // 66).
    const int c = 5 * cursor + 30;
    g.GfxVLine(c, 88, 208);
    g.GfxDrawIcon(icons::ArrowsLeftRight, c - 7, 226);
    g.GfxSetFont(&FontText25);
    g.GfxSetTextAlign(AlignRight);
    const std::uint32_t frequency = r.U32(86);
    // A frequency with all bits set is passed on as an overload instead of a number.
    DrawValue(g, RawValue { frequency, r.U8(90), frequency == 0xFFFFFFFFu }, 284, 19);
    g.GfxSetPenColour(colour);
    DrawValue(g, Signed16(r, 92, 94), 284, 39);
    g.GfxSetPenColour(Black);
    DrawValue(g, Signed16(r, 102, 104), 284, 59);
    g.GfxSetFont(&FontText16);
    BoundedText number;
    number.Integer(cursor).Push(' ');
    g.GfxText(number.View(), 200, 21);
    Text(g, FontText16, AlignLeft, colour, r.Text(95, 7), 288, 46);
    return { ValueBars };
}

DrawStep ValueStart(Gfx& g, ScreenRecord& r)
{
    g.GfxSetMode(0);
    g.GfxSetGlyphMode(GlyphTransparent);
    // The boxes wipe the previous figures without touching the frame: the plot box ends at row
    // 208, just above the axis at 209, and the cursor strip starts at 228, just below the frame
    // edge at 227.
    static constexpr int kBoxes[][4] = { { 285, 102, 325, 118 }, { 285, 149, 325, 165 },
        { 90, 19, 137, 78 }, { 172, 21, 200, 37 }, { 31, 88, 283, 208 }, { 227, 19, 284, 83 },
        { 30, 228, 284, 238 }, { 141, 41, 161, 57 }, { 288, 46, 300, 62 } };
    for (const auto& b : kBoxes)
        WhiteBox(g, b[0], b[1], b[2], b[3]);
    const std::uint32_t colour = QuantityColour(r);
    Text(g, FontText16, AlignLeft, colour, r.Text(61, 7), 141, 41);
    g.GfxSetFont(&FontText25);
    g.GfxSetTextAlign(AlignRight);
    g.GfxSetPenColour(Black);
    DrawValue(g, Signed16(r, 48, 50), 137, 19);
    // Byte 68 is also the first character of the label FrameLabels puts on this row, so an empty
    // label leaves the value out too.
    if (r.U8(68) != 0)
        DrawValue(g, Signed16(r, 74, 76), 137, 59);
    g.GfxSetPenColour(colour);
    DrawValue(g, Signed16(r, 58, 60), 137, 39);
    return { ValueCursor };
}

} // namespace

DrawStep HarmonicBarsFrame()
{
    return { FrameStart };
}
DrawStep HarmonicBarsValues()
{
    return { ValueStart };
}

} // namespace draw
