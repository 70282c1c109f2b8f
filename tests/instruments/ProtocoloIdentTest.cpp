/*
 * Checks how an identification object works out which instrument answers, by feeding it reply
 * bytes and reading what it sent, logged and reported. The harness plays the owner: callbacks copy
 * the output into plain fields, and the clock moves only when a test fires the timer. A test
 * starts the recorder or logger probe, passes the wait before the first command, then gives
 * replies or time-outs in the order of the commands until a type code arrives, '?' meaning nothing
 * found.
 */
#include "instruments/ProtocoloIdent.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

using namespace instruments;
using namespace std::chrono;

namespace {

// Drives the identification as its owner would: records what it sends, logs and reports,
// and plays the response timer with a clock the test moves.
struct IdentHarness {
    // The 400 ms fraction starts the clock inside a calendar second, so a wait for a second
    // boundary differs from a plain delay: a wait until second 2.0 takes 1600 ms, not 2000.
    system_clock::time_point now { seconds(1'700'000'000) + milliseconds(400) };
    // The clock is read through this harness, so it must not be copied or moved: the lambdas here
    // and in the constructor keep the address of the first one.
    ProtocoloIdent ident { [this] { return now; } };
    std::vector<std::string> sent;
    std::vector<std::string> log;
    std::optional<int> finished;
    bool timerOn = false;
    int timerMs = 0;
    int incorrect = 0;
    std::array<std::string, 3> identity { "X", "X", "X" };

    IdentHarness()
    {
        ResetProtocol(
            ident, [this](const std::string& line) { log.push_back(line); }, {},
            [this](const std::string& text) { sent.push_back(text); });
        ident.OnTimer = [this](bool enable, int ms) {
            timerOn = enable;
            timerMs = ms;
        };
        ident.OnFinished = [this](int code) { finished = code; };
        ident.OnIdentity = [this](IdentityText which, const std::string& text) {
            identity[static_cast<int>(which)] = text;
        };
        ident.OnIncorrectResponse = [this] { ++incorrect; };
    }

    // The timer fires after its interval, as the owner's time-out handler calls it.
    void Fire()
    {
        ASSERT_TRUE(timerOn);
        now += milliseconds(timerMs);
        // Cleared before the call so that a timer started from within TimedOut shows up as true
        // again. Only when TimedOut returns true and started none is it set here, to 1000 ms.
        timerOn = false;
        if (ident.TimedOut() && !timerOn)
            timerOn = true, timerMs = 1000;
    }
    // Waits out the calendar second before the first probe command.
    void PassWait()
    {
        while (ident.WaitingToSend())
            Fire();
    }
    void Reply(const std::string& text)
    {
        ident.BytesReceived(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
    void Reply(std::initializer_list<std::uint8_t> bytes)
    {
        ident.BytesReceived(bytes.begin(), bytes.size());
    }
    bool Logged(const std::string& line) const
    {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    void StartLogger()
    {
        ident.RestartCount = 0;
        ident.ProbeLogger();
        PassWait();
    }
    // Eleven "{ok}" answers to "\r", the directory reply and the version reply.
    void ReachVersion(const std::string& version)
    {
        StartLogger();
        for (int i = 0; i < 11; ++i)
            Reply("{ok}\r\n");
        Reply("{102,dir}\r\n");
        Reply(version);
    }
};

} // namespace

// ---- Recorder probe ----

TEST(RecorderProbe, WaitsTwoCalendarSecondsThenAsksAndClassifies)
{
    IdentHarness h;
    h.ident.ProbeRecorder();
    ASSERT_EQ(h.sent, std::vector<std::string> { " . . " });
    // Bytes before "?" answer nothing.
    h.Reply({ '?' });
    const auto started = h.now;
    h.PassWait();
    EXPECT_GE(h.now - started, milliseconds(1600)); // second 0.4 -> second 2.0
    EXPECT_EQ(h.sent.back(), "?");
    EXPECT_EQ(h.timerMs, 1000);
    h.Reply({ '?' });
    EXPECT_EQ(h.sent.back(), "I");
    h.Reply({ 0x80, 0x00 });
    EXPECT_FALSE(h.finished);
    h.Reply({ 0x00 });
    EXPECT_EQ(h.finished, '1');
    EXPECT_TRUE(h.Logged("Memory size =2162160"));
}

// The rows sit on the edges of the byte ranges: first bytes 0x3F and 0x40 fall in different
// groups, as do 0xBF and 0xC0. After 0x00 or 0x3F, a second byte of 0x40 gives 'R' and 0x3F gives
// 'N'. After 0x40 or 0x7F, third bytes 0x3F, 0x40, 0x80 and 0xC0 give 'T', 't', '?' and 's'.
TEST(RecorderProbe, ClassificationTable)
{
    struct Case {
        std::uint8_t b1, b2, b3;
        char type;
        const char* log;
        const char* size;
    };
    const Case cases[] = {
        { 0x00, 0x40, 0x00, 'R', "QZP-1 Detected", "2162688" },
        { 0x3F, 0x3F, 0xFF, 'N', "Ombra R Detected", "130304" },
        { 0x40, 0x00, 0x3F, 'T', "MultiTORVAN", "1032234" },
        { 0x7F, 0x00, 0x40, 't', "TORVAN NT", "4324848" },
        { 0x40, 0xFF, 0xC0, 's', "TORVAN ST", "4324848" },
        { 0x40, 0x00, 0x80, '?', nullptr, "0" },
        { 0xBF, 0xFF, 0xFF, '1', nullptr, "2162160" },
        { 0xC0, 0x00, 0x00, '?', "Unknown response", "0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.type) + " " + (c.log ? c.log : "-"));
        IdentHarness h;
        h.ident.ProbeRecorder();
        h.PassWait();
        h.Reply({ '?' });
        h.Reply({ c.b1, c.b2, c.b3 });
        EXPECT_EQ(h.finished, c.type);
        if (c.log) {
            EXPECT_TRUE(h.Logged(c.log));
        }
        EXPECT_TRUE(h.Logged(std::string("Memory size =") + c.size));
    }
}

TEST(RecorderProbe, WrongEchoKeepsWaitingAndTimeoutResends)
{
    IdentHarness h;
    h.ident.ProbeRecorder();
    h.PassWait();
    h.Reply({ 'x' });
    EXPECT_TRUE(h.Logged("MandaI con BufferSerie[0]!='?'"));
    EXPECT_FALSE(h.finished);
    h.Fire();
    EXPECT_EQ(h.sent.back(), "?");
    h.Reply({ '?' });
    EXPECT_EQ(h.sent.back(), "I");
}

TEST(RecorderProbe, UnrecognisedReplyReportsNothingFoundAfterAnEarlierSuccess)
{
    IdentHarness h;
    h.ident.ProbeRecorder();
    h.PassWait();
    h.Reply({ '?' });
    h.Reply({ 0x80, 0, 0 });
    ASSERT_EQ(h.finished, '1');
    // Emptied so that the '?' below can only come from the second probe. The same object runs
    // both, so a type kept from the first would show up as '1'.
    h.finished.reset();
    h.ident.ProbeRecorder();
    h.PassWait();
    h.Reply({ '?' });
    h.Reply({ 0xC0, 0, 0 });
    EXPECT_EQ(h.finished, '?');
}

// ---- Logger probe ----

TEST(LoggerProbe, ElevenOkRepliesBeforeTheDirectoryQuery)
{
    IdentHarness h;
    h.ident.ProbeLogger();
    EXPECT_TRUE(h.sent.empty());
    h.PassWait();
    ASSERT_EQ(h.sent, std::vector<std::string> { "\r" });
    EXPECT_EQ(h.timerMs, 1500);
    for (int i = 0; i < 10; ++i)
        h.Reply("{ok}\r\n");
    // One "\r" from the start plus one after each of ten answers makes eleven; the eleventh answer
    // is followed by the directory query instead.
    EXPECT_EQ(h.sent.size(), 11u);
    EXPECT_EQ(h.sent.back(), "\r");
    h.Reply("{ok}\r\n");
    EXPECT_EQ(h.sent.back(), "{100,dir,}\r");
    EXPECT_TRUE(h.timerOn);
}

TEST(LoggerProbe, DirectoryRepliesDecideTheInstrument)
{
    struct Case {
        const char* reply;
        char type;
    };
    for (const Case& c : { Case { "{250,ABC}\r\n", '3' }, Case { "{busy}\r\n", 'L' } }) {
        SCOPED_TRACE(c.reply);
        IdentHarness h;
        h.StartLogger();
        for (int i = 0; i < 11; ++i)
            h.Reply("{ok}\r\n");
        h.Reply(c.reply);
        EXPECT_EQ(h.finished, c.type);
        EXPECT_EQ(h.sent.back(), "{100,dir,}\r"); // no version query
    }
}

// The two versions lie on either side of the change of type: V01.09 gives 'X' and V01.10 gives
// 'F'. Either way the type is held back until the "ID?" answer is in.
TEST(LoggerProbe, LoggerVersionAndIdentity)
{
    struct Case {
        const char* version;
        char type;
    };
    for (const Case& c : { Case { "Drexo 6280, PQ logger, V01.09\r\n", 'X' },
             Case { "Drexo 6280, PQ logger, V01.10\r\n", 'F' } }) {
        SCOPED_TRACE(c.version);
        IdentHarness h;
        h.ReachVersion(c.version);
        EXPECT_EQ(h.sent.back(), "ID?\r");
        EXPECT_TRUE(h.Logged("DX6280 Detected"));
        EXPECT_FALSE(h.finished);
        h.Reply("{ID, 6280A1234567XYZ}\r\n");
        EXPECT_EQ(h.finished, c.type);
        EXPECT_EQ(h.identity[0], "PQ logger");
        EXPECT_EQ(h.identity[1], c.type == 'X' ? "V01.09" : "V01.10");
        // The text kept is the first twelve characters after the comma and space, so "XYZ" is left
        // out.
        EXPECT_EQ(h.identity[2], "6280A1234567");
    }
}

TEST(LoggerProbe, OlderAnalysersByTheirVersionReply)
{
    struct Case {
        const char* version;
        char type;
        const char* log;
    };
    const Case cases[] = {
        { "H7, V3.01\r\n", 'a', "H7W R3.x" },
        { "H7, V2.15\r\n", 'P', "Vantor H7V Detected" },
        { "H7, V2.20\r\n", 'A', "Vantor H7W Detected" },
        { "H7, R2.xx\r\n", 'A', "Vantor H7W Detected" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        IdentHarness h;
        h.ReachVersion(c.version);
        EXPECT_EQ(h.finished, c.type);
        EXPECT_TRUE(h.Logged(c.log));
    }
}

TEST(LoggerProbe, FiveTimeoutsEndWithNothingFound)
{
    IdentHarness h;
    h.StartLogger();
    for (int i = 1; i <= 4; ++i) {
        h.Fire();
        EXPECT_EQ(h.sent.back(), "\r");
        EXPECT_FALSE(h.finished);
    }
    // Taken after the fourth resend, so the equal count below shows that the fifth time-out ends
    // the probe without sending.
    const std::size_t sends = h.sent.size();
    h.Fire();
    EXPECT_EQ(h.finished, '?');
    EXPECT_EQ(h.sent.size(), sends);
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(h.Logged("No response on attempt " + std::to_string(i)));
}

// Each round answers the directory query with "{999}", which restarts the probe. Rounds one to
// five leave RestartCount at 1 to 5 and no result; the sixth gives up with '?'.
TEST(LoggerProbe, SixthRestartEndsWithNothingFound)
{
    IdentHarness h;
    h.StartLogger();
    for (int restart = 1; restart <= 6; ++restart) {
        for (int i = 0; i < 11; ++i)
            h.Reply("{ok}\r\n");
        h.Reply("{999}\r\n");
        if (restart <= 5) {
            EXPECT_FALSE(h.finished);
            EXPECT_EQ(h.ident.RestartCount, unsigned(restart));
            h.PassWait();
        }
    }
    EXPECT_EQ(h.finished, '?');
}

TEST(LoggerProbe, StrayRepliesAreReportedAndTheProbeGoesOn)
{
    IdentHarness h;
    h.StartLogger();
    h.Reply("hello\r\n");
    h.Reply("again\r\n");
    EXPECT_EQ(h.incorrect, 2);
    // Still the single "\r" from the start: a stray reply raises the callback but sends nothing,
    // leaving the resend to the timer.
    EXPECT_EQ(h.sent.size(), 1u);
    // The time-out resends; a good answer then counts.
    h.Fire();
    h.Reply("{ok}\r\n");
    EXPECT_EQ(h.ident.OkCount, 1);
}

TEST(LoggerProbe, RepliesSplitAcrossArrivalsOrAfterGarbage)
{
    IdentHarness h;
    h.StartLogger();
    h.Reply("{o");
    h.Reply("k");
    EXPECT_EQ(h.ident.OkCount, 0);
    // The answer counts as soon as "\r" is in, without waiting for "\n".
    h.Reply("}\r");
    EXPECT_EQ(h.ident.OkCount, 1);
    h.Reply("\x01\x02{ok}\r\n");
    EXPECT_EQ(h.ident.OkCount, 2);
    // A reply too long for the buffer is dropped and the probe waits for the resend.
    h.Reply(std::string(40000, 'z'));
    EXPECT_EQ(h.ident.ReceivedCount, 0u);
    EXPECT_TRUE(h.Logged("Reply too long, dropped"));
}

// The name is one the probe knows, but "Vx1.10" gives no number to choose a type by, so "ID?" is
// not sent and "VC?" stays the last command.
TEST(LoggerProbe, UnreadableVersionNumberWaitsForTheResend)
{
    IdentHarness h;
    h.ReachVersion("Drexo 6280, PQ logger , Vx1.10\r\n");
    EXPECT_FALSE(h.finished);
    EXPECT_EQ(h.sent.back(), "VC?\r");
    h.Fire();
    EXPECT_EQ(h.sent.back(), "VC?\r");
}
