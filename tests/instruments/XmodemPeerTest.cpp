// The receiver against lrzsz's sx as a real sender on a pseudo-terminal. The test loop is
// the line between them and can damage it: corrupt or drop a block, lose an ACK, inject CAN.
#include "PseudoTerminal.h"
#include "XmodemSender.h"
#include "instruments/XmodemReceiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

using instruments::XmodemReceiver;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

constexpr std::size_t PacketSize = 1029;
constexpr int ReceiverTimeoutMs = 1000;

// What the line does to the sender's byte at a stream offset: pass it, change it, or drop it.
enum class Fault { None, Corrupt, Drop, Cancel };

struct Line {
    std::function<Fault(std::size_t offset)> senderByte = [](std::size_t) { return Fault::None; };
    // Whether our n-th ACK (from 1) reaches the sender.
    std::function<bool(int ack)> ackPasses = [](int) { return true; };
    // When set, what the line does to each whole packet by its block number (from 1): a block
    // the sender can never get across.
    std::function<Fault(int block)> packet = {};
};

using Sender = test_support::XmodemSender;

class XmodemPeer : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("xmodem-peer-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    Bytes MakeFile(std::size_t size)
    {
        Bytes bytes(size);
        std::uint32_t state = static_cast<std::uint32_t>(size);
        for (auto& byte : bytes) {
            state = state * 1103515245u + 12345u;
            byte = static_cast<std::uint8_t>(state >> 16);
        }
        std::ofstream(file(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
        return bytes;
    }

    // Runs one transfer to its end; false when it did not end in time.
    bool Transfer(XmodemReceiver& receiver, const Line& line)
    {
        test_support::PseudoTerminal pty;
        Sender sender(file(), pty.SlavePath());
        EXPECT_TRUE(sender.Spawned()) << "sx (lrzsz) is not installed";
        if (!sender.Spawned())
            return false;
        int acks = 0;
        auto answer = [&](const std::string& text) {
            if (text == std::string(1, static_cast<char>(XmodemReceiver::ACK)) &&
                !line.ackPasses(++acks))
                return;
            if (!text.empty())
                pty.Write(text);
        };
        answer(receiver.Start().send);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::size_t offset = 0;
        Bytes held; // a packet kept back until it is whole, for line.packet
        while (!receiver.Finished() && std::chrono::steady_clock::now() < deadline) {
            std::uint8_t byte = 0;
            if (!pty.ReadByte(byte, ReceiverTimeoutMs)) {
                answer(receiver.TimedOut().send);
                continue;
            }
            if (line.packet && (!held.empty() || byte == XmodemReceiver::STX)) {
                held.push_back(byte);
                if (held.size() < PacketSize)
                    continue;
                const Fault fault = line.packet(held[1]);
                if (fault == Fault::Corrupt)
                    held[500] ^= 0x5A;
                if (fault != Fault::Drop)
                    answer(receiver.BytesReceived(held.data(), held.size()).send);
                held.clear();
                continue;
            }
            switch (line.senderByte(offset++)) {
            case Fault::Drop:
                continue;
            case Fault::Corrupt:
                byte ^= 0x5A;
                break;
            case Fault::Cancel:
                byte = XmodemReceiver::CAN;
                break;
            case Fault::None:
                break;
            }
            answer(receiver.BytesReceived(&byte, 1).send);
        }
        if (!receiver.Finished())
            return false;
        // A cancelled sender is left to the destructor: it would wait out its own time-outs.
        if (receiver.GetState() == XmodemReceiver::State::Succeeded)
            senderStatus_ = sender.Wait(std::chrono::seconds(15));
        return true;
    }

    fs::path file() const { return dir_ / "image.bin"; }

    int senderStatus_ = -1;

private:
    fs::path dir_;
};

TEST_F(XmodemPeer, ReceivesWhatTheSenderSends)
{
    for (std::size_t size :
        { std::size_t { 1024 }, std::size_t { 5000 }, std::size_t { 300 * 1024 + 17 } }) {
        SCOPED_TRACE(size);
        const Bytes sent = MakeFile(size);
        XmodemReceiver receiver(static_cast<std::uint32_t>(size));
        ASSERT_TRUE(Transfer(receiver, {}));
        EXPECT_EQ(receiver.GetState(), XmodemReceiver::State::Succeeded);
        EXPECT_TRUE(receiver.Image() == sent);
        EXPECT_EQ(senderStatus_, 0);
    }
}

TEST_F(XmodemPeer, RecoversFromADamagedLine)
{
    auto inSecondBlock = [](std::size_t offset) {
        return offset >= PacketSize && offset < 2 * PacketSize;
    };
    struct Case {
        const char* name;
        Line line;
        const char* seen; // in the receiver's log: the fault reached it
    };
    const Case cases[] = {
        { "corrupted block", { [](std::size_t offset) {
             return offset == PacketSize + 500 ? Fault::Corrupt : Fault::None;
         } },
            "CRC mismatch" },
        { "dropped block", { [inSecondBlock](std::size_t offset) {
             return inSecondBlock(offset) ? Fault::Drop : Fault::None;
         } },
            "Sending NAK. " },
        { "lost ACK", { Line {}.senderByte, [](int ack) { return ack != 2; } },
            "Repeated block; sending ACK" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes sent = MakeFile(4 * 1024 + 300);
        std::vector<std::string> log;
        XmodemReceiver receiver(static_cast<std::uint32_t>(sent.size()),
            [&log](const std::string& line) { log.push_back(line); });
        ASSERT_TRUE(Transfer(receiver, c.line));
        EXPECT_NE(std::find(log.begin(), log.end(), c.seen), log.end());
        EXPECT_EQ(receiver.GetState(), XmodemReceiver::State::Succeeded);
        EXPECT_TRUE(receiver.Image() == sent);
    }
}

// Two blocks in a row that never get across, while the sender sends every other: each is given
// up, every later block is still taken, and the image keeps each one at its place.
TEST_F(XmodemPeer, BlocksThatNeverGetAcrossAreGivenUpInPlace)
{
    for (const Fault fault : { Fault::Drop, Fault::Corrupt }) {
        SCOPED_TRACE(fault == Fault::Drop ? "unanswered" : "failing their check");
        const Bytes sent = MakeFile(12 * 1024);
        XmodemReceiver receiver(static_cast<std::uint32_t>(sent.size()));
        Line line;
        line.packet = [fault](int block) { return block == 6 || block == 7 ? fault : Fault::None; };
        ASSERT_TRUE(Transfer(receiver, line));
        ASSERT_EQ(receiver.GetState(), XmodemReceiver::State::Succeeded);
        Bytes expected = sent;
        std::fill(expected.begin() + 5 * 1024, expected.begin() + 7 * 1024, 0);
        EXPECT_TRUE(receiver.Image() == expected);
        static constexpr const char* kinds[] = { "Memory blocks" };
        EXPECT_EQ(receiver.Lost().Notice(kinds),
            fault == Fault::Drop
                ? "Memory blocks the instrument did not send were left out of the log: no. 6-7 "
                  "of 12"
                : "Memory blocks whose data from the instrument kept failing its check were left "
                  "out of the log: no. 6-7 of 12");
        EXPECT_EQ(senderStatus_, 0);
    }
}

TEST_F(XmodemPeer, CancelFromTheLineEndsTheTransfer)
{
    const Bytes sent = MakeFile(4 * 1024);
    XmodemReceiver receiver(static_cast<std::uint32_t>(sent.size()));
    Line line;
    line.senderByte = [](std::size_t offset) {
        return offset == 2 * PacketSize ? Fault::Cancel : Fault::None;
    };
    ASSERT_TRUE(Transfer(receiver, line));
    EXPECT_EQ(receiver.GetState(), XmodemReceiver::State::Failed);
    EXPECT_EQ(receiver.BlocksReceived(), 2u);
}

} // namespace
