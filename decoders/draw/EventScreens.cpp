// The event views: waiting for events with the counter and thresholds, and the profile of one
// recorded event with its threshold band, trigger marker and time.
#include "decoders/draw/BoundedText.h"
#include "decoders/draw/GfxPalette.h"
#include "decoders/draw/ScreenChains.h"
#include "decoders/draw/ScreenIcons.h"
#include "decoders/draw/ScreenTexts.h"

#include <algorithm>

namespace draw {

namespace {

using namespace colour;

// One byte per plot column: sample t lies at column 33 + t, so the 240 samples fill columns 34 to
// 273, just inside the frame.
constexpr std::size_t kEventSamples = 240;
constexpr int kPlotTop = 82;

// " A=+10.0% / B=-10.0%  " with names (the profile), " +10.0% / -10.0%  " without.
void DrawThresholds(Gfx& g, const ScreenRecord& r, bool withNames)
{
    // ScaleRaw and Fixed have to get the same number of decimals: raw 100 with one decimal becomes
    // 10.0 and is written as +10.0.
    const unsigned decimals = std::min<unsigned>(r.U8(68), kMaxValueDecimals);
    BoundedText t;
    t.Push(' ');
    if (withNames)
        t.Append("A=");
    t.Fixed(ScaleRaw(r.U16(64), decimals), decimals, true).Append("% / ");
    if (withNames)
        t.Append("B=");
    // The lower threshold is stored as a magnitude, so its minus sign is written by hand.
    t.Push('-').Fixed(ScaleRaw(r.U16(66), decimals), decimals).Append("%  ");
    g.GfxSetTextAlign(AlignRight);
    g.GfxText(t.View(), 319, 19);
}

// --- Waiting for events ------------------------------------------------------------------

DrawStep WaitFrameStart(Gfx& g, ScreenRecord& r)
{
    ClearWorkArea(g, r, false);
    Text(g, FontText16, AlignRight, Black, r.Text(46, 18), 168, 19);
    DrawThresholds(g, r, false);
    g.GfxSetGlyphMode(GlyphTransparent);
    g.GfxSetTextAlign(AlignLeft);
    g.GfxText(r.Text(92, 26), 32, 55);
    // This rewrites the record in place, so it has to run before the same field is read and drawn
    // below.
    FixDoubleByteText(r.Field(118, kScreenRecordSize - 118));
    g.GfxSetTextAlign(AlignCentre);
    g.GfxText(r.Text(118, kScreenRecordSize - 118), 160, 110);
    return LastStep;
}

DrawStep WaitValuesStart(Gfx& g, ScreenRecord& r)
{
    g.GfxSetMode(0);
    g.GfxSetGlyphMode(GlyphTransparent);
    g.GfxSetPenColour(Black);
    WhiteBox(g, 272, 35, 319, 51);
    WhiteBox(g, 0, 55, 30, 71);
    // Opaque glyphs paint their background in the fill colour, so the counter shows as white
    // digits on black.
    g.GfxSetFillColour(Black);
    g.GfxSetPenColour(White);
    g.GfxSetGlyphMode(GlyphOpaque);
    BoundedText counter;
    counter.Integer(r.U16(90));
    g.GfxSetTextAlign(AlignRight);
    g.GfxText(counter.View(), 25, 55);
    return LastStep;
}

// --- Event profile ------------------------------------------------------------------------

int LowerRow(const ScreenRecord& r)
{
    // The record counts rows from the top of the plot: 106 gives screen row 188.
    return r.U8(71) + kPlotTop;
}
int UpperRow(const ScreenRecord& r)
{
    return r.U8(72) + kPlotTop;
}

DrawStep ProfileFrameAxis(Gfx& g, ScreenRecord& r)
{
    const int a = LowerRow(r), b = UpperRow(r);
    g.GfxSetPenColour(Yellow);
    // Each bracket leaves the frame at its threshold's row, follows column 29 and ends at the
    // fixed row of its letter, 210 for B and 90 for A.
    g.GfxHLine(29, a, 33);
    g.GfxHLine(29, b, 33);
    g.GfxHLine(23, 210, 29);
    g.GfxHLine(23, 90, 29);
    // A threshold may lie above or below its letter's row, and GfxVLine draws nothing when the
    // first row is the larger one, so the ends are put in order.
    g.GfxVLine(29, std::min(a, 210), std::max(a, 210));
    g.GfxVLine(29, std::min(b, 90), std::max(b, 90));
    Text(g, FontText16, AlignCentre, Black, "B", 16, 202);
    g.GfxText("A", 16, 82);
    g.GfxText(text::Percent, 16, 142);
    g.GfxText(r.Text(164, 8), 296, 144);
    g.GfxSetTextAlign(AlignCentre);
    g.GfxText(r.Text(112, 16), 33, 220);
    g.GfxText(r.Text(128, 16), 153, 220);
    g.GfxSetTextAlign(AlignLeft);
    g.GfxText(r.Text(144, 16), 269, 220);
    return LastStep;
}

DrawStep ProfileFrameStart(Gfx& g, ScreenRecord& r)
{
    ClearWorkArea(g, r, false);
    Text(g, FontText16, AlignRight, Black, r.Text(46, 18), 153, 19);
    g.GfxText(r.Text(73, 27), 250, 35);
    DrawThresholds(g, r, true);
    g.GfxSetPenColour(White);
    DrawTab(g, 1, 82, 33, 218, TabCutLeft);
    DrawTab(g, 274, 82, 318, 218, TabCutRight);
    DrawFrameBox(g, 33, 82, 274, 218);
    return { ProfileFrameAxis };
}

// Last step of the values chain. The two numbers and the time land in boxes that
// ProfileValuesStart has whitened; without that, old digits would stay visible under the new ones.
DrawStep ProfileValuesTexts(Gfx& g, ScreenRecord& r)
{
    g.GfxSetFont(&FontText16);
    g.GfxSetTextAlign(AlignCentre);
    g.GfxSetPenColour(Black);
    BoundedText upper, lower;
    upper.Integer(r.U16(162));
    lower.Integer(r.U16(160));
    g.GfxText(upper.View(), 296, 100);
    g.GfxText(lower.View(), 296, 188);
    BoundedText time;
    time.Integer(r.U8(109), 2)
        .Push(':')
        .Integer(r.U8(110), 2)
        .Push(':')
        .Integer(r.U8(111), 2)
        .Append("  ");
    g.GfxSetTextAlign(AlignRight);
    g.GfxText(time.View(), 319, 35);
    return LastStep;
}

DrawStep ProfileValuesCurves(Gfx& g, ScreenRecord& r)
{
    // The grid step leaves dash style 2 set; without this reset the slanted trigger lines would
    // come out dashed.
    g.GfxSetLineStyle(0);
    // The cap at the size of the curve fields also keeps the trigger's index t - 1 inside them.
    const int count = std::min<int>(r.I16(202), int(kEventSamples));
    const std::span<const std::uint8_t> red = r.Field(204, kEventSamples);
    g.GfxSetPenColour(Black);
    DrawTrace(g, 1, count, r.Field(444, kEventSamples), 33, kPlotTop);
    // Drawn second, so red covers black where the two curves meet.
    g.GfxSetPenColour(Red);
    DrawTrace(g, 1, count, red, 33, kPlotTop);

    // A trigger column of 0 (or below) would read before the curve: no marker then.
    const int t = r.I16(684);
    if (t >= 1 && t <= count) {
        const int x = t + 33;
        const int y = kPlotTop + red[std::size_t(t - 1)];
        g.GfxSetPenColour(Black);
        // Near either edge the marker slants towards the middle instead of hanging straight down:
        // t = 240 is column 273, its line ends at column 268 and the icon starts at 262.
        if (t < 5) {
            g.GfxLine(x, y + 3, x + 5, y + 8);
            g.GfxDrawIcon(icons::Trigger, x + 5, y + 8);
        } else if (t > 235) {
            g.GfxLine(x, y + 3, x - 5, y + 8);
            g.GfxDrawIcon(icons::Trigger, x - 11, y + 8);
        } else {
            g.GfxVLine(x, y + 3, y + 10);
            g.GfxDrawIcon(icons::Trigger, x - 3, y + 10);
        }
    }
    return { ProfileValuesTexts };
}

DrawStep ProfileValuesGrid(Gfx& g, ScreenRecord& r)
{
    g.GfxSetPenColour(DimGrey);
    // One tick every ten samples, at columns 43 to 263; the longer ones below mark samples 60, 120
    // and 180, the quarters of the plot.
    for (int k = 1; k <= 23; ++k)
        g.GfxVLine(33 + 10 * k, 215, 217);
    for (int column : { 93, 153, 213 })
        g.GfxVLine(column, 214, 217);
    g.GfxSetPenColour(Red);
    const int reference = r.U8(70) + kPlotTop;
    g.GfxHLine(34, reference, 273);
    g.GfxSetPenColour(DimGrey);
    // GfxLine heeds the dash style and GfxHLine does not, which is why the six level lines, at
    // rows 196 up to 86, go through GfxLine.
    g.GfxSetLineStyle(2);
    g.GfxSetLineWidth(1);
    for (int i = 1; i <= 6; ++i)
        g.GfxLine(34, 218 - 22 * i, 273, 218 - 22 * i);
    return { ProfileValuesCurves };
}

DrawStep ProfileValuesNavigation(Gfx& g, ScreenRecord& r)
{
    g.GfxSetMode(0);
    g.GfxSetFont(&FontText16);
    g.GfxSetPenColour(Black);
    g.GfxSetTextAlign(AlignLeft);
    BoundedText navigation;
    const std::string_view first = r.Text(175, 27), second = r.Text(172, 3);
    // Both fields are cut at their first zero byte, or taken whole if they have none. Append
    // copies zeros and GfxText stops at one, so padding in the first field would hide the second.
    navigation.Push(' ')
        .Append(first.substr(0, std::min(first.find('\0'), first.size())))
        .Append(second.substr(0, std::min(second.find('\0'), second.size())));
    g.GfxText(navigation.View(), 154, 62);
    g.GfxSetTextAlign(AlignCentre);
    g.GfxText(r.Text(100, 4), 103, 62);
    g.GfxSetTextAlign(AlignLeft);
    DrawTab(g, 34, 62, 71, 78, TabCutLeft);
    DrawCutBox(g, 118, 62, 155, 78);
    g.GfxSetPenColour(LightGrey);
    DrawTab(g, 71, 62, 89, 78, TabCutRight);
    g.GfxSetPenColour(White);
    BoundedText one, two;
    one.Integer(r.U16(104), 3, false);
    two.Integer(r.U16(106), 3, false);
    g.GfxText(one.View(), 36, 62);
    g.GfxText(two.View(), 120, 62);
    g.GfxDrawIcon(icons::ArrowsUpDown, 73, 64);
    return { ProfileValuesGrid };
}

// First step of the values chain, followed by navigation, grid, curves and texts. It has to come
// first because its fills wipe the whole plot, old curves included.
DrawStep ProfileValuesStart(Gfx& g, ScreenRecord& r)
{
    g.GfxSetMode(0);
    g.GfxSetGlyphMode(GlyphTransparent);
    WhiteBox(g, 275, 100, 317, 116);
    WhiteBox(g, 275, 188, 317, 204);
    WhiteBox(g, 252, 35, 319, 51);
    WhiteBox(g, 13, 62, 291, 79);
    const int a = LowerRow(r), b = UpperRow(r);
    g.GfxSetFillColour(Yellow);
    // With b = 112 and a = 188, yellow covers rows 83 to 112 and 188 to 217, and rows 113 to 187
    // between the thresholds turn white.
    g.GfxFillRect(34, 83, 273, b);
    g.GfxFillRect(34, a, 273, 217);
    WhiteBox(g, 34, b + 1, 273, a - 1);
    return { ProfileValuesNavigation };
}

} // namespace

DrawStep EventWaitFrame()
{
    return { WaitFrameStart };
}
DrawStep EventWaitValues()
{
    return { WaitValuesStart };
}
DrawStep EventProfileFrame()
{
    return { ProfileFrameStart };
}
// Leaves the frame, the brackets and the threshold text alone, so EventProfileFrame has to have
// drawn them before.
DrawStep EventProfileValues()
{
    return { ProfileValuesStart };
}

} // namespace draw
