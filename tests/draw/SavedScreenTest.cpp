// The saved-screen entry points, the screens' edge cases and the golden images.
#include "decoders/draw/GfxPalette.h"
#include "decoders/draw/SavedScreenRenderer.h"
#include "decoders/draw/ScreenIcons.h"
#include "tools/screenpng/ScreenSamples.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace draw {
namespace {

using samples::Header;
using samples::RecordBytes;
using samples::ScreenRecordBuilder;

// Each Rendered owns its renderer and so its own frame, which lets a test hold two screens and
// compare them. At returns the palette index, 0 (white) to 15 (black), not a colour.
struct Rendered {
    SavedScreenRenderer renderer;
    std::uint8_t At(int x, int y) const { return FramePixel(renderer.Frame(), x, y); }
};

void Render(Rendered& r, const ScreenRecordBuilder& b)
{
    // The record is taken from the builder at each call, so a test can change a field of the same
    // builder and render again.
    r.renderer.RenderSavedScreen(b.Record());
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    // The bytes are promoted to int, and the top one is cast first because 0x80 or more shifted by
    // 24 does not fit a signed int. The bytes 76 96 00 00 (hex) give 0x9676 = 38518.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

bool RowIsWhite(const Rendered& r, int y)
{
    for (int x = 0; x < kScreenWidth; ++x)
        if (r.At(x, y) != 0)
            return false;
    return true;
}

TEST(SavedScreen, BitmapHeaderAndBottomUpRows)
{
    Rendered r;
    EXPECT_EQ(r.renderer.WriteScreenBmp(), kScreenBmpNoOutput);
    // One byte short of the size needed. The writer must refuse such a buffer before it touches
    // it, which the 0xAA left in place shows.
    std::vector<std::uint8_t> small(kScreenBmpSize - 1, 0xAA);
    r.renderer.SetScreenBmpOutput(small);
    EXPECT_EQ(r.renderer.WriteScreenBmp(), kScreenBmpNoOutput);
    EXPECT_EQ(small[0], 0xAA);

    Render(r, Header(0, 5, 0, 0)); // yellow title bar, pixel (0, 0) is yellow (1)
    std::vector<std::uint8_t> bmp(kScreenBmpSize);
    r.renderer.SetScreenBmpOutput(bmp);
    ASSERT_EQ(r.renderer.WriteScreenBmp(), 0);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    // 14 bytes of file header, 40 of info header and 16 palette entries of 4 bytes make 118, where
    // the pixels start. 240 rows of 160 bytes add 38400, so the file has 38518 bytes.
    EXPECT_EQ(Le32(bmp, 2), 38518u);
    EXPECT_EQ(Le32(bmp, 10), 118u);
    EXPECT_EQ(Le32(bmp, 14), 40u);
    EXPECT_EQ(Le32(bmp, 18), 320u);
    // A positive height means that the rows are stored from the bottom up.
    EXPECT_EQ(Le32(bmp, 22), 240u);
    EXPECT_EQ(bmp[28], 4);
    EXPECT_EQ(Le32(bmp, 34), 38400u);
    // Pixels per metre: 300 dots per inch divided by 0.0254 is 11811.
    EXPECT_EQ(Le32(bmp, 38), 11811u);
    EXPECT_EQ(Le32(bmp, 46), 16u);
    EXPECT_EQ(Le32(bmp, 50), 0u);
    EXPECT_EQ(bmp[54 + 4 * 9], 0x2A); // brown: blue byte first
    EXPECT_EQ(bmp[54 + 4 * 9 + 2], 0xA5);
    // Screen row 0 is the last row of the file, at 118 + 239 * 160, and row 239 comes first at
    // 118. Each byte holds two pixels with the left one in the high half.
    EXPECT_EQ(bmp[118 + 239 * 160] >> 4, r.At(0, 0));
    EXPECT_EQ(r.At(0, 0), 1);
    EXPECT_EQ(bmp[118] >> 4, r.At(0, 239));
}

TEST(SavedScreen, ScreenChosenByKindAndState)
{
    struct Case {
        int kind, state;
        bool waveform;
        bool anyScreen;
    };
    // Kind and state decide together: kind 2 gives the waveform screen in state 1 but another one
    // in state 5. Kinds 0 and 7 have no screen and leave just the title bar.
    const Case cases[] = {
        { 6, 4, true, true },
        { 6, 5, true, true },
        { 6, 1, true, true },
        { 2, 1, true, true },
        { 5, 0, true, true },
        { 2, 5, false, true },
        { 4, 4, false, true },
        { 0, 5, false, false },
        { 7, 4, false, false },
    };
    for (const Case& c : cases) {
        Rendered r;
        Render(r, Header(c.kind, c.state, 0, 1));
        const bool frameBox = r.At(37, 58) == 7 && r.At(278, 218) == 7; // the waveform plot corners
        EXPECT_EQ(frameBox, c.waveform) << c.kind << "/" << c.state;
        bool belowTitle = false;
        // The title bar takes rows 0 to 18, so ink from row 19 on means that some screen was
        // drawn.
        for (int y = 19; y < kScreenHeight && !belowTitle; ++y)
            belowTitle = !RowIsWhite(r, y);
        EXPECT_EQ(belowTitle, c.anyScreen) << c.kind << "/" << c.state;
    }
}

TEST(SavedScreen, EachRenderingStartsFromAWhiteBuffer)
{
    Rendered r;
    Render(r, Header(6, 5, 0, 0));
    // Kind 0 draws nothing below the title bar, so any ink found there would be left over from the
    // waveform screen before it.
    Render(r, Header(0, 5, 0, 0));
    for (int y = 19; y < kScreenHeight; ++y)
        ASSERT_TRUE(RowIsWhite(r, y)) << y;
}

TEST(SavedScreen, TitleBarColourIconsAndDate)
{
    Rendered held;
    auto b = Header(0, 4, 0, 0);
    b.U8(11, 1).U8(12, 1).I16(34, 5);
    Render(held, b);
    EXPECT_EQ(held.At(100, 10), 1); // yellow bar
    // The record-and-hold icon has pause bars where the plain one has the background.
    Rendered plain;
    // Only byte 12 changes; byte 11 stays set, so the two title bars differ by the icon's variant
    // alone.
    b.U8(12, 0);
    Render(plain, b);
    // Compares the 19 rows of the title bar, 160 bytes each at two pixels a byte.
    EXPECT_NE(
        std::memcmp(held.renderer.Frame().data(), plain.renderer.Frame().data(), 19 * 160), 0);

    // Camera state: light-blue bar; battery 2 on light blue has a light-blue body.
    Rendered camera;
    auto c = Header(0, 3, 0, 0);
    c.I16(34, 2);
    Render(camera, c);
    EXPECT_EQ(camera.At(100, 10), 6);
    Gfx expected;
    expected.GfxSetFillColour(colour::LightBlue);
    // The bar colour goes under the icon first, so that pixels the icon leaves alone match the
    // title bar too.
    expected.GfxFillRect(160, 0, 186, 18);
    expected.GfxDrawIcon(icons::BatteryBlue[2], 160, 1);
    for (int y = 0; y <= 18; ++y)
        for (int x = 160; x <= 186; ++x)
            ASSERT_EQ(camera.At(x, y), FramePixel(expected.Frame(), x, y)) << x << "," << y;

    // 2009-03-07, 08:05 ends just left of x = 314.
    Gfx date;
    date.GfxSetTextAlign(AlignRight);
    // The measured width gives the leftmost column the date may reach when it ends at 314.
    const int width = date.GfxTextWidth("2009-03-07, 08:05");
    int rightmost = -1, leftmost = 400;
    for (int y = 1; y < 17; ++y)
        for (int x = 188; x < kScreenWidth; ++x)
            if (camera.At(x, y) == 15) {
                rightmost = std::max(rightmost, x);
                leftmost = std::min(leftmost, x);
            }
    // Right-aligned text at 314 has its last possible column at 313.
    EXPECT_LE(rightmost, 313);
    EXPECT_GE(leftmost, 314 - width);
}

TEST(SavedScreen, TitleTextStaysInsideItsField)
{
    auto b = Header(0, 5, 0, 0);
    // The 20 letters fill bytes 14 to 33 completely. A reader that looked for a terminator would
    // run on into byte 34 and show the X as well.
    b.Text(14, "ABCDEFGHIJKLMNOPQRST").Text(34, "X"); // no terminator: the battery field follows
    Rendered r;
    Render(r, b);
    Gfx g;
    const int end = 35 + g.GfxTextWidth("ABCDEFGHIJKLMNOPQRST");
    // The title starts at x = 35, so from its measured end up to the battery at 160 no black may
    // appear.
    for (int y = 1; y < 17; ++y)
        for (int x = end; x < 160; ++x)
            ASSERT_NE(r.At(x, y), 15) << x << "," << y;
}

TEST(SavedScreen, HarmonicBarsFillThePlotAndClampTheirCount)
{
    // The plot has room for 50 bars. A count of 400 must give the same picture, since the record
    // carries no further bars to draw.
    for (int count : { 50, 400 }) {
        auto b = Header(5, 5, 0, 1);
        b.I16(120, count);
        // The value 120 is the full height: rows 89 to 208 are 120 rows, and row 88 above them
        // stays white.
        for (std::size_t i = 0; i < 50; ++i)
            b.U8(122 + i, 120);
        b.Text(176, "A").U8(173, 1).I16(84, 60);
        Rendered r;
        Render(r, b);
        EXPECT_EQ(r.At(279, 89), 11) << count;
        EXPECT_EQ(r.At(281, 208), 11);
        EXPECT_EQ(r.At(34, 89), 11);
        EXPECT_EQ(r.At(279, 88), 0);
        EXPECT_EQ(r.At(282, 150), 0);
        EXPECT_NE(r.At(330 - 30, 150), 15); // no cursor line beyond the bars
    }
}

TEST(SavedScreen, EventThresholdBandAndTriggerMarker)
{
    auto b = Header(4, 4, 0, 0);
    // The values are rows below 82. The first band is 20 rows high, 83 to 102. The second starts
    // at 82 + 100 = 182 and is still there at 217; its end value of 250 would give 332, below the
    // screen, so it has to be cut.
    b.U8(72, 20).U8(71, 100).U8(70, 250).I16(202, 10).I16(684, 1);
    for (std::size_t i = 0; i < 10; ++i)
        b.U8(204 + i, 30);
    Rendered r;
    Render(r, b);
    EXPECT_EQ(r.At(200, 83), 1);
    EXPECT_EQ(r.At(200, 102), 1);
    EXPECT_EQ(r.At(200, 103), 0);
    EXPECT_EQ(r.At(250, 181), 0);
    EXPECT_EQ(r.At(250, 182), 1);
    EXPECT_EQ(r.At(250, 217), 1);
    // Trigger column 1: the slanted line starts at (34, 82 + 30 + 3).
    EXPECT_EQ(r.At(34, 115), 15);

    // The trigger counts from 1 and there are ten samples, so 0, -3 and 11 point at none of them
    // and no marker may be drawn.
    for (int trigger : { 0, -3, 11 }) {
        b.I16(684, trigger);
        Rendered none;
        Render(none, b);
        EXPECT_NE(none.At(34, 115), 15) << trigger;
    }
}

TEST(SavedScreen, WaveformCursorColumnAndFlatCurve)
{
    auto b = Header(6, 5, 0, 2);
    // The cursor position counts from 0 and the first plot column is 38, so position 100 stands at
    // x = 138. The line also runs on below the plot, to row 230 at least.
    b.U8(554, 1).I16(556, 100).I16(72, 240);
    for (std::size_t i = 0; i < 240; ++i)
        b.U8(74 + i, 40);
    Rendered r;
    Render(r, b);
    EXPECT_EQ(r.At(138, 60), 10);
    EXPECT_EQ(r.At(138, 230), 10);
    // All samples 40: row 58 + 40 from column 38 to 37 + 240.
    EXPECT_EQ(r.At(38, 98), 14);
    EXPECT_EQ(r.At(37 + 99, 98), 14);
    EXPECT_EQ(r.At(277, 98), 14);
}

TEST(SavedScreen, TrendMarkerAtColumnZeroUsesTheCutPicture)
{
    auto b = Header(2, 4, 0, 1);
    // The first marker sits at column 0, the second at column 120 with its value at byte 118 +
    // 120. The positions -1 and 5000 lie outside the plot, and the rendering has to get through
    // them.
    b.I16(598, 0).U8(118, 20).I16(600, 120).U8(118 + 120, 70).I16(602, -1).I16(604, 5000);
    Rendered r;
    Render(r, b);
    Gfx expected;
    expected.GfxDrawIcon(icons::MaxMarker[icons::MarkerRight3], 35, 89);
    for (int y = 89; y < 95; ++y)
        for (int x = 35; x < 38; ++x)
            EXPECT_EQ(r.At(x, y), FramePixel(expected.Frame(), x, y)) << x << "," << y;
}

// The glyph pixels of a text drawn alone must appear at the same place, in its colour.
void ExpectTextAt(const Rendered& r, const GfxFont& font, std::uint16_t align,
    std::string_view text, int x, int y, std::uint8_t colour, const char* what)
{
    Gfx reference;
    reference.GfxSetPenColour(colour::Black);
    // Transparent glyphs leave the cell background white, so the non-white pixels of the reference
    // are exactly the strokes.
    reference.GfxSetGlyphMode(GlyphTransparent);
    reference.GfxSetFont(&font);
    reference.GfxSetTextAlign(align);
    reference.GfxText(text, x, y);
    int inked = 0, wrong = 0;
    for (int py = 0; py < kScreenHeight; ++py)
        for (int px = 0; px < kScreenWidth; ++px)
            if (FramePixel(reference.Frame(), px, py) != 0) {
                ++inked;
                // Only the strokes are compared. The background under the text can be anything,
                // and a test that cares about it has to check it separately.
                wrong += r.At(px, py) != colour;
            }
    // Without this a text whose characters the font lacks would have no strokes, and the
    // comparison would pass without having compared anything.
    EXPECT_GT(inked, 0) << what;
    EXPECT_EQ(wrong, 0) << what;
}

TEST(SavedScreen, OverloadsAbsentValuesAndTimesLandWhereTheScreenPutsThem)
{
    {
        auto b = Header(2, 5, 0, 0);
        // The unsigned field shows OL at its largest value, 65535; the signed total further down
        // does so at 32767.
        b.U16(48, 65535);
        Rendered r;
        Render(r, b);
        ExpectTextAt(r, FontDigits46, AlignRight, "OL", 149, 75, 14, "voltage overload");
    }
    {
        auto b = Header(2, 5, 3, 0);
        Rendered r;
        Render(r, b);
        ExpectTextAt(
            r, FontDigits46, AlignRight, "----", 149, 181, 14, "split phase: no third voltage");
        ExpectTextAt(
            r, FontDigits46, AlignRight, "----", 297, 181, 11, "split phase: no third current");
    }
    {
        auto b = Header(3, 5, 0, 0);
        // From the lowest byte up, 0x04030201 is 1 day, 2 hours, 3 minutes and 4 seconds. The day
        // is counted into the hours, 24 + 2, which gives 26:03:04.
        b.I16(48, 32767).U8(71, 1).I16(164, 2).U32(74, 0x04030201);
        Rendered r;
        Render(r, b);
        ExpectTextAt(r, FontText25, AlignRight, "OL", 127, 19, 15, "signed total overload");
        ExpectTextAt(r, FontText16, AlignRight, "26:03:04", 155, 1, 15, "elapsed time");
    }
    {
        auto b = Header(6, 5, 0, 0);
        b.U16(562, 65535);
        Rendered r;
        Render(r, b);
        ExpectTextAt(r, FontText25, AlignRight, "OL", 295, 19, 15, "frequency overload");
    }
    {
        auto b = Header(4, 5, 0, 0);
        // The limits are in tenths of a percent, so 100 is shown as 10.0%.
        b.U16(64, 100).U16(66, 100).U8(68, 1);
        Rendered r;
        Render(r, b);
        ExpectTextAt(r, FontText16, AlignRight, "0", 25, 55, 0, "counter: white digit");
        // A white digit on a white screen would also satisfy the check above, so the cell around
        // it has to be seen to be black. Column 24 is the last one of a text that ends at 25.
        EXPECT_EQ(r.At(24, 55), 15); // the glyph cell is black
        ExpectTextAt(r, FontText16, AlignRight, " +10.0% / -10.0%  ", 319, 19, 15, "thresholds");
    }
}

// --- Golden images ----------------------------------------------------------------------

QString GoldenFolder()
{
    return QString::fromLocal8Bit(std::getenv("LUMARIX_TEST_DATA")) + "/screens";
}

QImage FrameImage(const FrameBuffer& frame)
{
    QImage image(kScreenWidth, kScreenHeight, QImage::Format_Indexed8);
    QList<QRgb> table;
    // The palette keeps red in the low byte and blue in the third, the reverse of QRgb, so each
    // channel is taken out on its own.
    for (std::uint32_t c : GfxPalette)
        table.push_back(qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int(c >> 16)));
    // The table must be in place before the pixels: QImage rejects an index that its colour table
    // does not have.
    image.setColorTable(table);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            image.setPixel(x, y, FramePixel(frame, x, y));
    return image;
}

TEST(SavedScreen, GoldenImagesMatchPixelForPixel)
{
    // One renderer serves all samples, so anything left over from the previous screen would show
    // up as a mismatch too.
    SavedScreenRenderer renderer;
    for (const auto& sample : samples::GoldenSamples()) {
        renderer.RenderSavedScreen(sample.record);
        const QString name = QString::fromStdString(sample.name);
        // Both images are brought to RGB32 so that colours are compared, whatever palette order
        // the PNG was saved with. A missing file gives a null image, which stays null through the
        // conversion and stops the test below.
        const QImage golden =
            QImage(GoldenFolder() + "/" + name + ".png").convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(golden.isNull()) << sample.name << ": regenerate with screenpng --samples";
        const QImage actual = FrameImage(renderer.Frame()).convertToFormat(QImage::Format_RGB32);
        QImage difference(actual.size(), QImage::Format_RGB32);
        difference.fill(Qt::white);
        int mismatches = 0;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                if (golden.pixel(x, y) != actual.pixel(x, y)) {
                    ++mismatches;
                    difference.setPixel(x, y, qRgb(255, 0, 0));
                }
        // The images are written just for a sample that fails; mismatching pixels are red on
        // white. The check after it does not stop the test, so one run reports all samples that
        // differ.
        if (mismatches) {
            actual.save(QDir::current().filePath(name + ".actual.png"));
            difference.save(QDir::current().filePath(name + ".difference.png"));
        }
        EXPECT_EQ(mismatches, 0) << sample.name << ": new and difference images in "
                                 << qPrintable(QDir::currentPath());
    }
}

} // namespace
} // namespace draw
