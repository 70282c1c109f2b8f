/*
 * Draws the parts that the logger's screens share onto a Gfx surface, taking what to show from a
 * ScreenRecord. RunStepChain drives a screen: a step draws its part and hands back the step to run
 * next. DrawTitleBar calls the icon and date helpers, with TitleBarIsBlue as the common rule for
 * the background. Pen, fill, font, alignment and glyph mode are kept in Gfx and outlast a call, so
 * a helper that sets them also affects what is drawn after it, and the order of calls matters.
 */
#include "decoders/draw/ScreenElements.h"
#include "decoders/draw/BoundedText.h"
#include "decoders/draw/GfxPalette.h"
#include "decoders/draw/ScreenIcons.h"
#include "decoders/draw/ScreenTexts.h"

#include <algorithm>

namespace draw {

using namespace colour;

// The chain ends at a step whose run pointer is null, such as LastStep, so an empty first step
// draws nothing and a chain has to reach an empty step to finish.
void RunStepChain(Gfx& gfx, ScreenRecord& record, DrawStep step)
{
    while (step)
        step = step.run(gfx, record);
}

// DrawTitleBarText asks this again when the date or elapsed time is drawn on its own, so the
// opaque text background matches the bar painted earlier.
bool TitleBarIsBlue(const ScreenRecord& record)
{
    return record.U8(field::Alert) != 0 || record.State() == StateIconCamera;
}

// The alert flag wins over the state, and state 0 without it draws no icon. States without a
// picture of their own, such as logging and live, choose by the two flags: recording with hold
// gives StatusRecordHold, neither flag gives StatusPlay.
void DrawStatusIcon(Gfx& gfx, int state, bool hold, bool recording, bool alert)
{
    const GfxIcon* icon = nullptr;
    if (alert)
        icon = &icons::StatusCamera;
    else if (state == StateIconBar)
        icon = &icons::StatusBar;
    else if (state == StateIconNote)
        icon = &icons::StatusNote;
    else if (state == StateIconCamera)
        icon = &icons::StatusCamera;
    else if (state != 0)
        icon = recording ? (hold ? &icons::StatusRecordHold : &icons::StatusRecord)
                         : (hold ? &icons::StatusPlayHold : &icons::StatusPlay);
    if (icon)
        gfx.GfxDrawIcon(*icon, 0, 0);
}

// Levels 0 to 4 index the five battery pictures; other values, negative ones included, show the
// mains plug. The cell is repainted in the bar colour first, so a picture drawn there before does
// not remain around the new one.
void DrawBatteryIcon(Gfx& gfx, int battery, bool blueBar)
{
    gfx.GfxSetFillColour(blueBar ? LightBlue : Yellow);
    gfx.GfxFillRect(160, 0, 186, 18);
    const GfxIcon* icon = nullptr;
    if (battery >= 0 && battery <= 4)
        icon = blueBar ? &icons::BatteryBlue[battery] : &icons::Battery[battery];
    else
        icon = blueBar ? &icons::MainsBlue : &icons::Mains;
    gfx.GfxDrawIcon(*icon, 160, 1);
}

namespace {

// The date and the elapsed time are drawn opaque on the bar with everything saved around them.
void DrawTitleBarText(Gfx& gfx, const ScreenRecord& record, std::string_view text, int rightX)
{
    const GfxTextAttributes saved = gfx.SaveAttributes();
    gfx.GfxSetFillColour(TitleBarIsBlue(record) ? LightBlue : Yellow);
    gfx.GfxSetPenColour(Black);
    gfx.GfxSetFont(&FontText16);
    gfx.GfxSetGlyphMode(GlyphOpaque);
    gfx.GfxSetTextAlign(AlignRight);
    gfx.GfxText(text, rightX, 1);
    gfx.RestoreAttributes(saved);
}

} // namespace

void DrawTitleDateTime(Gfx& gfx, const ScreenRecord& record)
{
    BoundedText text;
    // Five single bytes start at field::Year, and the year counts from 2000: a first byte of 24
    // prints as 2024.
    text.Integer(record.U8(field::Year) + 2000).Push('-');
    text.Integer(record.U8(field::Year + 1), 2).Push('-');
    text.Integer(record.U8(field::Year + 2), 2).Append(", ");
    text.Integer(record.U8(field::Year + 3), 2).Push(':');
    text.Integer(record.U8(field::Year + 4), 2);
    DrawTitleBarText(gfx, record, text.View(), 314);
}

void DrawElapsedTime(Gfx& gfx, const ScreenRecord& record, std::uint32_t packed)
{
    // The lowest byte holds days and the highest seconds, and days are folded into the hours. For
    // example 0x2D1E0502 is 2 days, 5 hours, 30 minutes and 45 seconds, drawn as 53:30:45.
    const unsigned days = packed & 0xFF;
    const unsigned hours = (packed >> 8) & 0xFF;
    BoundedText text;
    text.Integer(days * 24 + hours).Push(':');
    text.Integer((packed >> 16) & 0xFF, 2).Push(':');
    text.Integer(packed >> 24, 2);
    DrawTitleBarText(gfx, record, text.View(), 155);
}

void DrawTitleBar(Gfx& gfx, ScreenRecord& record)
{
    const bool blue = TitleBarIsBlue(record);
    gfx.GfxSetFillColour(blue ? LightBlue : Yellow);
    gfx.GfxFillRect(0, 0, 319, 18);
    gfx.GfxSetFont(&FontText16);
    gfx.GfxSetGlyphMode(GlyphTransparent);
    DrawStatusIcon(gfx, record.State(), record.U8(field::Hold) != 0,
        record.U8(field::Recording) != 0, record.U8(field::Alert) != 0);
    gfx.GfxSetPenColour(Black);
    gfx.GfxSetTextAlign(AlignLeft);
    // FixDoubleByteText gets a writable view of the title inside the record, which is why the
    // record is not const here. It has to run before Text reads the same bytes.
    FixDoubleByteText(record.Field(field::Title, field::TitleSize));
    gfx.GfxText(record.Text(field::Title, field::TitleSize), 35, 1);
    DrawBatteryIcon(gfx, record.I16(field::Battery), blue);
    DrawTitleDateTime(gfx, record);
}

void ClearWorkArea(Gfx& gfx, const ScreenRecord& record, bool withArrows)
{
    // Besides clearing the area, this leaves transparent glyphs, left alignment and mode 0 set for
    // the drawing that follows.
    gfx.GfxSetFillColour(White);
    gfx.GfxFillRect(0, 18, 319, 241);
    gfx.GfxSetGlyphMode(GlyphTransparent);
    gfx.GfxSetTextAlign(AlignLeft);
    gfx.GfxSetMode(0);
    if (!withArrows)
        return;
    // The arrows are left out for single phase, and for the power screen while logging on a delta
    // topology. The same power screen in the live state does get them.
    const bool powerTrendOnDelta =
        record.Kind() == KindPower && record.State() == StateLogging && record.IsDelta();
    if (record.TopologyOf() != TopologySinglePhase && !powerTrendOnDelta)
        gfx.GfxDrawIcon(icons::ArrowsUpDown, 2, 24);
}

void DrawTab(Gfx& gfx, int x1, int y1, int x2, int y2, TabShape shape)
{
    // The shape names the side that loses its two corner pixels; the opposite side runs full width
    // to the rectangle's edge. With TabCutTop on (10, 20) to (50, 40) the top line goes from x 11
    // to 49, while both sides go from y 21 down to 40. No colour is set, so the caller's applies.
    switch (shape) {
    case TabCutTop:
        gfx.GfxFillSpans(x1 + 1, y1 + 1, x2 - 1, y2);
        gfx.GfxHLine(x1 + 1, y1, x2 - 1);
        gfx.GfxVLine(x1, y1 + 1, y2);
        gfx.GfxVLine(x2, y1 + 1, y2);
        break;
    case TabCutBottom:
        gfx.GfxFillSpans(x1 + 1, y1, x2 - 1, y2 - 1);
        gfx.GfxVLine(x1, y1, y2 - 1);
        gfx.GfxVLine(x2, y1, y2 - 1);
        gfx.GfxHLine(x1 + 1, y2, x2 - 1);
        break;
    case TabCutLeft:
        gfx.GfxFillSpans(x1 + 1, y1 + 1, x2, y2 - 1);
        gfx.GfxHLine(x1 + 1, y1, x2);
        gfx.GfxHLine(x1 + 1, y2, x2);
        gfx.GfxVLine(x1, y1 + 1, y2 - 1);
        break;
    case TabCutRight:
        gfx.GfxFillSpans(x1, y1 + 1, x2 - 1, y2 - 1);
        gfx.GfxHLine(x1, y1, x2 - 1);
        gfx.GfxHLine(x1, y2, x2 - 1);
        gfx.GfxVLine(x2, y1 + 1, y2 - 1);
        break;
    }
}

void DrawFrameBox(Gfx& gfx, int x1, int y1, int x2, int y2)
{
    // Line style 0 and the dim grey pen stay set after the box is drawn.
    gfx.GfxSetLineStyle(0);
    gfx.GfxSetPenColour(DimGrey);
    gfx.GfxHLine(x1, y1, x2);
    gfx.GfxHLine(x1, y2, x2);
    gfx.GfxVLine(x1, y1, y2);
    gfx.GfxVLine(x2, y1, y2);
}

void DrawCutBox(Gfx& gfx, int x1, int y1, int x2, int y2)
{
    gfx.GfxFillSpans(x1 + 1, y1, x2 - 1, y2);
    gfx.GfxVLine(x1, y1 + 1, y2 - 1);
    gfx.GfxVLine(x2, y1 + 1, y2 - 1);
}

std::uint32_t PhaseColour(int phase)
{
    switch (phase) {
    case 1:
        return Brown;
    case 2:
        return Black;
    default:
        return DimGrey;
    }
}

std::string_view PhaseName(const ScreenRecord& record, int phase)
{
    static constexpr std::string_view kL[] = { "L1", "L2", "L3" };
    static constexpr std::string_view kUs[] = { "A", "B", "C" };
    // Clamping keeps the index inside the table: phase 0 gives the first name and phase 7 the
    // third.
    const int i = std::clamp(phase, 1, 3) - 1;
    return record.UsNames() ? kUs[i] : kL[i];
}

std::string_view PhasePairName(const ScreenRecord& record, int pair)
{
    static constexpr std::string_view kL[] = { "L\xB2", "L\xB3", "L\xB4" };
    static constexpr std::string_view kUs[] = { "AB", "BC", "AC" };
    const int i = std::clamp(pair, 1, 3) - 1;
    return record.UsNames() ? kUs[i] : kL[i];
}

std::string_view TabName(const ScreenRecord& record, int phase)
{
    // An empty view marks a tab the topology does not have, such as phase 3 on split phase. The
    // default branch serves both delta values and also any value outside the enum.
    switch (record.TopologyOf()) {
    case TopologyWye:
        return PhaseName(record, phase);
    case TopologySinglePhase:
        return phase == 1 ? PhaseName(record, 1) : std::string_view();
    case TopologySplitPhase:
        return phase <= 2 ? PhaseName(record, phase) : std::string_view();
    default:
        return PhasePairName(record, phase);
    }
}

namespace {

// Delta topologies name channels by phase pairs, except where a harmonics screen shows
// phase-to-neutral quantities.
bool UsesPairNames(const ScreenRecord& record)
{
    if (!record.IsDelta())
        return false;
    // The selection at 186 counts only in the live state and the value at 702 only while logging.
    // A live selection outside 0 to 2 keeps the pair names.
    if (record.Kind() == KindHarmonics) {
        if (record.State() == StateLive) {
            const int selection = record.I16(186);
            if (selection >= 0 && selection <= 2)
                return false;
        } else if (record.State() == StateLogging && record.I16(702) == 1) {
            return false;
        }
    }
    return true;
}

} // namespace

void DrawChannelLabel(
    Gfx& gfx, const ScreenRecord& record, int channel, int x, int y, int x2, int y2)
{
    // Channel 0 is the group label, 1 to 3 are phases or pairs and 4 is neutral, which is not
    // drawn when pair names are in use. Channels 1 to 3 set their phase colour, while 0 and 4 use
    // the caller's pen. The font is left at FontText16 after channel 0 and at FontText25
    // otherwise.
    gfx.GfxSetTextAlign(AlignLeft);
    const int topology = record.TopologyOf();
    if (channel == 0) {
        gfx.GfxSetFont(&FontText25);
        if (record.UsNames()) {
            gfx.GfxText(topology == TopologySinglePhase ? std::string_view("A")
                    : topology == TopologySplitPhase    ? std::string_view("AB")
                                                        : text::GroupUs,
                x, y);
            gfx.GfxSetFont(&FontText16);
            return;
        }
        gfx.GfxText(text::GroupL, x, y);
        if (topology == TopologySinglePhase)
            gfx.GfxText("1", x2, y);
        // The digits "12" and "123" go at (x2, y2) in the small font, but the lone "1" of single
        // phase was already drawn large at (x2, y).
        gfx.GfxSetFont(&FontText16);
        if (topology != TopologySinglePhase)
            gfx.GfxText(topology == TopologySplitPhase ? "12" : "123", x2, y2);
        return;
    }
    gfx.GfxSetFont(&FontText25);
    if (channel < 1 || channel > 4)
        return;
    if (UsesPairNames(record)) {
        if (channel == 4)
            return;
        gfx.GfxSetPenColour(PhaseColour(channel));
        gfx.GfxText(PhasePairName(record, channel), x, y);
        return;
    }
    if (channel == 4) {
        gfx.GfxText(text::Neutral, x, y);
        return;
    }
    gfx.GfxSetPenColour(PhaseColour(channel));
    gfx.GfxText(PhaseName(record, channel), x, y);
}

namespace {

void TraceSegment(Gfx& gfx, int column, int from, int to)
{
    // The smaller row is left out, so two segments meeting at a row do not both paint it. Equal
    // ends would give an empty line, hence the single pixel.
    if (from == to)
        gfx.GfxPlot(column, from);
    else
        gfx.GfxVLine(column, std::min(from, to) + 1, std::max(from, to));
}

int FloorHalf(int sum)
{
    // Rounds down for negative sums too: -5 gives -3, where plain division would give -2. Halves
    // are thus split the same way on both sides of row 0.
    return sum >= 0 ? sum / 2 : -((-sum + 1) / 2);
}

} // namespace

void DrawTrace(Gfx& gfx, int first, int count, std::span<const std::uint8_t> samples, int x, int y)
{
    count = std::min<int>(count, int(samples.size()));
    if (first == 1 && count == 1) {
        gfx.GfxPlot(x + 1, y + samples[0]);
        return;
    }
    // Starting at 1 at the lowest keeps samples[i - 1] inside the span. Each pair is split at its
    // middle row over two columns: rows 10 and 15 have the middle 12, so column x + i gets rows 11
    // to 12 and the next column 13 to 15.
    first = std::max(first, 1);
    for (int i = first; i < count; ++i) {
        const int a = y + samples[std::size_t(i - 1)];
        const int b = y + samples[std::size_t(i)];
        const int m = FloorHalf(a + b);
        TraceSegment(gfx, x + i, a, m);
        TraceSegment(gfx, x + i + 1, m, b);
    }
}

void WhiteBox(Gfx& gfx, int x1, int y1, int x2, int y2)
{
    gfx.GfxSetFillColour(White);
    gfx.GfxFillRect(x1, y1, x2, y2);
}

void Text(Gfx& gfx, const GfxFont& font, std::uint16_t align, std::uint32_t pen,
    std::string_view text, int x, int y)
{
    // Font, alignment and pen stay set for later calls.
    gfx.GfxSetFont(&font);
    gfx.GfxSetTextAlign(align);
    gfx.GfxSetPenColour(pen);
    gfx.GfxText(text, x, y);
}

RawValue Signed16(const ScreenRecord& record, std::size_t offset, std::size_t decimalsOffset)
{
    // 32767 is the overload mark, so it is not shown as a number; -32768 counts as an ordinary
    // value.
    const std::int16_t raw = record.I16(offset);
    return { raw, record.U8(decimalsOffset), raw == 32767 };
}

RawValue Unsigned16(const ScreenRecord& record, std::size_t offset, std::size_t decimalsOffset)
{
    // The unsigned form has its overload mark at 65535, so 32767 is an ordinary value here.
    const std::uint16_t raw = record.U16(offset);
    return { raw, record.U8(decimalsOffset), raw == 65535 };
}

void DrawValue(Gfx& gfx, const RawValue& value, int x, int y, ValueTemplate form, char suffix)
{
    // An overload ignores the template, decimals and suffix. Font and pen come from the caller in
    // both cases.
    if (value.overload) {
        gfx.GfxText(text::Overload, x, y);
        return;
    }
    gfx.DrawScaledValue(
        form, value.decimals, ScaleRaw(value.raw, value.decimals), true, x, y, suffix);
}

} // namespace draw
