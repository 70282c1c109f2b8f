/*
 * Tests the log store frame format by building frames in memory, joining them into a byte buffer
 * and reading them back, and also checks the quantity and wiring name lookups. Small helpers each
 * build one kind of frame in a caller's builder; the bytes must be copied out before that builder
 * is used for the next frame. The builder carries the frame number from one frame to the next, so
 * a whole file has to come from one builder. Damaged input is covered by a parameterised test that
 * spoils the second of two frames.
 */
#include "CaseName.h"
#include "q5xlib/Crc16.h"
#include "q5xlib/LogStoreFrameBuilder.h"
#include "q5xlib/LogStoreFrameReader.h"
#include "q5xlib/LogStoreItems.h"
#include "q5xlib/QuantityNames.h"

#include <gtest/gtest.h>

#include <vector>

namespace q5x {
namespace {

using test::PrintTo;

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kVrmsQuantity = 266;

void Append(Bytes& file, const LogStoreFrameBuilder& builder)
{
    file.insert(file.end(), builder.Frame().begin(), builder.Frame().end());
}

// The count passed to the closing call is the three fixed items plus one per quantity, without the
// end item. With 3 quantities it is 6.
void HeaderFrame(LogStoreFrameBuilder& builder, int quantities)
{
    builder.BeginFrame();
    builder.PutWiring(4);
    builder.PutStartDate(2024, 3, 9);
    builder.PutStartTime(13, 45, 7, 250);
    // The word is the quantity number shifted left five bits with the index below it: 266 gives
    // 0x2140, so q = 2 gives 0x2142. Five bits hold indexes 0 to 31.
    for (int q = 0; q < quantities; ++q)
        builder.PutQuantityScale(ItemWord(kVrmsQuantity, static_cast<unsigned>(q)), 0.01f, 0.0f);
    builder.CloseFrame(0, static_cast<std::uint16_t>(3 + quantities));
}

void TrendFrame(LogStoreFrameBuilder& builder, std::uint64_t ms)
{
    builder.BeginFrame();
    builder.PutRecordTime(ms);
    builder.PutQuantityValues(ItemWord(kVrmsQuantity, 0), 1, 23000, 23010, 22990);
    builder.CloseFrame(0, 2);
}

// The phase goes into all three words, the end item's included. The count here is 3 although only
// two items come before the end item, unlike the header and trend frames.
void DipFrame(LogStoreFrameBuilder& builder, unsigned phase)
{
    builder.BeginFrame();
    builder.PutEventTime(phase, 2000);
    builder.PutEvent(item::kDip, phase, 180.5f, 40);
    builder.CloseFrame(phase, 3);
}

// Takes a copy, so the bytes stay as they were when the builder goes on to another frame.
Bytes FrameBytes(const LogStoreFrameBuilder& builder)
{
    return Bytes(builder.Frame().begin(), builder.Frame().end());
}

// The frames' items point into the file, which must outlive them.
std::vector<LogStoreFrame> ReadAll(Bytes&&) = delete;
// Reading stops at the first status other than Good, whether that is the end or a fault. The
// offset check tells the two apart: a reader that stopped early would not stand at the file's
// size.
std::vector<LogStoreFrame> ReadAll(const Bytes& file)
{
    std::vector<LogStoreFrame> frames;
    LogStoreFrameReader reader(file);
    LogStoreFrame frame;
    while (reader.Next(frame) == LogStoreFrameStatus::Good)
        frames.push_back(frame);
    EXPECT_EQ(reader.Offset(), file.size());
    return frames;
}

std::vector<std::uint16_t> Words(const LogStoreFrame& frame)
{
    std::vector<std::uint16_t> words;
    for (const auto& item : frame.items)
        words.push_back(item.word);
    return words;
}

TEST(LogStoreFrames, FrameNumbersCountFromOneThroughTheFile)
{
    LogStoreFrameBuilder builder;
    Bytes file;
    HeaderFrame(builder, 1);
    Append(file, builder);
    for (int r = 1; r <= 12; ++r) {
        TrendFrame(builder, 1000u * r);
        Append(file, builder);
    }
    for (unsigned phase : { 0u, 2u }) {
        DipFrame(builder, phase);
        Append(file, builder);
    }
    auto frames = ReadAll(file);
    // One header, twelve trend frames and two dips make 15.
    ASSERT_EQ(frames.size(), 15u);
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i].frameNumber, i + 1);

