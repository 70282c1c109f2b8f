/*
 * Checks how a run-length coded screen stream is decoded into a 320 by 240 bitmap, then the
 * exchanges that fetch such streams and the list of stored screens from the simulated analyser.
 * The decoder tests build a stream by hand and look at single bytes of the result. The transfer
 * tests first prepare the simulator's reply, run the operation into a file of the fixture's
 * folder, release that file and only then read it back.
 */
#include "OperationsFixture.h"
#include "q5xlib/AnalyserOperations.h"
#include "q5xlib/ScreenImage.h"

#include <cstring>

namespace q5x {
namespace {

using test::Bytes;

// Bytes 1 to 192, all different and none zero, so a swapped, shifted or missing byte shows in the
// bitmap's colour table and can't be taken for padding.
std::array<std::uint8_t, 192> Palette()
{
    std::array<std::uint8_t, 192> palette {};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = static_cast<std::uint8_t>(i + 1);
    return palette;
}

// GCC 12 reports the copies of std::vector's insert it inlines here, after a list-initialised
// vector, as reading and writing out of bounds; they stay within both vectors.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wstringop-overread"
Bytes StreamOf(const Bytes& pixelData)
{
    // The signature and zeros fill 15 bytes and the palette 192, so the pixel data starts at byte
    // 207.
    Bytes stream { 'F', 'B', 'R', 'L', 'E', '2', 'D', 0 };
    stream.resize(15, 0);
    auto palette = Palette();
    stream.insert(stream.end(), palette.begin(), palette.end());
    stream.insert(stream.end(), pixelData.begin(), pixelData.end());
    return stream;
}
#pragma GCC diagnostic pop

// Pixel (x, y) of a decoded bitmap.
std::uint8_t Pixel(const Bytes& bitmap, int x, int y)
{
    // 1078 is 54 header bytes plus 256 colour entries of four bytes. Rows need no padding, as 320
    // is a multiple of four, so pixel (5, 1) is at 1078 + 320 + 5 = 1403. The index isn't checked:
    // assert a successful decode first.
    return bitmap[1078 + std::size_t(y) * 320 + std::size_t(x)];
}

// The rest of the image filled with runs of colour 1.
void FillRows(Bytes& pixels, int rows)
{
    // The second byte of a run is its length less two: 0xFF gives 257 pixels and 61 gives 63,
    // together one row of 320.
    for (int r = 0; r < rows; ++r) {
        pixels.insert(pixels.end(), { 0x81, 0xFF });
        pixels.insert(pixels.end(), { 0x81, 61 });
    }
}

// In row 1 the copy takes 0x3E + 2 = 64 pixels. The run after it has 257 pixels for the 256
// columns left, so its last pixel is dropped at the row's end.
TEST(ScreenImage, RunLengthBytesGiveColoursRunsAndCopies)
{
    // Row 0: 0x85 0x03 (five of colour 5), 0x12 (one of 18), then 314 of colour 1.
    Bytes pixels { 0x85, 0x03, 0x12, 0x81, 0xFF, 0x81, 55 };
    // Row 1: 64 pixels copied from row 0, then colour 2 to the end.
    pixels.insert(pixels.end(), { 0xFF, 0x3E, 0x82, 0xFF });
    // Two rows by hand and these 238 make the 240 the decoder needs.
    FillRows(pixels, 238);
    Bytes bitmap;
    ASSERT_EQ(DecodeScreen(StreamOf(pixels), bitmap), Q5X_OK);
    ASSERT_EQ(bitmap.size(), kScreenBitmapSize);
    EXPECT_EQ(Pixel(bitmap, 0, 0), 5);
    EXPECT_EQ(Pixel(bitmap, 4, 0), 5);
    EXPECT_EQ(Pixel(bitmap, 5, 0), 18);
    EXPECT_EQ(Pixel(bitmap, 319, 0), 1);
    EXPECT_EQ(Pixel(bitmap, 5, 1), 18);
    EXPECT_EQ(Pixel(bitmap, 63, 1), 1);
    EXPECT_EQ(Pixel(bitmap, 64, 1), 2);
    EXPECT_EQ(Pixel(bitmap, 319, 1), 2);
    // Headers: top-down, 8 bits, 64 colours zero-padded to four bytes, 192 black entries.
    std::int32_t height = 0;
    // The height is a four-byte field at offset 22, negative when the top row is stored first.
    std::memcpy(&height, bitmap.data() + 22, 4);
    EXPECT_EQ(height, -240);
    EXPECT_EQ(bitmap[28], 8);
    EXPECT_EQ(Bytes(bitmap.begin() + 54, bitmap.begin() + 62), (Bytes { 1, 2, 3, 0, 4, 5, 6, 0 }));
    // The last of the 64 colours starts at 54 + 252 = 306, and its third byte is the palette's
    // 192nd.
    EXPECT_EQ(bitmap[54 + 63 * 4 + 2], 192);
    EXPECT_TRUE(std::all_of(
        bitmap.begin() + 54 + 256, bitmap.begin() + 1078, [](std::uint8_t b) { return b == 0; }));
}

// Of the 257 pixels, 220 fit in columns 100 to 319 and 37 are lost instead of wrapping. The single
// 0x09 then opens row 1, which 257 + 62 more pixels complete.
TEST(ScreenImage, RunPastTheRowEndIsCutAndTheNextRowStartsAtColumnZero)
{
    // 100 pixels of colour 3, then a run of 257 of colour 4 from column 100.
    Bytes pixels { 0x83, 98, 0x84, 255, 0x09 };
    pixels.insert(pixels.end(), { 0x81, 0xFF, 0x81, 60 });
    FillRows(pixels, 238);
    Bytes bitmap;
    ASSERT_EQ(DecodeScreen(StreamOf(pixels), bitmap), Q5X_OK);
    EXPECT_EQ(Pixel(bitmap, 99, 0), 3);
    EXPECT_EQ(Pixel(bitmap, 319, 0), 4);
    EXPECT_EQ(Pixel(bitmap, 0, 1), 9);
    EXPECT_EQ(Pixel(bitmap, 1, 1), 1);
}

TEST(ScreenImage, CopyFromAboveTheImageGivesColourZero)
{
    // Both codes copy from the row above, 257 + 63 pixels, but row 0 has none.
    Bytes pixels { 0xC0, 0xFF, 0xC0, 61 };
    FillRows(pixels, 239);
    Bytes bitmap;
    ASSERT_EQ(DecodeScreen(StreamOf(pixels), bitmap), Q5X_OK);
    EXPECT_EQ(Pixel(bitmap, 0, 0), 0);
    EXPECT_EQ(Pixel(bitmap, 319, 0), 0);
}

TEST(ScreenImage, WrongSignatureOrShortStreamIsRefused)
{
    Bytes pixels;
    FillRows(pixels, 240);
    Bytes bad = StreamOf(pixels);
    bad[6] = 'E';
    Bytes bitmap;
    EXPECT_EQ(DecodeScreen(bad, bitmap), Q5X_COMMUNICATION_ERROR);
    EXPECT_TRUE(bitmap.empty());
    Bytes shortStream = StreamOf(pixels);
    // Without its last three bytes the stream ends in a run that has lost its length, with the
    // last row unfinished. No partly decoded bitmap may come back.
    shortStream.erase(shortStream.end() - 3, shortStream.end());
    EXPECT_EQ(DecodeScreen(shortStream, bitmap), Q5X_COMMUNICATION_ERROR);
    EXPECT_TRUE(bitmap.empty());
}

// ---- Transfers ----

class ScreenTransferTest : public test::OperationsFixture { };

TEST_F(ScreenTransferTest, CurrentAndStoredScreensAreFetchedAndDecoded)
{
    // Bands 40 rows high and 80 columns wide give colours 0 to 8, changing in both directions, so
    // exchanged or shifted rows and columns would show.
    Bytes pixels(320 * 240);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>((i / 320 / 40 + i % 320 / 80) % 64);
    test::OfferScreen(sim_, "", test::ScreenStream(Palette(), pixels));
    test::OfferScreen(sim_, "Screen 3", test::ScreenStream(Palette(), Bytes(320 * 240, 7)));
    {
        // The block ends the life of the file handle before the file is read back.
        FilePtr current = Create("Q5xscreen.bmp");
        ASSERT_EQ(DownloadScreen(link_, current.get(), folder_, nullptr), Q5X_OK);
    }
    Bytes bitmap = Contents("Q5xscreen.bmp");
    ASSERT_EQ(bitmap.size(), kScreenBitmapSize);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), bitmap.begin() + 1078));
    {
        FilePtr stored = Create("Q5xScreen1.bmp");
        ASSERT_EQ(DownloadScreen(link_, stored.get(), folder_, "Screen 3"), Q5X_OK);
    }
    EXPECT_EQ(Contents("Q5xScreen1.bmp")[1078 + 500], 7);
    // The raw stream of the second screen replaced the first one's.
    EXPECT_EQ(Contents("PrintData.dat"), test::ScreenStream(Palette(), Bytes(320 * 240, 7)));
    EXPECT_EQ(link_.BytesReceived(), link_.StoreSize());
}

