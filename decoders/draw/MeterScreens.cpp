// The live numeric screens: the volts/amps/hertz meter and the power meter, each as a table of
// all phases or as one channel with its minimum and maximum.
#include "decoders/draw/GfxPalette.h"
#include "decoders/draw/ScreenChains.h"
#include "decoders/draw/ScreenIcons.h"
#include "decoders/draw/ScreenTexts.h"

namespace draw {

namespace {

using namespace colour;

// Rows are 53 pixels apart, and 177 + 53 gives the frame's bottom edge at 230. Frames, labels,
// clearing boxes and values take their heights from these tops, so the fixed rules at 124 and 177
// must move with them.
constexpr int kRowTops[3] = { 71, 124, 177 };
constexpr std::size_t kUnitSize = 7;

void DrawTabsAndFrames(Gfx& g, bool tabs)
{
    // Tabs belong to the table layouts, where each row is a phase; in the channel layouts the rows
    // are different quantities.
    if (tabs)
        for (int phase = 1; phase <= 3; ++phase) {
            g.GfxSetPenColour(PhaseColour(phase));
            DrawTab(g, 1, kRowTops[phase - 1], 32, kRowTops[phase - 1] + 25, TabCutLeft);
        }
    DrawFrameBox(g, 32, 71, 317, 230);
    g.GfxHLine(32, 177, 317);
    g.GfxHLine(32, 124, 317);
}

void DrawTabNames(Gfx& g, const ScreenRecord& r)
{
    // White lettering needs the coloured tabs beneath it, so DrawTabsAndFrames has to run first
    // with tabs on.
    for (int phase = 1; phase <= 3; ++phase)
        Text(g, FontText25, AlignCentre, White, TabName(r, phase), 17, kRowTops[phase - 1]);
}

// Phase 2 is absent on single-phase wiring, phase 3 also on split-phase wiring.
bool PhaseAbsent(const ScreenRecord& r, int phase)
{
    const int topology = r.TopologyOf();
    return (phase == 2 && topology == TopologySinglePhase) ||
        (phase == 3 && (topology == TopologySinglePhase || topology == TopologySplitPhase));
}

void ClearValueCells(Gfx& g, int splitColumn)
{
    // Boxes stay one pixel inside the rules. For the row at 71 and a split at 180 they cover rows
    // 72 to 123 and columns 33 to 179 and 181 to 316, so the lines drawn by the frame chain
    // survive. The split must equal the x of the frame's vertical rule.
    for (int top : kRowTops) {
        WhiteBox(g, 33, top + 1, splitColumn - 1, top + 52);
        WhiteBox(g, splitColumn + 1, top + 1, 316, top + 52);
    }
}

void ValueOrAbsent(Gfx& g, bool absent, const RawValue& value, int x, int y, char suffix = 0)
{
    // Both branches use the caller's font, alignment and pen colour, so these must be set
    // beforehand. A suffix of 0 means none, and an absent value shows no suffix either.
    if (absent)
        g.GfxText(text::Absent, x, y);
    else
        DrawValue(g, value, x, y, ValueTemplate::Fixed, suffix);
}

RawValue SignedBy(const ScreenRecord& r, bool isSigned, std::size_t offset, std::size_t decimals)
{
    // The same bytes are read either way; the flag decides just how they are interpreted. Callers
    // take it from the record, since the third power quantity can be signed or unsigned.
    return isSigned ? Signed16(r, offset, decimals) : Unsigned16(r, offset, decimals);
}

// --- Volts/amps/hertz meter -------------------------------------------------------------

DrawStep VahFrameTable(Gfx& g, ScreenRecord& r)
{
    Text(g, FontText16, AlignLeft, Black, text::Hz, 294, 21);
    DrawTabNames(g, r);
    // The same delta test guards the neutral current value in VahValuesTable; the two must stay in
    // step or a label appears without its figure.
    if (!r.IsDelta())
        Text(g, FontText16, AlignRight, Black, text::NeutralCurrent, 129, 21);
    return LastStep;
}

DrawStep VahFrameChannel(Gfx& g, ScreenRecord& r)
{
    Text(g, FontText25, AlignCentre, Black, text::Min, 218, 49);
    // Relies on the font, alignment and colour of the Text call before it.
    g.GfxText(text::Max, 280, 49);
    Text(g, FontText25, AlignCentre, Blue, text::V, 17, 71);
    Text(g, FontText25, AlignCentre, Red, text::A, 17, 124);
    // The third quantity's name comes from the record, unlike the fixed V and A, and gets no RMS
    // mark below.
    Text(g, FontText25, AlignCentre, Black, r.Text(76, 6), 17, 177);
    Text(g, FontText16, AlignLeft, Blue, text::Rms, 136, 99);
    Text(g, FontText16, AlignLeft, Red, text::Rms, 136, 152);
    if (!r.IsDelta())
        g.GfxDrawIcon(icons::ArrowsLeftRight, 8, 206);
    return LastStep;
}

DrawStep VahFrameStart(Gfx& g, ScreenRecord& r)
{
    ClearWorkArea(g, r, true);
    // Variant 0 is the table of phases; other variants show one channel. VahValuesStart makes the
    // same choice, so frame and values match.
    DrawTabsAndFrames(g, r.Variant() == 0);
    g.GfxSetPenColour(DimGrey);
    // This rule is the split column that VahValuesStart passes to ClearValueCells.
    g.GfxVLine(180, 71, 230);
    g.GfxSetPenColour(Black);
    DrawChannelLabel(g, r, r.Variant(), 18, 19, 28, 21);
    return r.Variant() == 0 ? DrawStep { VahFrameTable } : DrawStep { VahFrameChannel };
}

DrawStep VahValuesTable(Gfx& g, ScreenRecord& r)
{
    // Each pair holds the offsets of a value and of its decimals. They are listed because the
    // phases are not evenly spaced: volts start at 48, 68 and 76.
    static constexpr std::size_t kVolts[3][2] = { { 48, 50 }, { 68, 70 }, { 76, 78 } };
    static constexpr std::size_t kAmps[3][2] = { { 58, 60 }, { 72, 74 }, { 80, 82 } };
    g.GfxSetFont(&FontDigits46);
    g.GfxSetTextAlign(AlignRight);
    for (int phase = 1; phase <= 3; ++phase) {
        const int row = kRowTops[phase - 1] + 4;
        const bool absent = PhaseAbsent(r, phase);
        g.GfxSetPenColour(Blue);
        ValueOrAbsent(
            g, absent, Unsigned16(r, kVolts[phase - 1][0], kVolts[phase - 1][1]), 149, row);
        g.GfxSetPenColour(Red);
        ValueOrAbsent(g, absent, Unsigned16(r, kAmps[phase - 1][0], kAmps[phase - 1][1]), 297, row);
    }
    g.GfxSetFont(&FontText25);
    g.GfxSetPenColour(Black);
    // Sets the position for both branches below, which take no coordinates of their own.
    g.GfxMoveText(245, 19);
    const RawValue hertz = Unsigned16(r, 94, 96);
    if (hertz.overload)
        g.GfxPutString(text::Overload);
    else
        g.DrawScaledValue(
            ValueTemplate::Fixed, hertz.decimals, ScaleRaw(hertz.raw, hertz.decimals), false, 0, 0);
    // The column headings are units stored in the record, so they are drawn with the values and
    // not with the frame.
    Text(g, FontText25, AlignCentre, Blue, r.Text(51, 7), 126, 49);
    Text(g, FontText25, AlignCentre, Red, r.Text(61, 7), 274, 49);
    if (!r.IsDelta()) {
        // The neutral current lies above the table, outside the cells cleared by ClearValueCells,
        // so it needs its own box.
        WhiteBox(g, 131, 19, 203, 44);
        g.GfxSetPenColour(Black);
        g.GfxSetTextAlign(AlignRight);
        DrawValue(g, Unsigned16(r, 84, 86), 178, 19);
        Text(g, FontText16, AlignLeft, Black, r.Text(87, kUnitSize), 181, 21);
    }
    return LastStep;
}

DrawStep VahValuesChannel(Gfx& g, ScreenRecord& r)
{
    struct Group {
        std::size_t value, decimals, unit;
        std::uint32_t colour;
    };
    // A group stores the value, minimum and maximum in successive 16-bit fields that share one
    // decimals byte. For volts these are 48, 50 and 52 with decimals at 54 and the unit at 55.
    static constexpr Group kGroups[3] = { { 48, 54, 55, Blue }, { 62, 68, 69, Red },
        { 82, 88, 89, Black } };
    for (int i = 0; i < 3; ++i) {
        const Group& q = kGroups[i];
        const int top = kRowTops[i];
        g.GfxSetPenColour(q.colour);
        g.GfxSetFont(&FontDigits46);
        g.GfxSetTextAlign(AlignRight);
        DrawValue(g, Unsigned16(r, q.value, q.decimals), 124, top + 4);
        g.GfxSetFont(&FontText25);
        DrawValue(g, Unsigned16(r, q.value + 4, q.decimals), 309, top + 8);
        // The minimum sits 13 pixels lower than the maximum, which staggers the two numbers in
        // their shared cell.
        DrawValue(g, Unsigned16(r, q.value + 2, q.decimals), 241, top + 21);
        g.GfxSetTextAlign(AlignLeft);
        g.GfxText(r.Text(q.unit, kUnitSize), 136, top + 8);
    }
    return LastStep;
}

DrawStep VahValuesStart(Gfx& g, ScreenRecord& r)
{
    g.GfxSetMode(0);
    g.GfxSetGlyphMode(GlyphTransparent);
    // The cells must be emptied before either following step, because glyphs are drawn
    // transparently and old digits would show through.
    ClearValueCells(g, 180);
    return r.Variant() == 0 ? DrawStep { VahValuesTable } : DrawStep { VahValuesChannel };
}

// --- Power meter ------------------------------------------------------------------------

int PowerMode(const ScreenRecord& r)
{
    return r.I16(164);
}
bool EnergyMode(const ScreenRecord& r)
{
    // Modes 2 and 3 are the energy modes; PowerValuesSingle tells them apart by the sign it
    // prints, '+' for 2 and '-' for 3.
    return PowerMode(r) == 2 || PowerMode(r) == 3;
}
bool EnergyOnDelta(const ScreenRecord& r)
{
    return EnergyMode(r) && r.IsDelta();
}
bool PowerTableLayout(const ScreenRecord& r)
{
    // The table needs variant 0, a mode other than 1, and no energy display on delta wiring. The
    // frame and value chains both ask this function, which keeps their rules and cells aligned.
    return r.Variant() == 0 && PowerMode(r) != 1 && !EnergyOnDelta(r);
}

void RowLabel(Gfx& g, const ScreenRecord& r, std::string_view label, bool withTotal, int row)
{
    const GfxFont& font = r.IsDelta() ? FontText16 : FontText25;
    g.GfxSetFont(&font);
    g.GfxSetTextAlign(AlignCentre);
    g.GfxSetPenColour(Black);
    if (!withTotal) {
        g.GfxText(label, 17, row);
        return;
    }
    // Joins the first character of the label to the first of the total text; an empty label gives
    // a space. The view covers exactly these two characters, so the zeros after them are not
    // drawn.
    char both[4] = { label.empty() ? ' ' : label[0], text::Total[0], 0, 0 };
    g.GfxText(std::string_view(both, 2), 17, row);
}

DrawStep PowerFrameStart(Gfx& g, ScreenRecord& r)
{
    ClearWorkArea(g, r, true);
    const bool table = PowerTableLayout(r);
    DrawTabsAndFrames(g, table);
    g.GfxSetPenColour(Black);
    DrawChannelLabel(g, r, r.Variant(), 18, 19, 28, 21);
    g.GfxSetPenColour(DimGrey);
    if (table) {
        // The rules at 127 and 222 bound the three columns that PowerValuesStart clears.
        g.GfxVLine(127, 71, 230);
        g.GfxVLine(222, 71, 230);
        if (!EnergyMode(r) && !r.IsDelta())
            g.GfxDrawIcon(icons::ArrowsLeftRight, 304, 54);
        DrawTabNames(g, r);
        return LastStep;
    }
    g.GfxVLine(187, 71, 230);
    // Energy on delta wiring puts a second set of values in the right column, so the minimum and
    // maximum headings do not apply.
    if (!EnergyOnDelta(r)) {
        Text(g, FontText25, AlignCentre, Black, text::Min, 218, 49);
        g.GfxText(text::Max, 280, 49);
    }
    RowLabel(g, r, text::P, r.IsDelta(), 71);
    RowLabel(g, r, text::S, r.IsDelta(), 124);
    // The name of the third row is stored at 66 for energy on delta wiring and at 76 otherwise.
    RowLabel(g, r, r.Text(EnergyOnDelta(r) ? 66 : 76, 6), false, 177);
    g.GfxDrawIcon(icons::ArrowsLeftRight, 8, 206);
    return LastStep;
}

void ReactiveIcon(Gfx& g, int sign, int x, int y)
{
    // Code 1 selects the capacitor and 2 the inductor; other codes draw nothing.
    if (sign == 1)
        g.GfxDrawIcon(icons::Capacitor, x, y);
    else if (sign == 2)
        g.GfxDrawIcon(icons::Inductor, x, y);
}

DrawStep PowerValuesTable(Gfx& g, ScreenRecord& r)
{
    g.GfxSetPenColour(Black);
    if (r.TopologyOf() != TopologySinglePhase) {
        // Each entry gives the offsets of the value, its decimals and a flag that is nonzero when
        // the value is signed. Single-phase wiring has no row of totals, and on delta wiring the
        // middle one is shown as absent.
        static constexpr std::size_t kTotals[3][3] = { { 48, 50, 71 }, { 54, 56, 72 },
            { 60, 62, 73 } };
        static constexpr int kTotalX[3] = { 127, 222, 317 };
        g.GfxSetFont(&FontText25);
        for (int i = 0; i < 3; ++i) {
            const bool absent = i == 1 && r.IsDelta();
            ValueOrAbsent(g, absent,
                SignedBy(r, r.U8(kTotals[i][2]) != 0, kTotals[i][0], kTotals[i][1]), kTotalX[i], 19,
                char(text::Total[0]));
        }
    }
    // Explicit offsets are needed because phase 3 is packed more tightly: the second quantity is
    // at 88 and 122, 34 bytes apart, but then at 150.
    static constexpr std::size_t kFirst[3][2] = { { 78, 80 }, { 112, 114 }, { 146, 148 } };
    static constexpr std::size_t kSecond[3][2] = { { 88, 90 }, { 122, 124 }, { 150, 152 } };
    static constexpr std::size_t kThird[3][2] = { { 98, 100 }, { 132, 134 }, { 154, 156 } };
    static constexpr std::size_t kSign[3] = { 102, 136, 158 };
    const bool thirdSigned = r.U8(160) != 0;
    for (int phase = 1; phase <= 3; ++phase) {
        const int i = phase - 1;
        const int row = kRowTops[i] + 9;
        const bool absent = PhaseAbsent(r, phase);
        g.GfxSetFont(&FontDigits37);
        g.GfxSetTextAlign(AlignRight);
        g.GfxSetPenColour(Black);
        ValueOrAbsent(g, absent, Signed16(r, kFirst[i][0], kFirst[i][1]), 119, row);
        // The second column has no per-phase value on delta wiring, so all its rows show the
        // absent text there.
        ValueOrAbsent(
            g, absent || r.IsDelta(), Unsigned16(r, kSecond[i][0], kSecond[i][1]), 214, row);
        ValueOrAbsent(g, absent, SignedBy(r, thirdSigned, kThird[i][0], kThird[i][1]), 309, row);
        ReactiveIcon(g, r.I16(kSign[i]), 223, kRowTops[i] + 1);
    }
    static constexpr std::size_t kHeadings[3][2] = { { 81, 7 }, { 91, 7 }, { 104, 8 } };
    static constexpr int kHeadingX[3] = { 46, 141, 236 };
    for (int i = 0; i < 3; ++i) {
        // Each heading is centred on its column: 46 + 33 gives x 79, the middle of the cell from
        // 33 to 126. The old text is cleared first because units can change between records.
        WhiteBox(g, kHeadingX[i], 49, kHeadingX[i] + 66, 70);
        Text(g, FontText25, AlignCentre, Black, r.Text(kHeadings[i][0], kHeadings[i][1]),
            kHeadingX[i] + 33, 49);
    }
    if (EnergyMode(r))
        DrawElapsedTime(g, r, r.U32(74));
    return LastStep;
}

// "tot" with an optional sign after a value whose right edge is at x, on the row of its top.
void TotalAfter(Gfx& g, int x, int row, char sign)
{
    // The sign is always placed in the array, but a sign of 0 shortens the view to one character,
    // so it is not drawn.
    const char both[2] = { text::Total[0], sign };
    Text(g, FontText25, AlignLeft, Black, std::string_view(both, sign ? 2 : 1), x + 4, row + 15);
}

DrawStep PowerValuesSingle(Gfx& g, ScreenRecord& r)
{
    const bool energyDelta = EnergyOnDelta(r);
    const bool thirdSigned = r.U8(104) != 0;
    RawValue left[3];
    // Energy on delta wiring takes its left column from a separate block at 112, because offsets
    // 48 to 62 then hold the right column.
    if (energyDelta) {
        left[0] = Signed16(r, 112, 114);
        left[1] = Unsigned16(r, 122, 124);
        left[2] = Signed16(r, 132, 134);
    } else {
        left[0] = Signed16(r, 48, 54);
        left[1] = Unsigned16(r, 62, 68);
        left[2] = SignedBy(r, thirdSigned, 82, 88);
    }
    g.GfxSetFont(&FontDigits46);
    g.GfxSetTextAlign(AlignRight);
    g.GfxSetPenColour(Black);
    for (int i = 0; i < 3; ++i)
        DrawValue(g, left[i], 132, kRowTops[i] + 4);

    const bool hideThird = r.I16(162) == 2;
    const bool totalsAfterLeft = energyDelta || (PowerMode(r) == 1 && r.Variant() == 0);
    if (energyDelta) {
        const RawValue right[3] = { Signed16(r, 48, 50), Unsigned16(r, 54, 56),
            Signed16(r, 98, 100) };
        // Energy mode is certain here, so anything but 2 is mode 3.
        const char sign = PowerMode(r) == 2 ? '+' : '-';
        for (int i = 0; i < 3; ++i) {
            const int row = kRowTops[i] + 9;
            g.GfxSetFont(&FontDigits37);
            g.GfxSetTextAlign(AlignRight);
            g.GfxSetPenColour(Black);
            // A hidden third value shows the absent text and its icon; continue also skips the
            // total mark that would follow a number.
            if (i == 2 && hideThird) {
                g.GfxText(text::Absent, 272, 181);
                ReactiveIcon(g, r.I16(96), 136, 190);
                continue;
            }
            DrawValue(g, right[i], 272, row);
            TotalAfter(g, 272, row, sign);
        }
    } else {
        const int s = (r.Variant() != 0 || PowerMode(r) == 1) ? 4 : 0;
        // As on the meter, the minimum is 2 bytes and the maximum 4 bytes after the value, with
        // shared decimals: 48, 50, 52 and 54 for the first row.
        const RawValue maxima[3] = { Signed16(r, 52, 54), Unsigned16(r, 66, 68),
            SignedBy(r, thirdSigned, 86, 88) };
        const RawValue minima[3] = { Signed16(r, 50, 54), Unsigned16(r, 64, 68),
            SignedBy(r, thirdSigned, 84, 88) };
        g.GfxSetFont(&FontText25);
        g.GfxSetTextAlign(AlignLeft);
        for (int i = 0; i < 3; ++i) {
            DrawValue(g, maxima[i], 260, kRowTops[i] + 8);
            DrawValue(g, minima[i], 190 + s, kRowTops[i] + 21);
        }
        // The icon codes start at 96 or 98 depending on the third quantity. From there +0 belongs
        // to the value, +2 to the maximum and +4 to the minimum, which is why the icon at x 192
        // uses +4.
        const std::size_t signs = thirdSigned ? 96 : 98;
        ReactiveIcon(g, r.I16(signs), 136, 190);
        ReactiveIcon(g, r.I16(signs + 4), 192, 190);
        ReactiveIcon(g, r.I16(signs + 2), 262, 208);
    }
    if (totalsAfterLeft) {
        for (int i = 0; i < 3; ++i)
            TotalAfter(g, 132, kRowTops[i] + 4, 0);
        // The full total text starts at the same point as the third row's short mark: 132 + 4
        // gives x 136 and 177 + 4 + 15 gives y 196.
        Text(g, FontText25, AlignLeft, Black, text::Total, 136, 196);
    }

    // The branches above leave different fonts and alignments behind, so the unit texts set their
    // own.
    g.GfxSetFont(&FontText25);
    g.GfxSetTextAlign(AlignLeft);
    g.GfxSetPenColour(Black);
    if (energyDelta) {
        static constexpr std::size_t kLeftUnits[3] = { 115, 125, 138 };
        static constexpr std::size_t kRightUnits[3][2] = { { 81, 7 }, { 91, 7 }, { 104, 8 } };
        for (int i = 0; i < 3; ++i) {
            // The third row is last, so break drops just its two units, matching the hidden value
            // above.
            if (i == 2 && hideThird)
                break;
            Text(g, FontText25, AlignLeft, Black, r.Text(kLeftUnits[i], kUnitSize), 136,
                kRowTops[i] + 8);
            Text(g, FontText16, AlignLeft, Black, r.Text(kRightUnits[i][0], kRightUnits[i][1]), 276,
                kRowTops[i] + 8);
        }
        DrawElapsedTime(g, r, r.U32(74));
        return LastStep;
    }
    g.GfxText(r.Text(55, kUnitSize), 136, 79);
    g.GfxText(r.Text(69, kUnitSize), 136, 132);
    // Byte 89 has two roles. With a signed third quantity its unit starts there; otherwise 89 is a
    // flag for the RMS mark and the unit starts at 90.
    if (thirdSigned) {
        g.GfxText(r.Text(89, kUnitSize), 136, 185);
    } else {
        g.GfxText(r.Text(90, kUnitSize), 136, 185);
        if (r.U8(89) != 0)
            Text(g, FontText16, AlignLeft, Black, text::Rms, 136, 206);
    }
    return LastStep;
}

DrawStep PowerValuesStart(Gfx& g, ScreenRecord& r)
{
    g.GfxSetMode(0);
    g.GfxSetFont(&FontDigits46);
    g.GfxSetPenColour(Black);
    g.GfxSetGlyphMode(GlyphTransparent);
    g.GfxSetTextAlign(AlignRight);
    const bool table = PowerTableLayout(r);
    if (table) {
        for (int top : kRowTops) {
            WhiteBox(g, 33, top + 1, 126, top + 52);
            WhiteBox(g, 128, top + 1, 221, top + 52);
            WhiteBox(g, 223, top + 1, 316, top + 52);
        }
    } else {
        ClearValueCells(g, 187);
    }
    // Clears the strip above the table, where the totals are drawn.
    WhiteBox(g, 51, 19, 315, 44);
    g.GfxSetFillColour(White);
    return table ? DrawStep { PowerValuesTable } : DrawStep { PowerValuesSingle };
}

} // namespace

DrawStep VoltsAmpsHertzMeterFrame()
{
    return { VahFrameStart };
}
DrawStep VoltsAmpsHertzMeterValues()
{
    return { VahValuesStart };
}
DrawStep PowerMeterFrame()
{
    return { PowerFrameStart };
}
DrawStep PowerMeterValues()
{
    return { PowerValuesStart };
}

} // namespace draw
