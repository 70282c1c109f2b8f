// The drawing kernel and text output, checked pixel by pixel on the frame buffer.
#include "decoders/draw/Gfx.h"
#include "decoders/draw/GfxPalette.h"
#include "decoders/draw/ScreenElements.h"
#include "decoders/draw/ScreenIcons.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace draw {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Every pixel that is not white.
Pixels Inked(const Gfx& g)
{
    // White is frame value 0, so anything drawn in white goes unseen here. The set compares equal
    // whatever order the pixels were drawn in and however often.
    Pixels out;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (FramePixel(g.Frame(), x, y) != 0)
                out.insert({ x, y });
    return out;
}

// Only the pen differs from a fresh Gfx; tests that need another fill colour, mode or line style
// set it afterwards.
Gfx BlackPen()
{
    Gfx g;
    g.GfxSetPenColour(colour::Black);
    return g;
}

TEST(GfxKernel, NearestColourByExactMatchOrSmallestDistance)
{
    EXPECT_EQ(GfxNearestColour(0x808080), 7);
    // The low byte is red: 0x0000FF gives 11, the value that colour::Red leaves in the frame
    // further down. 0x010101 is one step off black in each channel and still lands on black's 15.
    EXPECT_EQ(GfxNearestColour(0x0000FF), 11);
    EXPECT_EQ(GfxNearestColour(0xFFFFFF), 0);
    EXPECT_EQ(GfxNearestColour(0x010101), 15);
}

TEST(GfxKernel, HorizontalSpansClipAndNeverSwapTheirEnds)
{
    struct Case {
        int x1, x2;
        Pixels expected;
    };
    // 318..400 keeps columns 318 and 319, and -3..1 keeps 0 and 1. 5..4 has its ends the wrong way
    // round and must draw nothing, not the pixels 4 and 5.
    const Case cases[] = {
        { 318, 400, { { 318, 10 }, { 319, 10 } } },
        { 5, 4, {} },
        { -3, 1, { { 0, 10 }, { 1, 10 } } },
    };
    for (const Case& c : cases) {
        Gfx g = BlackPen();
        g.GfxHLine(c.x1, 10, c.x2);
        EXPECT_EQ(Inked(g), c.expected) << c.x1 << ".." << c.x2;
    }
}

TEST(GfxKernel, HorizontalSpanFillsWholeGroupsAndBothPartialEnds)
{
    // The starts take in odd and even columns; the ends give a single pixel, short spans and the
    // right screen edge. For x1 = 5 the spans end at 5, 6, 11, 14 and 319.
    for (int x1 : { 0, 1, 2, 3, 5 })
        for (int x2 : { x1, x1 + 1, x1 + 6, x1 + 9, 319 }) {
            Gfx g = BlackPen();
            g.GfxHLine(x1, 7, x2);
            Pixels expected;
            for (int x = x1; x <= x2; ++x)
                expected.insert({ x, 7 });
            ASSERT_EQ(Inked(g), expected) << x1 << ".." << x2;
        }
}

TEST(GfxKernel, LineRunsTheSameWayFromEitherEnd)
{
    // The exact row is 0.5 at x = 1 and 1.5 at x = 3. Both ties go to the larger row, 1 and 2, and
    // must do so from either end, or a line redrawn backwards would not cover itself.
    const Pixels expected = { { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 2 }, { 4, 2 } };
    Gfx forward = BlackPen();
    forward.GfxLine(0, 0, 4, 2);
    Gfx backward = BlackPen();
    backward.GfxLine(4, 2, 0, 0);
    EXPECT_EQ(Inked(forward), expected);
    EXPECT_EQ(Inked(backward), expected);

    Gfx steep = BlackPen();
    steep.GfxLine(0, 0, 2, 4);
    // The same slope with the axes exchanged: one pixel for each row, and the ties at y = 1 and y
    // = 3 go to the larger column.
    EXPECT_EQ(Inked(steep), (Pixels { { 0, 0 }, { 1, 1 }, { 1, 2 }, { 2, 3 }, { 2, 4 } }));
}

TEST(GfxKernel, DashStylesSkipTheirPattern)
{
    struct Case {
        int style;
        int length;
        std::set<int> drawn;
    };
    // Each pattern starts with a gap at the line's first pixel, x = 10. Style 2 repeats two off,
    // two on, so 10 and 11 stay white and 12 and 13 are drawn. Style 1 has six off, four on;
    // styles 3 and 4 begin with twelve off, four on, two off, two on.
    const Case cases[] = {
        { 2, 10, { 12, 13, 16, 17 } },
        { 1, 16, { 16, 17, 18, 19 } },
        { 3, 20, { 22, 23, 24, 25, 28, 29 } },
        { 4, 24, { 22, 23, 24, 25, 28, 29, 32, 33 } },
    };
    for (const Case& c : cases) {
        Gfx g = BlackPen();
        g.GfxSetLineStyle(std::uint8_t(c.style));
        // Both ends of a line belong to it, so a length of 10 from x = 10 ends at 19.
        g.GfxLine(10, 5, 10 + c.length - 1, 5);
        Pixels expected;
        for (int x : c.drawn)
            expected.insert({ x, 5 });
        EXPECT_EQ(Inked(g), expected) << "style " << c.style;
    }
}

