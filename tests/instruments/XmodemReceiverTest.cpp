/*
 * Plays the sender to an XmodemReceiver in memory: packets go in through Feed, and the bytes
 * answered are compared with Ack, Nak or Cancel. There is no line and no clock, so silence is a
 * direct call to TimedOut. Each test calls Start before its first packet or time-out, then checks
 * the answers, the state and, where it matters, the image.
 */
#include "instruments/XmodemReceiver.h"
#include "XmodemPacket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using instruments::XmodemReceiver;
using Bytes = std::vector<std::uint8_t>;
using State = XmodemReceiver::State;

const std::string Ack(1, '\x06');
const std::string Nak(1, '\x15');
// Two CAN bytes: the receiver cancels with a pair, though a single CAN from the sender is enough
// to fail a transfer.
const std::string Cancel(2, '\x18');

// The pattern depends on the seed, so a block stored at the wrong place shows up in the image:
// seed 1 starts 13, 20, 27 and seed 2 starts 26, 33, 40. Seeds 256 apart give equal data.
Bytes Data(std::size_t size, int seed)
{
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(seed) * 13);
    return data;
}

using xmodem_test::Packet;

// Joins the answers of all the calls, so one comparison also catches an answer too many. A chunk
// of 0 hands everything over in one call; empty input makes no call at all.
std::string Feed(XmodemReceiver& receiver, const Bytes& bytes, std::size_t chunk = 0)
{
    std::string sent;
    if (chunk == 0)
        chunk = bytes.size();
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        sent += receiver.BytesReceived(bytes.data() + at, std::min(chunk, bytes.size() - at)).send;
    return sent;
}

std::string Feed(XmodemReceiver& receiver, std::uint8_t byte)
{
    return receiver.BytesReceived(&byte, 1).send;
}

// ---- whole transfers ----

TEST(XmodemReceiver, ShortLastBlockIsCutAtEndOfTransmission)
{
    const Bytes file = Data(1025, 1);
    XmodemReceiver receiver(1025);
    EXPECT_EQ(receiver.Start().send, "C");
    EXPECT_EQ(receiver.BlocksExpected(), 2u);
    Bytes second(file.begin() + 1024, file.end());
    // The second block carries one byte of the file and 1023 of padding, which must not survive in
    // the image.
    second.resize(1024, 0x1A);
    // Packets arrive in pieces that do not follow their borders.
    EXPECT_EQ(Feed(receiver, Packet(1, Bytes(file.begin(), file.begin() + 1024)), 7), Ack);
    EXPECT_EQ(Feed(receiver, Packet(2, second), 500), Ack);
    // Padding stays in the image until EOT; only then is it cut from 2048 to 1025 bytes.
    EXPECT_EQ(receiver.Image().size(), 2048u);
    EXPECT_EQ(receiver.Percent(), 100);
    EXPECT_EQ(Feed(receiver, XmodemReceiver::EOT), Ack);
    EXPECT_EQ(receiver.GetState(), State::Succeeded);
    EXPECT_EQ(receiver.Image(), file);
}

TEST(XmodemReceiver, BlockNumbersWrapAfter255)
{
    const std::uint32_t blocks = 257;
    XmodemReceiver receiver(blocks * 1024);
    receiver.Start();
    Bytes file;
    for (std::uint32_t n = 1; n <= blocks; ++n) {
        const Bytes data = Data(1024, static_cast<int>(n));
        file.insert(file.end(), data.begin(), data.end());
        // Block 256 goes out as number 0 and block 257 as number 1 again, which must not pass for
        // a repeat of block 1.
        ASSERT_EQ(Feed(receiver, Packet(static_cast<int>(n % 256), data)), Ack) << n;
    }
    Feed(receiver, XmodemReceiver::EOT);
    EXPECT_EQ(receiver.GetState(), State::Succeeded);
    EXPECT_EQ(receiver.Image(), file);
}

