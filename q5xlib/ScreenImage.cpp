/*
 * Turns a compressed screen stream into a complete bitmap file in memory. DecodeScreen checks the
 * signature and size, unpacks the pixels row by row into a plain image, and only then writes
 * headers, palette and pixels into the output, so a failure leaves the output empty. Put16 and
 * Put32 store the header numbers low byte first, as the bitmap format wants.
 */
#include "q5xlib/ScreenImage.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace q5x {

namespace {

constexpr std::uint8_t kSignature[8] { 'F', 'B', 'R', 'L', 'E', '2', 'D', 0 };
constexpr std::size_t kPaletteOffset = 15;
constexpr std::size_t kColours = 64;
// 15 + 64 * 3 = 207, the shortest stream that gets past the first check.
constexpr std::size_t kPixelsOffset = kPaletteOffset + kColours * 3;
constexpr std::size_t kBitmapHeaders = 54;
// 54 header bytes and 256 palette entries of 4 bytes: 54 + 1024 = 1078. With 320 * 240 pixels that
// makes kScreenBitmapSize, 77878.
constexpr std::size_t kBitmapPixels = 1078;

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v)
{
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    Put16(out, at, static_cast<std::uint16_t>(v));
    Put16(out, at + 2, static_cast<std::uint16_t>(v >> 16));
}

} // namespace

Q5xErrorCode DecodeScreen(std::span<const std::uint8_t> stream, std::vector<std::uint8_t>& bitmap)
{
    bitmap.clear();
    if (stream.size() < kPixelsOffset || std::memcmp(stream.data(), kSignature, 8) != 0)
        return Q5X_COMMUNICATION_ERROR;

    std::vector<std::uint8_t> image(std::size_t { kScreenWidth } * kScreenHeight, 0);
    std::size_t at = kPixelsOffset;
    int x = 0;
    int y = 0;
    while (y < kScreenHeight) {
        if (at >= stream.size())
            return Q5X_COMMUNICATION_ERROR;
        std::uint8_t b = stream[at++];
        std::uint8_t* row = image.data() + std::size_t(y) * kScreenWidth;
        if (b < 0x80) {
            row[x++] = b;
        } else {
            if (at >= stream.size())
                return Q5X_COMMUNICATION_ERROR;
            int run = stream[at++] + 2;
            // A run stops at the row's edge and its rest is dropped: at x = 300 a run of 30 writes
            // 20 pixels, and the next code starts a new row.
            int end = std::min(x + run, kScreenWidth);
            // 0x80 to 0xBF repeat colour 0 to 63; 0xC0 to 0xFF copy from 64 down to 1 rows above.
            // 0x85 followed by 3 writes five pixels of colour 5.
            if (b < 0xC0) {
                std::fill(row + x, row + end, static_cast<std::uint8_t>(b - 0x80));
            } else {
                // A source row above the image has no pixels: the run stays colour 0.
                int above = 0x100 - b;
                if (y >= above)
                    std::copy(
                        row + x - above * kScreenWidth, row + end - above * kScreenWidth, row + x);
            }
            x += run;
        }
        if (x >= kScreenWidth) {
            ++y;
            x = 0;
        }
    }

    bitmap.assign(kScreenBitmapSize, 0);
    bitmap[0] = 'B';
    bitmap[1] = 'M';
    Put32(bitmap, 2, kScreenBitmapSize);
    Put32(bitmap, 10, kBitmapPixels);
    Put32(bitmap, 14, 40);
    Put32(bitmap, 18, kScreenWidth);
    // A negative height marks the rows as stored top-down, which is the order they were decoded
    // in.
    Put32(bitmap, 22, static_cast<std::uint32_t>(-kScreenHeight));
    Put16(bitmap, 26, 1);
    Put16(bitmap, 28, 8);
    Put32(bitmap, 46, 256);
    Put32(bitmap, 50, kColours);
    // Stream colours take 3 bytes and bitmap entries 4. The fourth byte, and the entries from 64
    // on, keep the zeros from assign.
    for (std::size_t c = 0; c < kColours; ++c)
        std::copy_n(
            stream.data() + kPaletteOffset + c * 3, 3, bitmap.data() + kBitmapHeaders + c * 4);
    std::copy(image.begin(), image.end(), bitmap.begin() + kBitmapPixels);
    return Q5X_OK;
}

} // namespace q5x