TEST(GfxKernel, SmallCircleIsTheEightNeighbours)
{
    Gfx g = BlackPen();
    g.GfxCircle(100, 100, 1);
    // At radius 1 the diagonal neighbours are inked as well, and the centre stays white.
    EXPECT_EQ(Inked(g),
        (Pixels { { 99, 99 }, { 100, 99 }, { 101, 99 }, { 99, 100 }, { 101, 100 }, { 99, 101 },
            { 100, 101 }, { 101, 101 } }));
}

TEST(GfxKernel, FillRectUnderTransparentModeFillsSolidlyAndRestoresMode)
{
    Gfx g;
    g.GfxSetFillColour(colour::Red);
    g.GfxSetPenColour(colour::Blue);
    g.GfxSetMode(ModeTransparent);
    // These are copies, so nothing done to g later can change them. They are read after GfxSetMode
    // because a mode can move the colours between the slots.
    const auto slot0 = g.Slot(0), slot1 = g.Slot(1);
    // The corners are inclusive, hence the check at (5, 3). 11 is the red of the fill colour, not
    // the blue of the pen.
    g.GfxFillRect(2, 2, 5, 3);
    EXPECT_EQ(FramePixel(g.Frame(), 2, 2), 11);
    EXPECT_EQ(FramePixel(g.Frame(), 5, 3), 11);
    EXPECT_EQ(g.Mode(), ModeTransparent);
    EXPECT_EQ(g.Slot(0), slot0);
    EXPECT_EQ(g.Slot(1), slot1);
}

TEST(GfxKernel, SwappedModeExchangesSlotsAndColourSettersFollowTheRole)
{
    Gfx g;
    g.GfxSetFillColour(colour::Red);
    g.GfxSetPenColour(colour::Blue);
    // GfxSetMode returns the mode it replaces, here the initial 0.
    EXPECT_EQ(g.GfxSetMode(ModeSwapped), 0);
    EXPECT_EQ(g.Slot(1), 11);
    // While swapped, the pen's colour lives in slot 0, so green (13) goes there. Returning to mode
    // 0 exchanges the slots again and brings green to slot 1; a setter tied to one slot would have
    // overwritten the fill colour instead.
    g.GfxSetPenColour(colour::Green);
    EXPECT_EQ(g.Slot(0), 13);
    g.GfxSetMode(0);
    EXPECT_EQ(g.Slot(1), 13);
}

TEST(GfxKernel, TransparentIconKeepsTheBackgroundUnderValueZero)
{
    static constexpr std::uint8_t data[] = { 0x1B }; // values 0, 1, 2, 3
    static constexpr std::uint32_t colours[] = { colour::Red, colour::Blue, colour::Green,
        colour::Black };
    static constexpr GfxColourMap transparent = { 4, 1, colours };
    static constexpr GfxColourMap opaque = { 4, 0, colours };
    for (const GfxColourMap* map : { &transparent, &opaque }) {
        Gfx g;
        // 0x1B is 00 01 10 11 in binary, two bits a pixel from the high end, so x = 10 has value 0
        // and x = 13 has value 3.
        g.GfxDrawIcon({ 4, 1, 1, 2, data, map }, 10, 10);
        // Value 0 maps to red (11), but the transparent map leaves the white frame in its place.
        // The other values are drawn alike under both maps.
        EXPECT_EQ(FramePixel(g.Frame(), 10, 10), map->transparent ? 0 : 11);
        EXPECT_EQ(FramePixel(g.Frame(), 11, 10), 14);
        EXPECT_EQ(FramePixel(g.Frame(), 13, 10), 15);
        EXPECT_EQ(g.Mode(), 0);
    }
}