TEST_F(ScreenTransferTest, RefusedScreenFailsAndLeavesTheBitmapEmpty)
{
    // The simulator answers the request with 3 instead of offering a screen, so nothing is there
    // to decode.
    sim_.SetReply("QP", { "3\r" });
    FilePtr file = Create("Q5xscreen.bmp");
    EXPECT_EQ(DownloadScreen(link_, file.get(), folder_, nullptr), Q5X_COMMUNICATION_ERROR);
    file.reset();
    EXPECT_TRUE(Contents("Q5xscreen.bmp").empty());
}

TEST_F(ScreenTransferTest, ScreenListHasOneLinePerEntry)
{
    test::OfferScreenList(sim_, { { "Screen 1", "2024-05-01 10:00" }, { "Screen 2", "b" } });
    {
        FilePtr list = Create("Q5xInfo.txt");
        ASSERT_EQ(WriteScreenList(link_, list.get()), Q5X_OK);
    }
    // Contents runs twice here; the first result lives until the end of the full expression, so
    // its pointer is still valid while the string copies it.
    std::string text(reinterpret_cast<const char*>(Contents("Q5xInfo.txt").data()),
        Contents("Q5xInfo.txt").size());
    EXPECT_EQ(text, "Screen 1,2024-05-01 10:00, \r\nScreen 2,b, \r\n");
}

