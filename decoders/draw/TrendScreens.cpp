// The recording views of volts/amps/hertz, power and harmonics: two trend panels over a time
// axis, with extremes, scales and an optional cursor pair.
#include "decoders/draw/BoundedText.h"
#include "decoders/draw/GfxPalette.h"
#include "decoders/draw/ScreenChains.h"
#include "decoders/draw/ScreenIcons.h"
#include "decoders/draw/ScreenTexts.h"

#include <algorithm>

namespace draw {

namespace {

using namespace colour;

// One curve is 240 bytes, one per pixel column; both curve offsets in the layouts lie this far
// apart (118 + 240 = 358).
constexpr std::size_t kTrendSamples = 240;
constexpr std::size_t kUnitSize = 8;

// Where each kind keeps its trend fields; harmonics sit six bytes later than the others.
struct TrendLayout {
    // The two layout constants fill these members by position. As they share one type, a member
    // inserted or moved here shifts the later offsets without a compile error.
    std::size_t upperTitle, upperCursor, upperCursorDecimals, upperMin, upperMax, upperDecimals,
        upperUnit;
    std::size_t lowerTitle, lowerCursor, lowerCursorDecimals, lowerMin, lowerMax, lowerDecimals,
        lowerUnit;
    std::size_t cursorTime, cursorTimeText, count, upperCurve, lowerCurve, extremeColumns;
    std::size_t cursorShown, cursorIconUnderSecond, cursorColumns, axisTexts;
    std::size_t upperScale, upperLabel, lowerScale, lowerLabel;
};

// The zeros for upperTitle and upperLabel are placeholders: only harmonics draw those two fields,
// the other kinds take fixed texts. The rest follow each other without gaps from the curves on,
// for example the axis texts at 612 with 3 * 16 bytes end at 660, where the upper scale begins.
constexpr TrendLayout kCommonLayout = { 0, 48, 55, 50, 52, 54, 56, 64, 70, 77, 72, 74, 76, 78, 86,
    90, 116, 118, 358, 598, 606, 607, 608, 612, 660, 0, 678, 672 };
// From the scales on the distance to the common layout grows from six bytes to twelve, because
// harmonics store a six-byte upper label at 666, before the upper scale at 672.
constexpr TrendLayout kHarmonicsLayout = { 48, 54, 61, 56, 58, 60, 62, 70, 76, 83, 78, 80, 82, 84,
    92, 96, 122, 124, 364, 604, 612, 613, 614, 618, 672, 666, 690, 684 };

// Kinds other than harmonics share the common offsets, so a new kind with its own record form
// needs a branch here before any step reads it.
const TrendLayout& Layout(const ScreenRecord& r)
{
    return r.Kind() == KindHarmonics ? kHarmonicsLayout : kCommonLayout;
}

bool CursorShown(const ScreenRecord& r)
{
    return r.U8(Layout(r).cursorShown) != 0;
}

std::uint32_t UpperColour(const ScreenRecord& r)
{
    return r.Kind() == KindVoltsAmpsHertz ? Blue : Black;
}

// Volts/amps/hertz tell a current from the number at 690, just behind the lower scale block.
// Harmonics have no such number and are told apart by the label text itself; offset 690 is their
// lower scale, so the two tests cannot be swapped.
std::uint32_t LowerColour(const ScreenRecord& r)
{
    switch (r.Kind()) {
    case KindVoltsAmpsHertz:
        return r.I16(690) == 1 ? Red : Black;
    case KindHarmonics: {
        const std::string_view label = r.Text(684, 6);
        // The label fills six bytes and may be padded with nulls. It is cut at the first one, or
        // kept whole when find returns npos, which min reduces to the size; "V" followed by five
        // nulls then compares equal to "V".
        const std::string_view name = label.substr(0, std::min(label.find('\0'), label.size()));
        return name == "V" ? Blue : name == "A" ? Red : Black;
    }
    default:
        return Black;
    }
}

// The record's count is capped at the curve size, so a count of 300 gives 240 and the trace does
// not read on into the next field.
int TrendCount(const ScreenRecord& r)
{
    return std::min<int>(r.I16(Layout(r).count), int(kTrendSamples));
}

// Alignment, font and colour are the caller's: the same title is drawn right-aligned in the header
// and centred beside the panel.
void UpperPowerTitle(Gfx& g, const ScreenRecord& r, int x, int y)
{
    if (r.Variant() == 0) {
        // The two glyphs go out as one string so that they are aligned as a unit. The array has no
        // terminating null, hence the explicit length of 2.
        const char both[2] = { text::P[0], text::Total[0] };
        g.GfxText(std::string_view(both, 2), x, y);
    } else {
        g.GfxText(text::P, x, y);
    }
}

// Ends the frame chain. The header titles come first, right-aligned so that they end where the
// values start, then the labels beside the two panels, centred on x 18.
DrawStep FrameLabels(Gfx& g, ScreenRecord& r)
{
    const TrendLayout& f = Layout(r);
    const int kind = r.Kind();
    g.GfxSetFont(&FontText16);
    g.GfxSetTextAlign(AlignRight);
    if (kind == KindVoltsAmpsHertz) {
        g.GfxSetPenColour(Blue);
        g.GfxText(text::Vrms, 129, 21);
        g.GfxSetPenColour(LowerColour(r));
        g.GfxText(r.Text(f.lowerTitle, 6), 246, 21);
    } else if (kind == KindPower) {
        g.GfxSetPenColour(Black);
        UpperPowerTitle(g, r, 90, 21);
        g.GfxText(r.Text(f.lowerTitle, 6), 208, 21);
    } else {
        g.GfxSetPenColour(Black);
        g.GfxText(r.Text(f.upperTitle, 6), 129, 21);
        g.GfxSetPenColour(LowerColour(r));
        g.GfxText(r.Text(f.lowerTitle, 6), 246, 21);
    }
    g.GfxSetPenColour(Black);
    // Variant 0 of the power view draws the label of channel 0 with a position of its own; the
    // other cases pass zeros there.
    if (kind == KindPower && r.Variant() == 0)
        DrawChannelLabel(g, r, 0, 18, 19, 28, 21);
    else
        DrawChannelLabel(g, r, r.Variant(), 18, 19, 0, 0);

    g.GfxSetFont(&FontText16);
    g.GfxSetTextAlign(AlignCentre);
    g.GfxSetPenColour(UpperColour(r));
    if (kind == KindVoltsAmpsHertz) {
        g.GfxText(text::V, 18, 68);
    } else if (kind == KindPower) {
        UpperPowerTitle(g, r, 18, 68);
    } else {
        g.GfxText(text::Thd, 18, 68);
        g.GfxText(r.Text(f.upperLabel, 6), 18, 81);
    }
    g.GfxSetPenColour(LowerColour(r));
    g.GfxText(r.Text(f.lowerLabel, 6), 18, 144);
    if (kind == KindHarmonics)
        g.GfxText(text::Rms, 18, 157);
    g.GfxSetPenColour(DimGrey);
    // The line on row 144 divides the panels. The value steps leave that row out when they wipe
    // and draw, so it stays until the frame is drawn again.
    g.GfxHLine(34, 144, 275);
    return LastStep;
}

// Starts the frame chain and draws what stays put between value updates; FrameLabels follows and
// writes onto the tabs drawn here.
DrawStep FrameStart(Gfx& g, ScreenRecord& r)
{
    const bool harmonics = r.Kind() == KindHarmonics;
    ClearWorkArea(g, r, !harmonics || r.Variant() != 4);
    // Harmonics carry two label lines beside each panel (rows 68 and 81), so their left tabs reach
    // three rows further down.
    const int d = harmonics ? 3 : 0;
    g.GfxSetPenColour(White);
    DrawTab(g, 1, 68, 34, 93 + d, TabCutLeft);
    DrawTab(g, 1, 144, 34, 169 + d, TabCutLeft);
    DrawTab(g, 275, 79, 317, 144, TabCutRight);
    DrawTab(g, 275, 155, 317, 220, TabCutRight);
    DrawFrameBox(g, 34, 68, 275, 220);
    g.GfxSetPenColour(Black);
    if (CursorShown(r)) {
        g.GfxSetFont(&FontText16);
        g.GfxSetTextAlign(AlignLeft);
        g.GfxDrawIcon(icons::Triangle, 4, 51);
        g.GfxText(text::TimePrefix, 17, 48);
        g.GfxSetTextAlign(AlignRight);
        g.GfxText(r.Text(Layout(r).cursorTimeText, 26), 315, 48);
        // Wipes the spot where the branch below puts its arrows. With a cursor shown the arrows
        // move under the cursor line, drawn by ValueCursor.
        WhiteBox(g, 12, 173, 27, 188);
    } else {
        g.GfxDrawIcon(icons::ArrowsLeftRight, 12, 173);
    }
    return { FrameLabels };
}

// A marker centred on curve column p; the panel's edge columns take the cut pictures.
void DrawMarker(Gfx& g, const GfxIcon (&marker)[5], int p, int row)
{
    // Rows outside the panels are dropped here. This also catches a missing curve point: -1000 +
    // 69 gives -931.
    if (row < 69 || row >= 220)
        return;
    // Curve column 0 lies on x 35, just inside the frame line at 34. Column 0 starts its picture
    // at x, column 1 one pixel before it and the others two, so none begins left of 35.
    const int x = p + 35;
    switch (p + 1) {
    case 1:
        g.GfxDrawIcon(marker[icons::MarkerRight3], x, row);
        break;
    case 2:
        g.GfxDrawIcon(marker[icons::MarkerRight4], x - 1, row);
        break;
    case 239:
        g.GfxDrawIcon(marker[icons::MarkerLeft4], x - 2, row);
        break;
    case 240:
        g.GfxDrawIcon(marker[icons::MarkerLeft3], x - 2, row);
        break;
    default:
        g.GfxDrawIcon(marker[icons::MarkerWhole], x - 2, row);
        break;
    }
}

// Runs last so that the cursor lines lie over curves and texts. Each line is drawn in two pieces
// that leave out row 144, the divider between the panels.
DrawStep ValueCursor(Gfx& g, ScreenRecord& r)
{
    if (!CursorShown(r))
        return LastStep;
    const TrendLayout& f = Layout(r);
    g.GfxSetPenColour(DarkMagenta);
    // The record stores the columns in the reverse of this order: b is read from the first number,
    // a from the one two bytes behind it.
    const int a = r.I16(f.cursorColumns + 2) + 35;
    const int b = r.I16(f.cursorColumns) + 35;
    g.GfxVLine(a, 69, 143);
    g.GfxVLine(a, 145, 219);
    g.GfxLine(b, 69, b, 143);
    g.GfxLine(b, 145, b, 219);
    g.GfxDrawIcon(icons::ArrowsLeftRight, (r.U8(f.cursorIconUnderSecond) != 0 ? b : a) - 7, 221);
    return LastStep;
}

// Markers and units are painted before the traces, so the curves stay visible where they cross.
DrawStep ValueCurves(Gfx& g, ScreenRecord& r)
{
    const TrendLayout& f = Layout(r);
    const int count = TrendCount(r);
    // A sample column out of 0..239 has no curve point; such a marker is not drawn.
    const auto curvePoint = [&](std::size_t curve, std::size_t columnField, int& p) {
        p = r.I16(columnField);
        if (p < 0 || p >= int(kTrendSamples))
            return -1000;
        return int(r.U8(curve + std::size_t(p)));
    };
    int p = 0;
    // The four extreme columns are stored as upper maximum, upper minimum, lower maximum, lower
    // minimum, two bytes each. A maximum picture starts seven rows lower than a minimum one: a
    // point of 30 in the upper panel gives row 99 for the maximum and 92 for the minimum.
    int point = curvePoint(f.upperCurve, f.extremeColumns, p);
    DrawMarker(g, icons::MaxMarker, p, point + 69);
    point = curvePoint(f.upperCurve, f.extremeColumns + 2, p);
    DrawMarker(g, icons::MinMarker, p, point + 62);
    point = curvePoint(f.lowerCurve, f.extremeColumns + 4, p);
    DrawMarker(g, icons::MaxMarker, p, point + 145);
    point = curvePoint(f.lowerCurve, f.extremeColumns + 6, p);
    DrawMarker(g, icons::MinMarker, p, point + 138);

    g.GfxSetFont(&FontText16);
    g.GfxSetTextAlign(AlignLeft);
    g.GfxSetPenColour(Black);
    for (int row : { 68, 144 }) {
        g.GfxText(text::Max, 47, row);
        g.GfxText(text::Min, 172, row);
    }
    g.GfxSetPenColour(UpperColour(r));
    g.GfxText(r.Text(f.upperUnit, kUnitSize), 119, 68);
    g.GfxText(r.Text(f.upperUnit, kUnitSize), 240, 68);
    g.GfxSetPenColour(LowerColour(r));
    g.GfxText(r.Text(f.lowerUnit, kUnitSize), 119, 144);
    g.GfxText(r.Text(f.lowerUnit, kUnitSize), 240, 144);

    g.GfxSetPenColour(UpperColour(r));
    DrawTrace(g, 1, count, r.Field(f.upperCurve, kTrendSamples), 34, 68);
    g.GfxSetPenColour(LowerColour(r));
    DrawTrace(g, 1, count, r.Field(f.lowerCurve, kTrendSamples), 34, 144);
    return { ValueCursor };
}

// Writes the numbers over the grid and before the curves. Positions of the header values depend on
// the kind and must match the boxes that ValueStart wipes.
DrawStep ValueTexts(Gfx& g, ScreenRecord& r)
{
    const TrendLayout& f = Layout(r);
    const bool power = r.Kind() == KindPower;
    g.GfxSetPenColour(Black);
    g.GfxSetFont(&FontText16);
    g.GfxSetTextAlign(AlignCentre);
    // Three texts of 16 bytes under the left edge, the middle and the right edge: x 34, 154 and
    // 275. The extra pixel for the last one puts it on the frame's right line.
    for (int i = 0; i < 3; ++i)
        g.GfxText(
            r.Text(f.axisTexts + 16 * std::size_t(i), 16), 34 + 120 * i + (i == 2 ? 1 : 0), 220);

    g.GfxSetFont(&FontText25);
    g.GfxSetTextAlign(AlignRight);
    g.GfxSetPenColour(UpperColour(r));
    DrawValue(g, Signed16(r, f.upperCursor, f.upperCursorDecimals), power ? 144 : 178, 19);
    g.GfxSetPenColour(LowerColour(r));
    DrawValue(g, Signed16(r, f.lowerCursor, f.lowerCursorDecimals), power ? 262 : 295, 19);

    g.GfxSetFont(&FontText16);
    g.GfxSetTextAlign(AlignLeft);
    if (CursorShown(r)) {
        const unsigned days = r.U8(f.cursorTime), hours = r.U8(f.cursorTime + 1),
                       minutes = r.U8(f.cursorTime + 2), seconds = r.U8(f.cursorTime + 3);
        BoundedText time;
        // The largest unit that is not zero decides the form: two days show days and a full clock
        // time, two hours show hours, minutes and seconds, and below an hour only minutes and
        // seconds remain.
        if (days != 0)
            time.Integer(days)
                .Append("d ")
                .Integer(hours, 2)
                .Push(':')
                .Integer(minutes, 2)
                .Push(':')
                .Integer(seconds, 2);
        else if (hours != 0)
            time.Integer(hours, 2).Push(':').Integer(minutes, 2).Push(':').Integer(seconds, 2);
        else
            time.Integer(minutes, 2).Push(':').Integer(seconds, 2);
        g.GfxSetPenColour(Black);
        g.GfxText(time.View(), 28, 48);
    }
    g.GfxSetPenColour(LowerColour(r));
    g.GfxText(r.Text(f.lowerUnit, kUnitSize), power ? 263 : 298, 21);
    g.GfxSetPenColour(UpperColour(r));
    g.GfxText(r.Text(f.upperUnit, kUnitSize), power ? 145 : 181, 21);

    // A scale block is 12 bytes: bottom value, top value, one decimals byte for both, then a
    // seven-byte unit text. The value at offset 0 is therefore drawn last, 42 rows below the one
    // at offset 2.
    struct Scale {
        std::size_t at;
        int top;
        std::uint32_t colour;
    };
    const Scale scales[2] = { { f.upperScale, 81, UpperColour(r) },
        { f.lowerScale, 157, LowerColour(r) } };
    g.GfxSetTextAlign(AlignCentre);
    for (const Scale& s : scales) {
        g.GfxSetPenColour(s.colour);
        const unsigned decimals = r.U8(s.at + 4);
        DrawValue(g, RawValue { r.I16(s.at + 2), decimals, false }, 296, s.top);
        g.GfxText(r.Text(s.at + 5, 7), 296, s.top + 21);
        DrawValue(g, RawValue { r.I16(s.at), decimals, false }, 296, s.top + 42);
    }

    g.GfxSetFont(&FontText25);
    g.GfxSetTextAlign(AlignRight);
    g.GfxSetPenColour(UpperColour(r));
    // Maximum and minimum share one decimals byte, while the cursor value above has its own.
    DrawValue(g, Signed16(r, f.upperMax, f.upperDecimals), 117, 68);
    DrawValue(g, Signed16(r, f.upperMin, f.upperDecimals), 238, 68);
    g.GfxSetPenColour(LowerColour(r));
    DrawValue(g, Signed16(r, f.lowerMax, f.lowerDecimals), 117, 144);
    DrawValue(g, Signed16(r, f.lowerMin, f.lowerDecimals), 238, 144);
    return { ValueCurves };
}

// Draws the grid onto the freshly wiped panels, before texts and curves, so that these cover it.
// Lines go up from each base in steps of 14: rows 130, 116, 102 and 88 in the upper panel.
DrawStep ValueGrid(Gfx& g, ScreenRecord& r)
{
    g.GfxSetPenColour(DimGrey);
    // The later steps here set no line style themselves, so a change can also reach the GfxLine
    // calls of ValueCursor.
    g.GfxSetLineStyle(2);
    g.GfxSetLineWidth(1);
    for (int i = 1; i <= 4; ++i) {
        g.GfxLine(35, 144 - 14 * i, 273, 144 - 14 * i);
        g.GfxLine(35, 220 - 14 * i, 273, 220 - 14 * i);
    }
    // Short ticks at a quarter, half and three quarters of the 240 columns, counted from x 34.
    for (int column : { 94, 154, 214 }) {
        g.GfxVLine(column, 140, 144);
        g.GfxVLine(column, 216, 220);
    }
    g.GfxSetPenColour(Black);
    (void)r;
    return { ValueTexts };
}

// Starts the value chain by wiping the places of the previous values. Glyphs are drawn transparent
// and would otherwise pile up over the old ones, so a text moved in a later step needs its box
// moved here too.
DrawStep ValueStart(Gfx& g, ScreenRecord& r)
{
    g.GfxSetMode(0);
    g.GfxSetGlyphMode(GlyphTransparent);
    for (int top : { 81, 157 }) {
        WhiteBox(g, 276, top, 317, top + 14);
        WhiteBox(g, 276, top + 21, 317, top + 37);
        WhiteBox(g, 276, top + 42, 317, top + 58);
    }
    switch (r.Kind()) {
    case KindVoltsAmpsHertz:
        WhiteBox(g, 131, 19, 203, 44);
        WhiteBox(g, 248, 19, 319, 44);
        break;
    case KindPower:
        WhiteBox(g, 90, 19, 173, 44);
        WhiteBox(g, 208, 19, 292, 44);
        break;
    default:
        WhiteBox(g, 131, 19, 199, 44);
        WhiteBox(g, 248, 19, 319, 44);
        break;
    }
    WhiteBox(g, 28, 48, 120, 62);
    WhiteBox(g, 0, 221, r.Kind() == KindPower ? 315 : 319, 234);
    // The two boxes cover x 35 to 274 and stop on either side of row 144, which keeps the frame
    // and the divider. The legend icons lie inside them and so are redrawn right after.
    WhiteBox(g, 35, 69, 274, 143);
    WhiteBox(g, 35, 145, 274, 219);
    g.GfxDrawIcon(icons::MaxMarker[icons::MarkerWhole], 39, 75);
    g.GfxDrawIcon(icons::MaxMarker[icons::MarkerWhole], 39, 151);
    g.GfxDrawIcon(icons::MinMarker[icons::MarkerWhole], 164, 75);
    g.GfxDrawIcon(icons::MinMarker[icons::MarkerWhole], 164, 151);
    return { ValueGrid };
}

} // namespace

DrawStep TrendFrame()
{
    return { FrameStart };
}
// Repaints only the changing parts and expects the frame chain's tabs, labels and divider to be on
// the screen already.
DrawStep TrendValues()
{
    return { ValueStart };
}

} // namespace draw