TEST(GfxKernel, BlitClipsOnEverySideAndRefusesLargeMaps)
{
    static constexpr std::uint8_t ones[] = { 0xFF, 0xFF, 0xFF };
    Gfx g = BlackPen();
    // Fill and pen are both black, so a pixel the blit writes shows as ink whichever of the two it
    // takes.
    g.GfxSetFillColour(colour::Black);
    // The 8 by 3 block at (-4, -2) covers columns -4 to 3 and rows -2 to 0, which leaves columns 0
    // to 3 of row 0. At (316, 238) columns 316 to 319 of rows 238 and 239 are left.
    g.GfxBlit(-4, -2, 8, 3, 1, 1, ones, nullptr);
    g.GfxBlit(316, 238, 8, 3, 1, 1, ones, nullptr);
    Pixels expected;
    for (int x = 0; x < 4; ++x)
        expected.insert({ x, 0 });
    for (int x = 316; x < 320; ++x)
        for (int y = 238; y < 240; ++y)
            expected.insert({ x, y });
    EXPECT_EQ(Inked(g), expected);

    // A frame pixel holds one of 16 values, and a map of 17 entries is refused as a whole. Its
    // entries are 0, which is black, so an accepted map would leave ink.
    static constexpr std::uint32_t many[17] = {};
    static constexpr GfxColourMap tooMany = { 17, 0, many };
    Gfx h;
    h.GfxBlit(0, 0, 8, 1, 1, 1, ones, &tooMany);
    EXPECT_TRUE(Inked(h).empty());
}

// --- Text ------------------------------------------------------------------------------

int GlyphWidth(const GfxFont& font, unsigned code)
{
    // The font must hold the code, since the result of Find is dereferenced unchecked.
    return font.Find(code)->width;
}

TEST(GfxText, AlignmentPlacesTheTextStart)
{
    Gfx g;
    g.GfxSetFont(&FontText25);
    const int ol = GlyphWidth(FontText25, 'O') + GlyphWidth(FontText25, 'L');
    EXPECT_EQ(g.GfxTextWidth("OL"), ol);
    g.GfxSetTextAlign(AlignRight);
    g.GfxText("OL", 295, 19);
    // TextX is the position after the text. Right-aligned text ends at the given x, so it started
    // at 295 - ol.
    EXPECT_EQ(g.TextX(), 295);

    // An odd width w centred at x starts at x - (w - 1) / 2.
    for (std::string_view s : { "A", "AB", "Hz", "min" }) {
        const int w = g.GfxTextWidth(s);
        g.GfxSetTextAlign(AlignCentre);
        g.GfxText(s, 100, 19);
        // The division drops the remainder: a width of 7 starts at 97, a width of 8 at 96, and
        // both end at 104.
        EXPECT_EQ(g.TextX(), 100 - w / 2 + w) << s;
    }
    g.GfxSetTextAlign(3); // behaves as left
    g.GfxText("A", 50, 19);
    EXPECT_EQ(g.TextX(), 50 + GlyphWidth(FontText25, 'A'));
}

TEST(GfxText, DoubleByteEscapeGivesTheRewrittenCode)
{
    std::uint8_t title[20] = { 'A', 26, 0xE1, 0x4E, 226, 'B' };
    // The pair E1 4E behind the escape byte 26 becomes 4E 00, which is read high byte first as
    // code 0x4E00.
    FixDoubleByteText(title);
    EXPECT_EQ(title[2], 0x4E);
    EXPECT_EQ(title[3], 0x00);

    static const std::uint8_t bitmap[16] = { 0x80 };
    static const GfxGlyph glyph = { 3, 3, 1, bitmap };
    static const GfxGlyphRange range = { 0x4E00, 0x4E00, &glyph, nullptr };
    // The font holds the single code 0x4E00, so 'A', 'B' and the zeros of the padding add nothing
    // and the width of 3 comes from the escaped pair alone.
    static const GfxFont font = { 16, 16, &range };
    Gfx g;
    g.GfxSetFont(&font);
    // The length is given because the rewritten low byte is 0 and would end a C string too early.
    const std::string_view text(reinterpret_cast<const char*>(title), sizeof title);
    EXPECT_EQ(g.GfxTextWidth(text), 3);
    g.GfxText(text, 10, 0);
    EXPECT_EQ(g.TextX(), 13);
}

TEST(GfxText, PairAtTheFieldEndAndUnknownCodesDrawNothing)
{
    Gfx g;
    g.GfxSetFont(&FontDigits37);
    // A code the digit font lacks has no width, leaves no ink and does not move the text position.
    EXPECT_EQ(g.GfxTextWidth("a"), 0);
    g.GfxText("a", 40, 40);
    EXPECT_EQ(g.TextX(), 40);
    EXPECT_TRUE(Inked(g).empty());

    const char cut[] = { 26, 'x' }; // high byte without its low byte
    EXPECT_EQ(g.GfxTextWidth(std::string_view(cut, 2)), 0);
}