    // Without the restart the next header would be numbered 16, since numbering runs on across
    // frames of every kind.
    builder.Restart();
    HeaderFrame(builder, 1);
    EXPECT_EQ(builder.FrameNumber(), 1);
}

TEST(LogStoreFrames, HeaderFrameHoldsWiringStartAndOneItemPerQuantity)
{
    LogStoreFrameBuilder builder;
    HeaderFrame(builder, 3);
    Bytes file = FrameBytes(builder);
    auto frames = ReadAll(file);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Words(frames[0]),
        (std::vector<std::uint16_t> { 0x2000, 0x2020, 0x2040, 0x2140, 0x2141, 0x2142 }));
    EXPECT_EQ(frames[0].itemCount, 6);
    // Start date and time, little-endian: 2024-03-09 13:45:07.250.
    EXPECT_EQ(Bytes(frames[0].items[1].payload.begin(), frames[0].items[1].payload.end()),
        (Bytes { 0xE8, 0x07, 3, 9 }));
    EXPECT_EQ(Bytes(frames[0].items[2].payload.begin(), frames[0].items[2].payload.end()),
        (Bytes { 13, 45, 7, 0xFA, 0x00 }));
}

TEST(LogStoreFrames, EventFrameRepeatsThePhaseInEveryWord)
{
    LogStoreFrameBuilder builder;
    DipFrame(builder, 2);
    Bytes file = FrameBytes(builder);
    // The low byte comes first in the file. 0x2082 is 0x2080 with phase 2 in the low five bits.
    EXPECT_EQ(file[0] | (file[1] << 8), 0x2082);
    auto frames = ReadAll(file);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Words(frames[0]), (std::vector<std::uint16_t> { 0x2082, 0x20A2 }));
    EXPECT_EQ(frames[0].endIndex, 2u);
    EXPECT_EQ(ItemWord(item::kFrameEnd, frames[0].endIndex), 0x2122);
    // The stored count is reported as written, while the item list above holds two words.
    EXPECT_EQ(frames[0].itemCount, 3);
}

TEST(LogStoreFrames, RecordTimeIsTheLow48BitsLittleEndian)
{
    LogStoreFrameBuilder builder;
    // The value has eight distinct bytes, so the result shows which are kept: the top two, 1 and
    // 2, are dropped and the rest run from 8 up to 3.
    TrendFrame(builder, 0x0102030405060708ull);
    Bytes file = FrameBytes(builder);
    auto frames = ReadAll(file);
    ASSERT_EQ(frames.size(), 1u);
    auto time = frames[0].items[0].payload;
    EXPECT_EQ(Bytes(time.begin(), time.end()), (Bytes { 8, 7, 6, 5, 4, 3 }));
}

TEST(LogStoreFrames, CrcCoversEveryByteBeforeItAndNotTheFrameNumber)
{
    LogStoreFrameBuilder builder;
    TrendFrame(builder, 500);
    Bytes first = FrameBytes(builder);
    // Six more identical frames make the last one number 7, with nothing but the number differing.
    for (int skip = 0; skip < 6; ++skip)
        TrendFrame(builder, 500);
    Bytes seventh = FrameBytes(builder);

    ASSERT_EQ(first.size(), seventh.size());
    // A frame ends with two CRC bytes, then two frame number bytes, so the CRC starts four from
    // the end.
    std::size_t crcAt = first.size() - 4;
    std::uint16_t crc = Crc16({ first.data(), crcAt });
    EXPECT_EQ(first[crcAt] | (first[crcAt + 1] << 8), crc);
    EXPECT_EQ(Bytes(first.begin(), first.end() - 2), Bytes(seventh.begin(), seventh.end() - 2));
    EXPECT_EQ(seventh.back() << 8 | seventh[seventh.size() - 2], 7);
}

// The function works on the bytes of one frame alone, so its indexes count from that frame's
// start. The name becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
struct Damage {
    const char* name;
    void (*apply)(Bytes&);
    LogStoreFrameStatus expected;
};

class DamagedLogStoreFrame : public testing::TestWithParam<Damage> { };

