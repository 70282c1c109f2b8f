/*
 * Tests the conversion of a stored screen picture into a magnified image. Bitmap files are
 * assembled byte by byte in memory, in both row orders, and given to the conversion with several
 * zoom factors; sizes and a few pixels of the result are then compared. Input that is empty, of
 * another format or cut short must give a null image.
 */
#include "logwindow/MostrarPantalla.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Appends the low 16 bits, low byte first, as bitmap headers require.
void put16(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

void put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A 24-bit bitmap file, white with a red top-left pixel, its rows stored bottom-up or, with a
// negative height in the header, top-down.
std::vector<std::uint8_t> bitmapFile(int width, int height, bool topDown)
{
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16, while
    // 320 needs 960 and takes no padding.
    const std::uint32_t stride = (std::uint32_t(width) * 3 + 3) & ~3u;
    const std::uint32_t pixels = stride * std::uint32_t(height);
    std::vector<std::uint8_t> b { 'B', 'M' };
    // Pixel data starts after 54 bytes of headers, 14 for the file header and 40 for the
    // information header.
    put32(b, 54 + pixels);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, std::uint32_t(width));
    put32(b, std::uint32_t(topDown ? -height : height));
    put16(b, 1);
    put16(b, 24);
    for (int i = 0; i < 6; ++i)
        put32(b, 0);
    for (int stored = 0; stored < height; ++stored) {
        // Maps the stored row to the picture's row; bottom-up, the first stored row of 240 is row
        // 239, so the red pixel goes into the last one.
        const int row = topDown ? stored : height - 1 - stored;
        for (int x = 0; x < width; ++x) {
            const bool red = row == 0 && x == 0;
            // Bytes run blue, green, red, so 0, 0, 255 is red.
            b.insert(b.end(), { std::uint8_t(red ? 0 : 255), std::uint8_t(red ? 0 : 255), 255 });
        }
        b.resize(b.size() + stride - std::uint32_t(width) * 3);
    }
    return b;
}

TEST(ScreenPicture, WholeFactorsMagnifyEveryPixelSharply)
{
    for (bool topDown : { false, true }) {
        const auto bytes = bitmapFile(320, 240, topDown);
        // A zoom of 5 gives the same size as 3, and 0 the same as 1, so factors outside the range
        // are clamped.
        struct Case {
            int zoom, width, height;
        } cases[] = { { 1, 320, 240 }, { 3, 960, 720 }, { 5, 960, 720 }, { 0, 320, 240 } };
        for (const Case& c : cases) {
            const QImage picture = screenPicture(bytes, c.zoom);
            EXPECT_EQ(picture.size(), QSize(c.width, c.height)) << c.zoom;
        }
        const QImage tripled = screenPicture(bytes, 3);
        // The red pixel becomes a red 3 x 3 block at the top left, without blending.
        EXPECT_EQ(tripled.pixelColor(2, 2), QColor(Qt::red)) << topDown;
        EXPECT_EQ(tripled.pixelColor(3, 0), QColor(Qt::white)) << topDown;
        EXPECT_EQ(tripled.pixelColor(0, 3), QColor(Qt::white)) << topDown;
    }
}

TEST(ScreenPicture, BytesThatHoldNoBitmapGiveAnEmptyPicture)
{
    const std::vector<std::uint8_t> png { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    auto truncated = bitmapFile(8, 8, false);
    // Thirty bytes end inside the information header, so the file signature is right but no pixel
    // is there.
    truncated.resize(30);
    for (const auto& bytes : { std::vector<std::uint8_t> {}, png, truncated })
        EXPECT_TRUE(screenPicture(bytes, 2).isNull());
}

} // namespace