TEST(GfxText, ScaledValuesUseTheTemplateWithoutTheLocale)
{
    struct Case {
        ValueTemplate form;
        unsigned decimals;
        double value;
        std::string_view expected;
    };
    const Case cases[] = {
        { ValueTemplate::Fixed, 2, 123.45, "123.45" },
        { ValueTemplate::ForcedSign, 2, 123.45, "+123.45" },
        { ValueTemplate::ForcedSign, 1, -5.0, "-5.0" },
        { ValueTemplate::Fixed, 9, 1.5, "1.5000" }, // at most 4 decimals
        { ValueTemplate::Fixed, 4, 4294967.2951, "4294967.295" }, // cut to 11 characters
    };
    for (const Case& c : cases) {
        // Both frames start alike and draw right-aligned at the same point, so equal frames mean
        // the same characters in the same place.
        Gfx drawn, expected;
        drawn.GfxSetTextAlign(AlignRight);
        expected.GfxSetTextAlign(AlignRight);
        drawn.DrawScaledValue(c.form, c.decimals, c.value, true, 200, 50);
        expected.GfxText(c.expected, 200, 50);
        EXPECT_EQ(drawn.Frame(), expected.Frame()) << c.expected;
    }
}

TEST(GfxText, TransparentGlyphsKeepTheBackground)
{
    Gfx g;
    g.GfxSetFillColour(colour::Red);
    g.GfxSetPenColour(colour::Black);
    g.GfxSetGlyphMode(GlyphOpaque);
    // A space has no ink of its own, so pixel (0, 0) shows how the cell's background is treated:
    // opaque paints it in the fill colour, transparent leaves it white.
    g.GfxText(" ", 0, 0);
    EXPECT_EQ(FramePixel(g.Frame(), 0, 0), 11);
    Gfx t;
    t.GfxSetFillColour(colour::Red);
    t.GfxSetGlyphMode(GlyphTransparent);
    t.GfxText(" ", 0, 0);
    EXPECT_EQ(FramePixel(t.Frame(), 0, 0), 0);
}

// --- Common screen elements -------------------------------------------------------------

TEST(ScreenElements, TraceSplitsEachStepAtItsMiddleRow)
{
    static constexpr std::uint8_t samples[] = { 10, 20, 10 };
    Gfx g = BlackPen();
    // Samples count from 1, and sample n sits in column n. The step from 10 to 20 splits at row
    // 15: column 1 takes rows 11 to 15, column 2 rows 16 to 20, and the step back mirrors it. Row
    // 10 itself stays white.
    DrawTrace(g, 1, 3, samples, 0, 0);
    Pixels expected;
    for (int y = 11; y <= 15; ++y)
        expected.insert({ 1, y }), expected.insert({ 3, y });
    for (int y = 16; y <= 20; ++y)
        expected.insert({ 2, y });
    EXPECT_EQ(Inked(g), expected);

    Gfx whole = BlackPen(), pieces = BlackPen();
    static constexpr std::uint8_t wave[] = { 3, 9, 1, 7, 7, 0, 5, 2 };
    DrawTrace(whole, 1, 8, wave, 10, 10);
    // The pieces share sample 4, so each step between neighbouring samples falls into one of the
    // two calls.
    DrawTrace(pieces, 1, 4, wave, 10, 10);
    DrawTrace(pieces, 4, 8, wave, 10, 10);
    EXPECT_EQ(whole.Frame(), pieces.Frame());
}

TEST(ScreenElements, TraceEdgeCountsStayInsideTheSamples)
{
    static constexpr std::uint8_t flat[4] = { 40, 40, 40, 40 };
    Gfx one = BlackPen();
    DrawTrace(one, 1, 1, flat, 0, 0);
    EXPECT_EQ(Inked(one), (Pixels { { 1, 40 } }));
    Gfx none = BlackPen();
    DrawTrace(none, 1, 0, flat, 0, 0);
    EXPECT_TRUE(Inked(none).empty());
    Gfx clamped = BlackPen();
    // The last index is cut to the four samples there are; going on to 1000 would read past the
    // array.
    DrawTrace(clamped, 1, 1000, flat, 0, 0);
    EXPECT_EQ(Inked(clamped), (Pixels { { 1, 40 }, { 2, 40 }, { 3, 40 }, { 4, 40 } }));
}

TEST(ScreenElements, TabLeavesTheCornersOfItsCutSide)
{
    Gfx g;
    g.GfxSetPenColour(colour::Brown);
    // Both given corners are part of the tab. The cut side loses its two corner pixels, and one
    // row further down its column is brown (9) again.
    DrawTab(g, 1, 71, 32, 96, TabCutLeft);
    EXPECT_EQ(FramePixel(g.Frame(), 1, 71), 0);
    EXPECT_EQ(FramePixel(g.Frame(), 1, 96), 0);
    EXPECT_EQ(FramePixel(g.Frame(), 1, 72), 9);
    EXPECT_EQ(FramePixel(g.Frame(), 32, 71), 9);
    EXPECT_EQ(FramePixel(g.Frame(), 32, 96), 9);
}

} // namespace
} // namespace draw