TEST_P(DamagedLogStoreFrame, IsRefusedAndTheReaderStaysAtIt)
{
    LogStoreFrameBuilder builder;
    Bytes file;
    HeaderFrame(builder, 2);
    Append(file, builder);
    std::size_t second = file.size();
    TrendFrame(builder, 1000);
    Append(file, builder);
    // Damage is done to a separate copy, then put back behind the intact header, so the first read
    // must still succeed.
    Bytes damaged(file.begin() + static_cast<long>(second), file.end());
    GetParam().apply(damaged);
    file.resize(second);
    file.insert(file.end(), damaged.begin(), damaged.end());

    LogStoreFrameReader reader(file);
    LogStoreFrame frame;
    ASSERT_EQ(reader.Next(frame), LogStoreFrameStatus::Good);
    EXPECT_EQ(reader.Next(frame), GetParam().expected);
    // A refused frame does not move the reader: its offset remains at that frame's first byte.
    EXPECT_EQ(reader.Offset(), second);
}

// Byte 10 follows the 8-byte time item and the next 2-byte word, so it is value data. The count
// sits just before the CRC, six from the end. Cutting three bytes leaves half the CRC, and keeping
// five leaves a word and half of the six time bytes.
INSTANTIATE_TEST_SUITE_P(LogStoreFrames, DamagedLogStoreFrame,
    testing::Values(
        Damage { "ValueChanged", [](Bytes& f) { f[10] ^= 1; }, LogStoreFrameStatus::BadCrc },
        Damage {
            "CountChanged", [](Bytes& f) { f[f.size() - 6] ^= 1; }, LogStoreFrameStatus::BadCrc },
        Damage { "TrailerCut", [](Bytes& f) { f.erase(f.end() - 3, f.end()); },
            LogStoreFrameStatus::Truncated },
        Damage { "ItemCut", [](Bytes& f) { f.erase(f.begin() + 5, f.end()); },
            LogStoreFrameStatus::Truncated },
        Damage { "UnknownId",
            [](Bytes& f) {
                // The word becomes 0x1000. The CRC no longer matches either, yet the expected
                // status is UnknownItem, so the id has to be judged before the CRC.
                f[0] = 0;
                f[1] = 0x10;
            },
            LogStoreFrameStatus::UnknownItem }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuantityNames, TableRunsFromVrmsToTheWaveNamesWithItsBlanks)
{
    // The cases sit at the edges of each run of names, where a slip by one would show. A harmonic
    // group has 51 entries, 0 to 50, so 294 + 51 = 345 starts the next run.
    const std::pair<std::uint16_t, const char*> cases[] { { 265, "" }, { 266, "V_RMS" },
        { 276, "A FUND" }, { 293, "TIME_D_LESS_X" }, { 294, "V_HARMONIC_GROUP_0" },
        { 344, "V_HARMONIC_GROUP_50" }, { 345, "V_INTERHARMONIC_GROUP_0" },
        { 396, "A_HARMONIC_GROUP_0" }, { 498, "W_HARMONIC_GROUP_0" },
        { 701, "W_HARMONIC_ANGLE_50" }, { 702, "V_THD" }, { 712, "COSPHI" }, { 713, "" },
        { 719, "" }, { 720, "V_ZERO" }, { 728, "VARh_NEW" }, { 729, "" }, { 766, "" },
        { 767, "V Wave" }, { 768, "A Wave" }, { 770, "A wave" }, { 771, "" } };
    for (auto [id, name] : cases)
        EXPECT_EQ(QuantityName(id), name) << id;
}

// A code without a name gives an empty string, as 8 does between named codes and 14 and 15 do
// after the last name checked.
TEST(QuantityNames, WiringNamesLeaveTheUnusedCodesEmpty)
{
    EXPECT_EQ(WiringName(0), "NEUTRAL");
    EXPECT_EQ(WiringName(7), "OPEN_LEG");
    EXPECT_EQ(WiringName(8), "");
    EXPECT_EQ(WiringName(12), "2 WATT");
    EXPECT_EQ(WiringName(13), "2.5 WATT");
    EXPECT_EQ(WiringName(14), "");
    EXPECT_EQ(WiringName(15), "");
}

} // namespace
} // namespace q5x