TEST_F(ScreenTransferTest, ScreenListStopsAtAMissingOrOverlongEntry)
{
    struct Case {
        const char* name;
        std::string reply;
        std::string written;
        Q5xErrorCode result;
    };
    // The second reply holds a count, then the entries, each ended by a carriage return. In
    // SecondTimesOut the entry "c" never gets its end, and the line already written for "a,b"
    // stays. The Overlong entry is 60 + 1 + 40 = 101 characters and leaves no line at all.
    const Case cases[] {
        { "Empty", "0\r", "", Q5X_OK },
        { "SecondTimesOut", "3\ra,b\rc", "a,b, \r\n", Q5X_COMMUNICATION_ERROR },
        { "Overlong", "1\r" + std::string(60, 'x') + "," + std::string(40, 'y') + "\r", "",
            Q5X_COMMUNICATION_ERROR },
    };
    for (const Case& c : cases) {
        sim_.SetReply("GP", { "0\r", c.reply });
        std::string name = std::string(c.name) + ".txt";
        {
            FilePtr list = Create(name);
            EXPECT_EQ(WriteScreenList(link_, list.get()), c.result) << c.name;
        }
        Bytes written = Contents(name);
        EXPECT_EQ(std::string(written.begin(), written.end()), c.written) << c.name;
    }
}

} // namespace
} // namespace q5x
