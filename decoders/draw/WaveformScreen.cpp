// The waveform screen: all three phases side by side, or one channel with an optional cursor.
#include "decoders/draw/BoundedText.h"
#include "decoders/draw/GfxPalette.h"
#include "decoders/draw/ScreenChains.h"
#include "decoders/draw/ScreenIcons.h"
#include "decoders/draw/ScreenTexts.h"

#include <algorithm>

namespace draw {

namespace {

using namespace colour;

// Bytes per curve when the phases share the screen; the curve offsets 52, 122 and 192 for voltage
// and 262, 332 and 402 for current follow from it.
constexpr std::size_t kAllPhaseSamples = 70;
constexpr std::size_t kChannelSamples = 240;

struct Origin {
    int x;
    int y;
};

// The view of all phases starts ten rows lower to leave room for the phase tabs above the plot.
// Frame and value steps both take their positions from here, so they move together.
Origin PlotOrigin(const ScreenRecord& r)
{
    return r.Variant() == 0 ? Origin { 37, 68 } : Origin { 37, 58 };
}

// The variant must be tested first: in the view of all phases offset 70 lies inside the first
// voltage curve (bytes 52 to 121) and holds samples, not a selector.
bool PhaseCurrent(const ScreenRecord& r)
{
    return r.Variant() == 0 || r.I16(70) == 1;
}

std::uint32_t CurrentColour(const ScreenRecord& r)
{
    return PhaseCurrent(r) ? Red : Black;
}

// The span does not own its bytes; it is meant for immediate drawing while the record is
// unchanged.
std::span<const std::uint8_t> Curve(ScreenRecord& r, std::size_t offset, std::size_t size)
{
    return r.Field(offset, size);
}

DrawStep FrameLabels(Gfx& g, ScreenRecord& r)
{
    const Origin o = PlotOrigin(r);
    DrawFrameBox(g, o.x, o.y, o.x + 241, o.y + 160);
    g.GfxHLine(o.x, o.y + 80, o.x + 241);
    Text(g, FontText25, AlignCentre, Blue, text::V, o.x - 16, o.y);
    Text(g, FontText25, AlignCentre, CurrentColour(r),
        PhaseCurrent(r) ? text::A : text::NeutralCurrent, o.x - 16, o.y + 80);
    g.GfxSetPenColour(Black);
    DrawChannelLabel(g, r, r.Variant(), 18, 19, 28, 21);
    // The arrows are drawn only for a single channel whose cursor is off and that is not in delta;
    // once the cursor is on, ValueCursor draws them under its line.
    if (r.Variant() != 0 && r.U8(554) == 0 && !r.IsDelta())
        g.GfxDrawIcon(icons::ArrowsLeftRight, 14, 168);
    return LastStep;
}

DrawStep FrameTabs(Gfx& g, ScreenRecord& r)
{
    if (r.Variant() == 0) {
        const Origin o = PlotOrigin(r);
        for (int phase = 1; phase <= 3; ++phase) {
            g.GfxSetPenColour(PhaseColour(phase));
            // Each phase has a cell 80 pixels wide. With the origin at 37 the tabs start at x 78,
            // 158 and 238, and the names are centred 17 pixels further, in the middle of a 34
            // pixel tab.
            const int left = o.x + 41 + 80 * (phase - 1);
            DrawTab(g, left, o.y - 20, left + 34, o.y, TabCutTop);
        }
        for (int phase = 1; phase <= 3; ++phase)
            Text(g, FontText25, AlignCentre, White, TabName(r, phase), o.x + 58 + 80 * (phase - 1),
                o.y - 22);
        g.GfxSetPenColour(Black);
    }
    Text(g, FontText16, AlignLeft, Black, text::Hz, 298, 21);
    return { FrameLabels };
}

DrawStep FrameStart(Gfx& g, ScreenRecord& r)
{
    ClearWorkArea(g, r, true);
    return { FrameTabs };
}

DrawStep ValueChannel(Gfx& g, ScreenRecord& r)
{
    const Origin o = PlotOrigin(r);
    // The middle line uses the pen colour and line style that ValueGrid left set, so it must come
    // before the curve colours.
    g.GfxLine(o.x + 120, o.y + 1, o.x + 120, o.y + 159);
    const int count = std::min<int>(r.I16(72), int(kChannelSamples));
    g.GfxSetPenColour(Blue);
    DrawTrace(g, 1, count, Curve(r, 74, kChannelSamples), o.x, o.y);
    g.GfxSetPenColour(CurrentColour(r));
    DrawTrace(g, 1, count, Curve(r, 314, kChannelSamples), o.x, o.y + 80);
    return LastStep;
}

// Voltage and current curves go into 80 pixel cells with a margin of five pixels on each side, as
// 5 + 70 + 5 = 80.
DrawStep ValueAllPhases(Gfx& g, ScreenRecord& r)
{
    const Origin o = PlotOrigin(r);
    for (int centre : { 40, 120, 200 })
        g.GfxLine(o.x + centre, o.y + 1, o.x + centre, o.y + 159);
    g.GfxVLine(o.x + 80, o.y + 1, o.y + 159);
    g.GfxVLine(o.x + 160, o.y + 1, o.y + 159);
    const int count = std::min<int>(r.I16(50), int(kAllPhaseSamples));
    // Split phase has only two phases to draw, so the third cell stays without curves.
    const int phases = r.TopologyOf() == TopologySplitPhase ? 2 : 3;
    g.GfxSetPenColour(Blue);
    for (int p = 0; p < phases; ++p)
        DrawTrace(g, 1, count, Curve(r, 52 + 70 * std::size_t(p), kAllPhaseSamples),
            o.x + 5 + 80 * p, o.y);
    g.GfxSetPenColour(Red);
    for (int p = 0; p < phases; ++p)
        DrawTrace(g, 1, count, Curve(r, 262 + 70 * std::size_t(p), kAllPhaseSamples),
            o.x + 5 + 80 * p, o.y + 80);
    return LastStep;
}

DrawStep ValueReadings(Gfx& g, ScreenRecord& r);

// Picks the drawing routine by variant and drops the LastStep it returns, since the readings still
// have to follow in both views.
DrawStep ValueCurves(Gfx& g, ScreenRecord& r)
{
    (r.Variant() == 0 ? ValueAllPhases : ValueChannel)(g, r);
    return { ValueReadings };
}

// Grid lines lie 20 rows apart, at 20, 40 and 60 below the top of each half. The grid comes before
// the curves so that they are drawn over it.
DrawStep ValueGrid(Gfx& g, ScreenRecord& r)
{
    const Origin o = PlotOrigin(r);
    g.GfxSetPenColour(DimGrey);
    g.GfxSetLineStyle(2);
    g.GfxSetLineWidth(1);
    for (int i = 1; i <= 3; ++i) {
        g.GfxLine(o.x, o.y + 20 * i, o.x + 240, o.y + 20 * i);
        g.GfxLine(o.x, o.y + 80 + 20 * i, o.x + 240, o.y + 80 + 20 * i);
    }
    return { ValueCurves };
}

DrawStep ValueStart(Gfx& g, ScreenRecord& r)
{
    g.GfxSetMode(0);
    g.GfxSetGlyphMode(GlyphTransparent);
    const Origin o = PlotOrigin(r);
    // The three boxes per half lie at the rows where ValueReadings writes top value, unit and
    // bottom value: 12, 32 and 52, then 92, 112 and 132 for the lower half.
    for (int half : { 0, 80 }) {
        WhiteBox(g, o.x + 242, o.y + half + 12, o.x + 277, o.y + half + 28);
        WhiteBox(g, o.x + 246, o.y + half + 32, o.x + 272, o.y + half + 48);
        WhiteBox(g, o.x + 242, o.y + half + 52, o.x + 277, o.y + half + 68);
    }
    WhiteBox(g, o.x + 1, o.y + 1, o.x + 240, o.y + 79);
    WhiteBox(g, o.x + 1, o.y + 81, o.x + 240, o.y + 159);
    WhiteBox(g, 247, 19, 295, 44);
    // Only a single channel has the two header readings and the cursor arrows below the plot, so
    // only there are their places wiped.
    if (r.Variant() != 0) {
        WhiteBox(g, 81, 19, 158, 44);
        WhiteBox(g, 161, 19, 238, 44);
        WhiteBox(g, 32, 219, 283, 233);
    }
    return { ValueGrid };
}

// The sign is forced, so a positive limit is shown with its plus. One decimals byte serves both
// limits of a scale, hence the separate offset.
void ScaleValue(
    Gfx& g, const ScreenRecord& r, std::size_t offset, std::size_t decimals, int x, int y)
{
    DrawValue(
        g, RawValue { r.I16(offset), r.U8(decimals), false }, x, y, ValueTemplate::ForcedSign);
}

// Reached only for a single channel, which is why its rows can be fixed to that view's origin of
// 58. The number at 60 is the second reading while the cursor is on and the angle otherwise.
DrawStep ValueCursor(Gfx& g, ScreenRecord& r)
{
    if (r.U8(554) != 0) {
        g.GfxSetFont(&FontText25);
        g.GfxSetTextAlign(AlignRight);
        g.GfxSetPenColour(Blue);
        DrawValue(g, Signed16(r, 50, 52), 135, 19);
        g.GfxSetPenColour(CurrentColour(r));
        DrawValue(g, Signed16(r, 60, 62), 215, 19);
        Text(g, FontText16, AlignLeft, Blue, r.Text(53, 7), 138, 21);
        Text(g, FontText16, AlignLeft, CurrentColour(r), r.Text(63, 7), 218, 21);
        g.GfxSetPenColour(DarkMagenta);
        // Cursor column 0 gives x 38, the first column inside the frame. The three line pieces
        // skip rows 58, 138 and 218, where the frame and the middle line lie.
        const int c = PlotOrigin(r).x + r.I16(556) + 1;
        g.GfxVLine(c, 59, 137);
        g.GfxVLine(c, 139, 217);
        g.GfxVLine(c, 219, 232);
        g.GfxDrawIcon(icons::ArrowsLeftRight, c - 7, 221);
        return LastStep;
    }
    Text(g, FontText16, AlignRight, Black, text::Phi, 158, 21);
    g.GfxSetFont(&FontText25);
    g.GfxSetTextAlign(AlignLeft);
    DrawValue(g, Signed16(r, 60, 62), 162, 19);
    // The degree ring is placed from the text position that DrawValue leaves behind, so nothing
    // may be written between the two calls.
    g.GfxCircle(g.TextX() + 3, g.TextY() + 4, 1);
    return LastStep;
}

DrawStep ValueReadings(Gfx& g, ScreenRecord& r)
{
    const Origin o = PlotOrigin(r);
    const int x = o.x + 259;
    g.GfxSetFont(&FontText16);
    g.GfxSetTextAlign(AlignCentre);
    g.GfxSetPenColour(Blue);
    ScaleValue(g, r, 568, 570, x, o.y + 12);
    g.GfxText(r.Text(571, 7), x, o.y + 32);
    ScaleValue(g, r, 566, 570, x, o.y + 52);
    g.GfxSetPenColour(CurrentColour(r));
    ScaleValue(g, r, 580, 582, x, o.y + 92);
    // This is the last field of the record, so its length is what remains of the record after
    // offset 583.
    g.GfxText(r.Text(583, kScreenRecordSize - 583), x, o.y + 112);
    ScaleValue(g, r, 578, 582, x, o.y + 132);

    g.GfxSetFont(&FontText25);
    g.GfxSetTextAlign(AlignRight);
    g.GfxSetPenColour(Black);
    DrawValue(g, Unsigned16(r, 562, 564), 295, 19);
    // The view of all phases has no cursor and no angle, so its chain ends here.
    return r.Variant() != 0 ? DrawStep { ValueCursor } : LastStep;
}

} // namespace

DrawStep WaveformFrame()
{
    return { FrameStart };
}
DrawStep WaveformValues()
{
    return { ValueStart };
}

} // namespace draw
