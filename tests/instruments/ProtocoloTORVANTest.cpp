/*
 * Checks how the protocol sends a command one character at a time, with a pause before each, and
 * when it reports the command done. The recording subclass collects the text sent, the pauses
 * asked for and the result codes, and plays the instrument by echoing characters back. A test
 * issues a command, runs the pauses until none is pending, then delivers reply bytes or time-outs
 * and compares the record.
 */
#include "instruments/ProtocoloTORVAN.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using instruments::ProtocoloTORVAN;

// The family base with an owner that records what the protocol asks of it.
class Recorder : public ProtocoloTORVAN {
public:
    Recorder()
    {
        OnSend = [this](const std::string& text) { sent += text; };
        OnPace = [this](int ms) { paces.push_back(ms); };
        OnFinished = [this](int code) { finished.push_back(code); };
        OnLog = [this](const std::string& line) { log.push_back(line); };
    }
    void Start() override { }

    // Runs the pending pause; the instrument echoes what went out, but the last character.
    void Step(bool echo = true)
    {
        const std::size_t before = sent.size();
        // Read before PaceElapsed, which may change both values. For "?I" it is true once
        // EchoIndex is 2, when 'I' is about to go out.
        const bool lastCharacter = EchoIndex == static_cast<std::int32_t>(LastCommand.size());
        PaceElapsed();
        // The size check covers pauses that send nothing, such as the 500 ms after "?E"; without
        // it an earlier character could be echoed twice.
        if (echo && sent.size() > before && !lastCharacter) {
            const auto byte = static_cast<std::uint8_t>(sent.back());
            BytesReceived(&byte, 1);
        }
    }
    void RunPaces()
    {
        while (Pacing())
            Step();
    }

    std::string sent;
    std::vector<int> paces;
    std::vector<int> finished;
    std::vector<std::string> log;
};

TEST(ProtocoloTORVAN, CommandsWithoutReplyDataCompleteOnceTheLastCharacterIsOut)
{
    struct Case {
        const char* name;
        void (ProtocoloTORVAN::*command)();
        std::string sent;
        std::vector<int> paces;
    };
    const Case cases[] = {
        { "erase", &ProtocoloTORVAN::EraseAndFinish, "?B", { 25, 25 } },
        { "restart waits after E", &ProtocoloTORVAN::RestartMeasurement, "?E", { 25, 25, 500 } },
        { "erase, then restart", &ProtocoloTORVAN::EraseAndRestart, "?B?E",
            { 25, 25, 25, 25, 500 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        (recorder.*c.command)();
        EXPECT_TRUE(recorder.sent.empty()); // the first character waits for its pause too
        recorder.RunPaces();
        EXPECT_EQ(recorder.sent, c.sent);
        EXPECT_EQ(recorder.paces, c.paces);
        // One result in each case: erase followed by restart reports 'N' after both commands, not
        // once for each.
        EXPECT_EQ(recorder.finished, std::vector<int> { 'N' });
    }
}

TEST(ProtocoloTORVAN, ReplyCompletesAfterItsEchoesAndData)
{
    Recorder recorder;
    // The 4 includes the echo: one '?' and three data bytes, so two zeros leave the command open
    // and the third completes it.
    recorder.IssueCommand("?I", 4);
    recorder.RunPaces();
    EXPECT_EQ(recorder.sent, "?I");
    EXPECT_TRUE(recorder.finished.empty());
    const std::uint8_t data[] = { '0', '0' };
    recorder.BytesReceived(data, 2);
    EXPECT_TRUE(recorder.finished.empty());
    recorder.BytesReceived(data, 1);
    EXPECT_EQ(recorder.finished, std::vector<int> { 'N' });
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(recorder.ReceiveBuffer.data())), "?000");
}

TEST(ProtocoloTORVAN, SingleCharacterCommandIsNotEchoed)
{
    Recorder recorder;
    recorder.IssueCommand("C", 1029);
    recorder.RunPaces();
    EXPECT_EQ(recorder.sent, "C");
    const std::vector<std::uint8_t> packet(1029, 0x02);
    recorder.BytesReceived(packet.data(), packet.size());
    EXPECT_EQ(recorder.finished, std::vector<int> { 'N' });
}

TEST(ProtocoloTORVAN, WrongEchoStopsSending)
{
    Recorder recorder;
    recorder.IssueCommand("?I", 4);
    recorder.Step(false);
    const std::uint8_t wrong = '!';
    recorder.BytesReceived(&wrong, 1);
    EXPECT_FALSE(recorder.Pacing());
    EXPECT_EQ(recorder.sent, "?");
    EXPECT_EQ(recorder.log.back(), "Incorrect response from instrument");
}

TEST(ProtocoloTORVAN, TimeOutsResendThreeTimesThenReportFailure)
{
    Recorder recorder;
    recorder.IssueCommand("?I", 4);
    recorder.RunPaces();
    for (int i = 0; i < ProtocoloTORVAN::MaxResends; ++i) {
        // True means the command is being sent again, with its pauses, so RunPaces has to run
        // before the next time-out. After the first sending and three resends, the fourth time-out
        // returns false and reports 0.
        ASSERT_TRUE(recorder.TimedOut());
        recorder.RunPaces();
    }
    EXPECT_EQ(recorder.sent, "?I?I?I?I");
    EXPECT_FALSE(recorder.TimedOut());
    EXPECT_EQ(recorder.finished, std::vector<int> { 0 });
}

TEST(ProtocoloTORVAN, TimeOutAfterTheLastBlockEndsLikeEndOfTransmission)
{
    Recorder recorder;
    // State is set directly, as if both expected blocks had arrived. The time-out then sends 0x06,
    // cuts the image from 2048 bytes to the 1025 expected and reports '1' instead of the failure
    // code 0.
    recorder.PiecesExpected = recorder.PiecesReceived = 2;
    recorder.TotalExpected = 1025;
    recorder.MemoryImage.assign(2048, 0);
    EXPECT_FALSE(recorder.TimedOut());
    EXPECT_EQ(recorder.sent, "\x06");
    EXPECT_EQ(recorder.MemoryImage.size(), 1025u);
    EXPECT_EQ(recorder.finished, std::vector<int> { '1' });
}

} // namespace
