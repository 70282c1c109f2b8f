// The link against the simulated analyser, with the link's clock running five times faster
// than the wall clock so that its one-second limits cost 200 ms.
#include "q5xlib/AnalyserLink.h"
#include "AnalyserSimulator.h"
#include "CaseName.h"
#include "q5xlib/BlockFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace q5x {
namespace {

using test::PrintTo;

using test::AnalyserSimulator;
using Bytes = std::vector<std::uint8_t>;
using Fault = AnalyserSimulator::BlockFault;

constexpr unsigned kSpeedUp = 5;
// One second of link time on the wall clock, in ms.
constexpr int kLinkSecondMs = 1000 / kSpeedUp;
constexpr int kPort = 5;

// Gives each test a simulator and a link whose port number is already bound to the simulator's
// terminal. The port is left closed, so that a test can choose the rate and prepare the analyser
// before calling Open.
class AnalyserLinkTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(link_.Bindings().Bind(kPort, sim_.SlavePath())); }
    void Open(int rate = 115200) { ASSERT_EQ(link_.OpenPort(kPort, rate), Q5X_OK); }

    // Declared before link_, so it is built first and is still there when the link is destroyed.
    AnalyserSimulator sim_;
    AnalyserLink link_ { LinkClock(kSpeedUp) };
};

// ---- Port ----

TEST_F(AnalyserLinkTest, OpenPortChecksRateThenNumberThenWhetherOpen)
{
    EXPECT_EQ(link_.OpenPort(kPort, 14400), Q5X_RATE_NOT_SUPPORTED);
    EXPECT_FALSE(link_.IsOpen());
    // Both arguments are wrong here and the rate is the one reported, which proves that it is
    // checked first.
    EXPECT_EQ(link_.OpenPort(300, 14400), Q5X_RATE_NOT_SUPPORTED);
    EXPECT_EQ(link_.OpenPort(300, 57600), Q5X_PORT_NUMBER_UNUSABLE);
    EXPECT_EQ(link_.OpenPort(-1, 57600), Q5X_PORT_NUMBER_UNUSABLE);
    // A pseudo-terminal refuses DTR and RTS; the port opens all the same.
    EXPECT_EQ(link_.OpenPort(kPort, 57600), Q5X_OK);
    EXPECT_EQ(sim_.LineRate(), 57600);
    // Rate and number are both valid now, so the refusal comes from the port being open already.
    EXPECT_EQ(link_.OpenPort(kPort, 57600), Q5X_PORT_UNAVAILABLE);
    EXPECT_EQ(link_.ClosePort(), Q5X_OK);
    EXPECT_EQ(link_.ClosePort(), Q5X_NOT_CONNECTED);
    // Closed, the device can be opened again.
    EXPECT_EQ(link_.OpenPort(kPort, 9600), Q5X_OK);
}

TEST_F(AnalyserLinkTest, OpenPortRefusesMissingDevicesAndFilesThatAreNoTerminal)
{
    // Binding accepts a path without a device behind it; the failure shows when the port is
    // opened.
    ASSERT_TRUE(link_.Bindings().Bind(kPort, "/dev/nonexistent-serial-line"));
    EXPECT_EQ(link_.OpenPort(kPort, 57600), Q5X_PORT_UNAVAILABLE);
    // Binding the same number again replaces its path. This device exists and can be opened, but
    // it is no terminal.
    ASSERT_TRUE(link_.Bindings().Bind(kPort, "/dev/null"));
    EXPECT_EQ(link_.OpenPort(kPort, 57600), Q5X_PORT_UNAVAILABLE);
    EXPECT_FALSE(link_.IsOpen());
}

// ---- Rate search ----

struct SearchCase {
    const char* name;
    // With 0 the simulator answers at no rate at all.
    int listenRate;
    std::map<std::string, AnalyserSimulator::Reply> replies;
    Q5xErrorCode expected;
    int switchSends; // of "PC 57600"
};

class RateSearch : public AnalyserLinkTest, public testing::WithParamInterface<SearchCase> { };

