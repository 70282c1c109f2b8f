/*
 * Checks the library's CRC against the known check value and the simulator's separate computation,
 * then uses it to verify the layout and size limit of the frames built for sending.
 */
#include "q5xlib/Crc16.h"
#include "AnalyserSimulator.h"
#include "q5xlib/BlockFrame.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string_view>

namespace q5x {
namespace {

std::span<const std::uint8_t> AsBytes(std::string_view text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

TEST(Crc16, MatchesTheCheckValueOfXmodem)
{
    EXPECT_EQ(Crc16(AsBytes("123456789")), 0x31C3);
}

TEST(Crc16, AgreesWithABitwiseComputationOnEveryByteValue)
{
    std::vector<std::uint8_t> bytes(1000);
    // The byte wraps from 255 to 0, so 1000 elements run through all 256 values at least three
    // times.
    std::iota(bytes.begin(), bytes.end(), std::uint8_t { 7 });
    EXPECT_EQ(Crc16(bytes), test::SimulatorCrc(bytes.data(), bytes.size()));
    EXPECT_EQ(Crc16({}), 0);
}

TEST(BlockFrame, SentFrameCarriesFlagsBigEndianLengthDataAndCrcOverThem)
{
    const std::uint8_t data[] { 'A', 'B', 'C' };
    auto frame = BuildSentFrame(data, true);
    ASSERT_EQ(frame.size(), 8u);
    EXPECT_EQ(frame[0], 0x81);
    EXPECT_EQ(frame[1], 0x00);
    EXPECT_EQ(frame[2], 0x03);
    std::uint16_t crc = Crc16({ frame.data(), 6 });
    EXPECT_EQ(frame[6], crc >> 8);
    EXPECT_EQ(frame[7], crc & 0xFF);
    EXPECT_EQ(BuildSentFrame(data, false)[0], 0x80);
}

TEST(BlockFrame, SentFrameNeverExceedsItsBuffer)
{
    // The 100 bytes beyond the limit are cut off, and the length field gives the shortened size.
    // The other 5 bytes are flags, length and CRC.
    std::vector<std::uint8_t> data(kMaxSentData + 100, 1);
    auto frame = BuildSentFrame(data, false);
    EXPECT_EQ(frame.size(), kMaxSentData + 5);
    EXPECT_EQ((frame[1] << 8) | frame[2], static_cast<int>(kMaxSentData));
}

} // namespace
} // namespace q5x