TEST(XmodemReceiver, TakesShortPacketsOfAnXmodemSender)
{
    XmodemReceiver receiver(1024 + 100);
    receiver.Start();
    const Bytes first = Data(1024, 1);
    // At 128 bytes Packet chooses SOH. The block number still goes up by one, and 28 of these
    // bytes lie beyond the announced 1124.
    const Bytes last = Data(128, 2);
    EXPECT_EQ(Feed(receiver, Packet(1, first)), Ack);
    EXPECT_EQ(Feed(receiver, Packet(2, last)), Ack);
    EXPECT_EQ(Feed(receiver, XmodemReceiver::EOT), Ack);
    Bytes file = first;
    file.insert(file.end(), last.begin(), last.begin() + 100);
    EXPECT_EQ(receiver.Image(), file);
}

// ---- bad packets ----

TEST(XmodemReceiver, AnswersEachKindOfPacket)
{
    struct Case {
        const char* name;
        Bytes second; // after block 1 was taken
        std::string answer;
        std::uint32_t blocks;
    };
    Bytes corrupt = Packet(2, Data(1024, 2));
    // Offset 500 lies in the data, behind the three header bytes, so the header stays valid and
    // only the CRC fails.
    corrupt[500] ^= 0x01;
    Bytes badComplement = Packet(2, Data(1024, 2));
    // The complement of block number 2 is 253; with 0 the two header bytes contradict each other.
    badComplement[2] = 0;
    // A repeat is acknowledged but not stored again, since a NAK would make the sender repeat it
    // forever; hence its count stays at 1.
    const Case cases[] = {
        { "next block", Packet(2, Data(1024, 2)), Ack, 2 },
        { "repeat of the last block, our ACK lost", Packet(1, Data(1024, 1)), Ack, 1 },
        { "corrupted data", corrupt, Nak, 1 },
        { "damaged block number", badComplement, Nak, 1 },
        { "a block skipped", Packet(3, Data(1024, 3)), Nak, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh receiver for each case keeps the bad packets of one from counting in the next.
        XmodemReceiver receiver(4096);
        receiver.Start();
        Feed(receiver, Packet(1, Data(1024, 1)));
        EXPECT_EQ(Feed(receiver, c.second), c.answer);
        EXPECT_EQ(receiver.BlocksReceived(), c.blocks);
        EXPECT_EQ(receiver.Image().size(), c.blocks * 1024u);
        EXPECT_EQ(receiver.GetState(), State::Receiving);
    }
}

TEST(XmodemReceiver, BadPacketsInARowGiveTheBlockUpInItsPlace)
{
    XmodemReceiver receiver(4096);
    receiver.Start();
    Bytes corrupt = Packet(1, Data(1024, 1));
    corrupt[10] ^= 0xFF;
    // Starts at 1 to stop one short of the limit: the next bad packet would give the block up.
    for (int i = 1; i < XmodemReceiver::MaxBadPackets; ++i)
        ASSERT_EQ(Feed(receiver, corrupt), Nak);
    // A good packet in between starts the count again.
    EXPECT_EQ(Feed(receiver, Packet(1, Data(1024, 1))), Ack);
    Bytes second = Packet(2, Data(1024, 2));
    second[10] ^= 0xFF;
    // Had the count survived the good packet, the first of these would already be answered with an
    // ACK.
    for (int i = 1; i < XmodemReceiver::MaxBadPackets; ++i)
        ASSERT_EQ(Feed(receiver, second), Nak);
    // Acknowledged unreceived: the sender goes on, and so does every later block.
    EXPECT_EQ(Feed(receiver, second), Ack);
    EXPECT_EQ(Feed(receiver, Packet(3, Data(1024, 3))), Ack);
    EXPECT_EQ(Feed(receiver, Packet(4, Data(1024, 4))), Ack);
    EXPECT_EQ(Feed(receiver, XmodemReceiver::EOT), Ack);
    EXPECT_EQ(receiver.GetState(), State::Succeeded);
    Bytes expected = Data(1024, 1);
    // The lost block leaves 1024 zeros, so blocks 3 and 4 keep their offsets 2048 and 3072.
    expected.resize(2048, 0);
    for (int block : { 3, 4 }) {
        const Bytes data = Data(1024, block);
        expected.insert(expected.end(), data.begin(), data.end());
    }
    EXPECT_EQ(receiver.Image(), expected);
    static constexpr const char* kinds[] = { "Memory blocks" };
    EXPECT_EQ(receiver.Lost().Notice(kinds),
        "Memory blocks whose data from the instrument kept failing its check were left out of "
        "the log: no. 2 of 4");
}

TEST(XmodemReceiver, EndsWithoutSuccessWhenTheDataFallsShort)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::string answer;
    };
    Bytes twoBlocks = Packet(1, Data(1024, 1));
    const Bytes second = Packet(2, Data(1024, 2));
    twoBlocks.insert(twoBlocks.end(), second.begin(), second.end());
    // With 1000 bytes announced, one block is expected. An early EOT is still acknowledged, so
    // only the state tells that the transfer failed; a second block is refused with a cancel after
    // the first one's ACK.
    const Case cases[] = {
        { "sender cancels", { XmodemReceiver::CAN }, "" },
        { "end before the announced size", { XmodemReceiver::EOT }, Ack },
        { "more blocks than announced", twoBlocks, Ack + Cancel },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmodemReceiver receiver(1000);
        receiver.Start();
        EXPECT_EQ(Feed(receiver, c.bytes), c.answer);
        EXPECT_EQ(receiver.GetState(), State::Failed);
    }
}