TEST_P(RateSearch, FindsTheAnalyserAndMovesBothEndsToTheRequestedRate)
{
    const SearchCase& c = GetParam();
    sim_.SetListenRate(c.listenRate);
    for (const auto& [command, reply] : c.replies)
        sim_.SetReply(command, reply);
    // SearchRate takes no rate of its own: the one given to OpenPort is the rate that both ends
    // must reach.
    Open(57600);
    EXPECT_EQ(link_.SearchRate(), c.expected);
    // The switch is sent once even if the analyser already listens at 57600. A refused switch is
    // repeated up to the re-send limit, while a search that fails earlier never sends it.
    EXPECT_EQ(sim_.Sends("PC 57600"), c.switchSends);
    if (c.switchSends > 0) {
        // The port ends at the requested rate even when the switch was not acknowledged.
        EXPECT_EQ(sim_.LineRate(), 57600);
    }
}

INSTANTIATE_TEST_SUITE_P(AnalyserLinkTest, RateSearch,
    testing::Values(SearchCase { "AtFirstRate", 19200, {}, Q5X_OK, 1 },
        SearchCase { "AtLastRate", 1200, {}, Q5X_OK, 1 },
        SearchCase { "AlreadyAtRequestedRate", 57600, {}, Q5X_OK, 1 },
        SearchCase { "SwitchNotAcknowledged", 19200, { { "PC 57600", { "5\r" } } }, Q5X_NO_ANSWER,
            1 + AnalyserLink::kMaxResends },
        SearchCase { "SilentAnalyser", 0, {}, Q5X_NO_ANSWER, 0 },
        SearchCase {
            "SecondCarriageReturnNotAcknowledged", 19200, { { "", { "X" } } }, Q5X_NO_ANSWER, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyserLinkTest, SearchMovesTheAnalyserToTheRequestedRate)
{
    sim_.SetListenRate(2400);
    Open(115200);
    ASSERT_EQ(link_.SearchRate(), Q5X_OK);
    EXPECT_EQ(sim_.ListenRate(), 115200);
    EXPECT_EQ(sim_.LineRate(), 115200);
    // An acknowledged command shows that both ends really talk at the new rate, beyond what the
    // two rate values say.
    EXPECT_TRUE(link_.CommandAcked("ID"));
}

// ---- Commands ----

struct ResendCase {
    const char* name;
    // Number of replies to suppress, counted from the first send of the command.
    int dropped;
    bool acked;
};

class CommandResends : public AnalyserLinkTest, public testing::WithParamInterface<ResendCase> { };

TEST_P(CommandResends, AreTenAtMostEachAfterEscapeAndCarriageReturn)
{
    Open();
    sim_.DropReplies("HO", GetParam().dropped);
    EXPECT_EQ(link_.CommandAcked("HO"), GetParam().acked);
    // Ten dropped replies need 11 sends, the last of them answered. Eleven dropped replies also
    // give 11 sends, as the limit stops the twelfth.
    int sends = std::min(GetParam().dropped + 1, 1 + AnalyserLink::kMaxResends);
    EXPECT_EQ(sim_.Sends("HO"), sends);
    // An escape goes before each re-send but not before the first send, hence one fewer.
    EXPECT_EQ(sim_.Escapes(), sends - 1);
}

INSTANTIATE_TEST_SUITE_P(AnalyserLinkTest, CommandResends,
    testing::Values(ResendCase { "AnsweredAtOnce", 0, true },
        ResendCase { "AnsweredOnTheTenthResend", 10, true },
        ResendCase { "NeverAnswered", 11, false }),
    [](const auto& info) { return std::string(info.param.name); });

// An analyser that stays silent through a command's every re-send has gone: the calls still
// to come each waited through their own re-sends before. A wrong answer is no silence.
TEST_F(AnalyserLinkTest, SilenceThroughEveryResendFailsLaterCommandsAtOnceUntilReopened)
{
    Open();
    // The reply is wrong on every send, so the command fails after all its re-sends although the
    // analyser is plainly there.
    sim_.SetReply("HO", { "9\r" });
    EXPECT_FALSE(link_.CommandAcked("HO"));
    EXPECT_FALSE(link_.Gone());
    EXPECT_TRUE(link_.CommandAcked("IS"));

    // One that drops a command still answers the escape before each re-send: it is there.
    sim_.DropReplies("HO", 1 + AnalyserLink::kMaxResends);
    EXPECT_FALSE(link_.CommandAcked("HO"));
    EXPECT_FALSE(link_.Gone());

    // Now the escapes go unanswered too, and that is what marks the analyser as gone.
    sim_.SetListenRate(0);
    EXPECT_FALSE(link_.CommandAcked("HO"));
    EXPECT_TRUE(link_.Gone());
    // The analyser would answer again from here on, so the failures below come from the link's own
    // memory of the silence.
    sim_.SetListenRate(115200);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(link_.CommandAcked("IS"));
    EXPECT_FALSE(link_.CommandAckedOrRefused("GP"));
    // Both calls together must take less than one link second, so neither can have waited through
    // its re-sends.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kLinkSecondMs));
    // The one send is the acknowledged "IS" from before the silence; nothing has gone out since.
    EXPECT_EQ(sim_.Sends("IS"), 1);
    EXPECT_EQ(sim_.Sends("GP"), 0);

    // Closing and opening the port again clears the gone state, and commands are sent as usual.
    link_.ClosePort();
    Open();
    EXPECT_FALSE(link_.Gone());
    EXPECT_TRUE(link_.CommandAcked("IS"));
}

TEST_F(AnalyserLinkTest, RefusalDigitsOneToSixEndTheCommandAtOnceAndOthersAreResent)
{
    Open();
    for (char digit : std::string("1234567")) {
        // Each digit gets a command of its own, so that its sends are counted apart from the
        // others.
        std::string command = std::string("QP S") + digit;
        sim_.SetReply(command, { std::string { digit, '\r' } });
        // The result is false for a refusal and for a wrong reply alike; the number of sends tells
        // them apart.
        EXPECT_FALSE(link_.CommandAckedOrRefused(command)) << digit;
        EXPECT_EQ(sim_.Sends(command), digit == '7' ? 1 + AnalyserLink::kMaxResends : 1) << digit;
    }
    // The escape count covers all seven commands. The six refusals add none, so the total is that
    // of the re-sends after '7'.
    EXPECT_EQ(sim_.Escapes(), AnalyserLink::kMaxResends);
    // The plain acknowledged command re-sends after a refusal digit as after any wrong reply.
    sim_.SetReply("QP", { "3\r" });
    EXPECT_FALSE(link_.CommandAcked("QP"));
    EXPECT_EQ(sim_.Sends("QP"), 1 + AnalyserLink::kMaxResends);
}

TEST_F(AnalyserLinkTest, LateReplyIsTakenAsMissingAndTheCommandResent)
{
    Open();
    // Halfway between the end of the reply limit and the re-send, so that the late reply is
    // drained before the command goes again.
    sim_.DelayReplies("IM", 3 * kLinkSecondMs / 2, 1);
    ASSERT_TRUE(link_.CommandAcked("IM"));
    EXPECT_EQ(sim_.Sends("IM"), 2);
    // The next field is the text of the second reply, so no leftover of the late first one stands
    // before it.
    ASSERT_TRUE(link_.ReadReplyLine());
    EXPECT_EQ(link_.ReplyText(), "LOGGER");
}

TEST_F(AnalyserLinkTest, CommaAndCarriageReturnBothEndAField)
{
    Open();
    // The text holds four fields: "AB", "CD", "1234xyz" and "abc".
    sim_.SetReply("XF", { "0\r", "AB,CD\r1234xyz\rabc\r" });
    ASSERT_TRUE(link_.CommandAcked("XF"));
    ASSERT_TRUE(link_.ReadReplyLine());
    EXPECT_EQ(link_.ReplyText(), "AB");
    ASSERT_TRUE(link_.ReadReplyLine());
    EXPECT_EQ(link_.ReplyText(), "CD");
    std::int32_t number = -1;
    // Leading digits count and the rest of the field is dropped, so "1234xyz" reads as 1234.
    ASSERT_TRUE(link_.ReadReplyNumber(number));
    EXPECT_EQ(number, 1234);
    // A field without digits still succeeds and gives 0, so a caller cannot tell it from a 0 that
    // was sent.
    ASSERT_TRUE(link_.ReadReplyNumber(number));
    EXPECT_EQ(number, 0);
    // Nothing more comes: the next field times out.
    EXPECT_FALSE(link_.ReadReplyLine());
}

TEST_F(AnalyserLinkTest, FieldWithoutTerminatorStopsAtItsCapacity)
{
    Open();
    // The field fills the capacity exactly and "yz" follows where a terminator would be needed.
    // The read fails, yet the text gathered so far stays available.
    std::string field(AnalyserLink::kFieldCapacity, 'x');
    sim_.SetReply("XF", { "0\r", field + "yz\r" });
    ASSERT_TRUE(link_.CommandAcked("XF"));
    EXPECT_FALSE(link_.ReadReplyLine());
    EXPECT_EQ(link_.ReplyText(), field);
}

// ---- Blocks from the analyser ----

struct ReceiveCase {
    const char* name;
    std::vector<Bytes> blocks;
    // Faults by block index, used up one per transmission of that block; after the last one it
    // arrives intact.
    std::map<std::size_t, std::vector<Fault>> faults;
    bool ok;
    Bytes file;
    // The first "0\r" starts the transfer. After that a good block is answered "0\r", a bad one
    // "1\r" to ask for it again, and the tenth bad one in a row "2\r" to abandon.
    std::string answers;
    // Counts bad transmissions, including the one that ends the transfer: ten for TenBadAbandon.
    std::uint32_t badBlocks;
};

Bytes Repeat(std::uint8_t value, std::size_t count)
{
    return Bytes(count, value);
}

std::vector<Fault> Flips(int count)
{
    return std::vector<Fault>(std::size_t(count), Fault::FlipByte);
}

std::string Answers(std::initializer_list<std::pair<const char*, int>> runs)
{
    std::string answers;
    for (auto [answer, count] : runs) {
        for (int i = 0; i < count; ++i)
            answers += answer;
    }
    return answers;
}

class ReceiveBlocks : public AnalyserLinkTest, public testing::WithParamInterface<ReceiveCase> { };

TEST_P(ReceiveBlocks, AppendEachGoodPayloadOnceAndAskAgainForBadOnes)
{
    const ReceiveCase& c = GetParam();
    std::size_t total = 0;
    for (const Bytes& block : c.blocks)
        total += block.size();
    sim_.SetReply("QS 0", { "0\r", std::to_string(total) + "\r", c.blocks });
    for (const auto& [index, faults] : c.faults)
        sim_.SetBlockFaults(index, faults);
    Open();
    ASSERT_TRUE(link_.CommandAcked("QS 0"));
    std::int32_t size = 0;
    // The size must be read before the blocks, since it comes ahead of them on the same line.
    ASSERT_TRUE(link_.ReadReplyNumber(size));
    link_.SetStoreSize(static_cast<std::uint32_t>(size));
    link_.SetBytesReceived(0);
    // The failure counter is not reset here, so the test compares its growth.
    std::uint32_t failuresBefore = link_.BlockFailures();

    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(link_.ReceiveBlocks(file), c.ok);
    // The position after the last write is the number of bytes written. Rewinding is also what
    // allows reading after writing on the same stream.
    Bytes written(static_cast<std::size_t>(std::ftell(file)));
    std::rewind(file);
    EXPECT_EQ(std::fread(written.data(), 1, written.size(), file), written.size());
    std::fclose(file);

    // An abandoned transfer keeps the blocks already accepted: TenBadAbandon leaves the five bytes
    // of kA in the file and in the counter.
    EXPECT_EQ(written, c.file);
    EXPECT_EQ(link_.BytesReceived(), c.file.size());
    EXPECT_EQ(link_.StoreSize(), total);
    EXPECT_EQ(link_.BlockFailures() - failuresBefore, c.badBlocks);
    EXPECT_EQ(sim_.WaitForAnswers(c.answers.size(), 1000), c.answers);
}

const Bytes kA { 'a', 'b', 'c', 'd', 'e' };
const Bytes kB { 'f', 'g', 'h' };
const Bytes kAB { 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h' };

// GCC 12 reports the copies of std::vector it inlines into the cases' generator as reading
// and writing out of bounds; they stay within the vectors.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
INSTANTIATE_TEST_SUITE_P(AnalyserLinkTest, ReceiveBlocks,
    testing::Values(ReceiveCase { "FirstBlockLast", { kA }, {}, true, kA, "0\r0\r", 0 },
        ReceiveCase { "TwoBlocks", { kA, kB }, {}, true, kAB, "0\r0\r0\r", 0 },
        ReceiveCase { "ChangedByteAskedAgain", { kA, kB }, { { 0, Flips(1) } }, true, kAB,
            "0\r1\r0\r0\r", 1 },
        ReceiveCase { "NineBadThenGood", { kA, kB }, { { 1, Flips(9) } }, true, kAB,
            Answers({ { "0\r", 2 }, { "1\r", 9 }, { "0\r", 1 } }), 9 },
        ReceiveCase { "TenBadAbandon", { kA, kB }, { { 1, Flips(10) } }, false, kA,
            Answers({ { "0\r", 2 }, { "1\r", 9 }, { "2\r", 1 } }), 10 },
        ReceiveCase {
            "LastFlagWithBadCrcAskedAgain", { kA }, { { 0, Flips(1) } }, true, kA, "0\r1\r0\r", 1 },
        ReceiveCase {
            "EmptyBlockIsValid", { kA, {} }, { { 1, Flips(1) } }, true, kA, "0\r0\r1\r0\r", 1 },
        ReceiveCase { "MissingBlockAskedAgain", { kA }, { { 0, { Fault::Drop } } }, true, kA,
            "0\r1\r0\r", 1 },
        ReceiveCase { "OversizeAnnouncementIsABadBlock", { Repeat(7, 2009), kB },
            { { 0, { Fault::Oversize } } }, true,
            [] {
                // Both blocks are expected whole, 2012 bytes in all; the faulty first transmission
                // must add nothing.
                Bytes file = Repeat(7, 2009);
                file.insert(file.end(), kB.begin(), kB.end());
                return file;
            }(),
            "0\r1\r0\r0\r", 1 }),
    [](const auto& info) { return std::string(info.param.name); });
#pragma GCC diagnostic pop

// The program polls the counter from its main thread while the download runs on a worker.
TEST_F(AnalyserLinkTest, BytesReceivedCanBePolledFromAnotherThreadWhileBlocksArrive)
{
    std::vector<Bytes> blocks(40, Repeat(3, 1000));
    sim_.SetReply("QS 0", { "0\r", "40000\r", blocks });
    Open();
    ASSERT_TRUE(link_.CommandAcked("QS 0"));
    std::int32_t size = 0;
    ASSERT_TRUE(link_.ReadReplyNumber(size));
    link_.SetBytesReceived(0);

    std::atomic<bool> done { false };
    // Filled by the poller alone and examined after the join, so it needs no lock.
    std::vector<std::uint32_t> seen;
    std::thread poller([&] {
        while (!done) {
            seen.push_back(link_.BytesReceived());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    bool ok = link_.ReceiveBlocks(file);
    done = true;
    poller.join();
    std::fclose(file);

    ASSERT_TRUE(ok);
    EXPECT_EQ(link_.BytesReceived(), 40000u);
    // The counter may not fall, and must grow by whole blocks of 1000: a poll that catches 1500
    // would mean it moved in mid-block.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    for (std::uint32_t value : seen)
        EXPECT_EQ(value % 1000, 0u);
}

TEST_F(AnalyserLinkTest, FileThatRefusesDataAbandonsTheTransferAtOnce)
{
    sim_.SetReply("QS 0", { "0\r", "5\r", { kA, kB } });
    Open();
    ASSERT_TRUE(link_.CommandAcked("QS 0"));
    std::int32_t size = 0;
    ASSERT_TRUE(link_.ReadReplyNumber(size));
    // Opened for reading only: every write fails.
    std::FILE* file = std::fopen("/dev/null", "rb");
    ASSERT_NE(file, nullptr);
    // The block itself arrives intact, so asking for it again could not help. The link answers
    // "2\r" right after the starting "0\r".
    EXPECT_FALSE(link_.ReceiveBlocks(file));
    std::fclose(file);
    EXPECT_EQ(sim_.WaitForAnswers(4, 1000), "0\r2\r");
    // Bytes count once they are stored, so the refused block leaves the counter at 0.
    EXPECT_EQ(link_.BytesReceived(), 0u);
}

// ---- Blocks to the analyser ----

struct SendCase {
    const char* name;
    // One answer character per transmission: '0' accepts, '1' asks for the block again, '2'
    // refuses it, and '-' stands for no answer.
    std::string answers;
    bool ok;
    int transmissions;
};

class SendBlock : public AnalyserLinkTest, public testing::WithParamInterface<SendCase> { };

TEST_P(SendBlock, IsRepeatedWhileAnsweredOneUpToItsBound)
{
    Open();
    sim_.SetSentBlockAnswers(GetParam().answers);
    const std::uint8_t data[] { 1, 2, 3, 4 };
    EXPECT_EQ(link_.SendBlock(data, sizeof data, true), GetParam().ok);
    // Just '1' leads to a repeat, so "1110" takes four transmissions, while a refusal or silence
    // ends the call after one.
    EXPECT_EQ(sim_.ReceivedBlockTransmissions(), GetParam().transmissions);
    auto received = sim_.ReceivedBlocks();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front(), Bytes(data, data + 4));
    // 0x81 joins the send flag 0x80 with the last-block flag 0x01, which is set because the third
    // argument is true.
    EXPECT_EQ(sim_.ReceivedBlockFlags().front(), 0x81);
}

INSTANTIATE_TEST_SUITE_P(AnalyserLinkTest, SendBlock,
    testing::Values(SendCase { "Accepted", "0", true, 1 },
        SendCase { "AcceptedOnTheFourthTransmission", "1110", true, 4 },
        SendCase { "AskedAgainWithoutEnd", std::string(40, '1'), false,
            1 + AnalyserLink::kMaxBlockResends },
        SendCase { "Refused", "2", false, 1 }, SendCase { "NotAnswered", "-", false, 1 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyserLinkTest, SentBlockWithoutLastFlagCarriesOnlyTheSendFlag)
{
    Open();
    const std::uint8_t data[50] {};
    // No answers were set, so this relies on the simulator accepting a block by default.
    EXPECT_TRUE(link_.SendBlock(data, sizeof data, false));
    ASSERT_EQ(sim_.ReceivedBlocks().size(), 1u);
    EXPECT_EQ(sim_.ReceivedBlocks()[0].size(), 50u);
    EXPECT_EQ(sim_.ReceivedBlockFlags()[0], 0x80);
}

TEST_F(AnalyserLinkTest, BlockLongerThanOneFrameIsRefusedUnsent)
{
    Open();
    // The simulator would accept the block if it came, so a false result must stem from the length
    // check.
    sim_.SetSentBlockAnswers("0");
    // One byte over the limit, the smallest length that must be refused.
    const std::vector<std::uint8_t> data(kMaxSentData + 1, 7);
    EXPECT_FALSE(link_.SendBlock(data.data(), data.size(), true));
    EXPECT_EQ(sim_.ReceivedBlockTransmissions(), 0);
}

} // namespace
} // namespace q5x