// ---- time-outs ----

TEST(XmodemReceiver, RequestsTheTransferAgainUntilTheSenderStarts)
{
    XmodemReceiver receiver(1024);
    receiver.Start();
    // Start has sent the first request, so it counts towards MaxStartRequests and the loop makes
    // one fewer.
    for (int i = 1; i < XmodemReceiver::MaxStartRequests; ++i)
        ASSERT_EQ(receiver.TimedOut().send, "C");
    EXPECT_EQ(receiver.TimedOut().send, "");
    EXPECT_EQ(receiver.GetState(), State::Failed);
}

TEST(XmodemReceiver, TimeOutsBetweenBlocksResendThenGiveTheBlockUp)
{
    XmodemReceiver receiver(8 * 1024);
    receiver.Start();
    Feed(receiver, Packet(1, Data(1024, 1)));
    Bytes torn = Packet(2, Data(1024, 2));
    // 600 of the packet's 1029 bytes: the receiver is left waiting in the middle of block 2.
    torn.resize(600);
    Feed(receiver, torn);
    for (int i = 0; i < XmodemReceiver::MaxResends; ++i)
        ASSERT_EQ(receiver.TimedOut().send, Nak);
    EXPECT_EQ(receiver.PendingCount(), 0u); // the torn packet is dropped
    EXPECT_EQ(receiver.TimedOut().send, Ack); // block 2 given up: the sender goes on
    EXPECT_EQ(Feed(receiver, Packet(3, Data(1024, 3))), Ack);
    // Includes the place of block 2, although nothing of it was stored.
    EXPECT_EQ(receiver.Image().size(), 3 * 1024u);

    // Silence through several blocks in a row is a sender that has gone.
    for (int block = 0; block < XmodemReceiver::MaxSilentBlocks; ++block) {
        // Block 3 ended the earlier silence, so the full MaxSilentBlocks can be given up from
        // here. Five of the eight blocks remain; the limit must stay below that, so that a block
        // is still awaited when the cancel is due.
        for (int i = 0; i < XmodemReceiver::MaxResends; ++i)
            ASSERT_EQ(receiver.TimedOut().send, Nak);
        ASSERT_EQ(receiver.TimedOut().send, Ack);
    }
    for (int i = 0; i < XmodemReceiver::MaxResends; ++i)
        ASSERT_EQ(receiver.TimedOut().send, Nak);
    EXPECT_EQ(receiver.TimedOut().send, Cancel);
    EXPECT_EQ(receiver.GetState(), State::Failed);
}

TEST(XmodemReceiver, MissingEndOfTransmissionAfterTheLastBlockStillSucceeds)
{
    XmodemReceiver receiver(1500);
    receiver.Start();
    Feed(receiver, Packet(1, Data(1024, 1)));
    Feed(receiver, Packet(2, Data(1024, 2)));
    // All the announced bytes are there, so a single time-out ends the transfer without a NAK, and
    // the image is cut to size as after an EOT.
    EXPECT_EQ(receiver.TimedOut().send, "");
    EXPECT_EQ(receiver.GetState(), State::Succeeded);
    EXPECT_EQ(receiver.Image().size(), 1500u);
}

} // namespace
