#include "instruments/Protocolo6250.h"
#include "RecorderMemoryFixture.h"
#include "XmodemPacket.h"
#include "decoders/RecorderDecoder.h"
#include "decoders/RecorderMemoryDecoder.h"
#include "model/DateTime.h"
#include "model/LogDocument.h"
#include "tests/support/ProgramGerman.h"
#include "tests/support/RecordFieldText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using instruments::IdentityText;
using instruments::Protocolo6250;
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono;

const std::string Ack(1, '\x06');
const std::string Nak(1, '\x15');

Bytes Text(const std::string& text, std::size_t size = 0)
{
    Bytes bytes(text.begin(), text.end());
    bytes.resize(std::max(size, bytes.size()), 0);
    return bytes;
}

Bytes Size(std::uint32_t size)
{
    return { static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
        static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24) };
}

// The recorder's replies to a download: data bytes after the echoes of each command.
std::map<std::string, Bytes> DownloadReplies(const std::string& firmware, std::uint32_t size)
{
    return {
        { "?I", { '0' | 0x80, '1', '0' | 0x40 } }, // 10 minutes, the recorder variant
        { "?J", Text("005") },
        { "?WQ", Text("005") },
        { "?i1", Text("200") },
        { "?j1", Text("250") },
        { "?r1", Text("132") },
        { "?CQ", Text("003") },
        // The separators are digits here: the fields are read by position only.
        { "?R", Text("01290349056901090119012") },
        { "?X0", Text("0 DREXO 6250 V" + firmware + " 2013", 27) },
        { "?FH", Text("015") },
        { "?X1", Text("1234567") },
        { "?V", Size(size) },
        { "?E", {} },
        { "?B", {} },
    };
}

// The owner of the protocol and the recorder at the other end of its line: every character
// of a command but the last is echoed; the last one is answered with the command's reply.
class Line {
public:
    explicit Line(std::map<std::string, Bytes> answers)
        : protocol([this] { return now; }), replies_(std::move(answers))
    {
        protocol.OnSend = [this](const std::string& text) { Sent(text); };
        protocol.OnPace = [this](int ms) { paces.push_back(ms); };
        protocol.OnFinished = [this](int code) { finished.push_back(code); };
        protocol.OnReply = [this](int value) { replies.push_back(value); };
        protocol.OnReplyFlag = [this](int value, bool flag) {
            replies.push_back(value);
            flags.push_back(flag);
        };
        protocol.OnLog = [this](const std::string& line) { log.push_back(line); };
        protocol.OnTimer = [this](bool enable, int ms) { timer = enable ? ms : 0; };
        protocol.OnIdentity = [this](IdentityText which, const std::string& text) {
            identity[which] = text;
        };
    }

    // Runs the owner's waits and delivers the recorder's answers until nothing is pending.
    void Run()
    {
        for (int guard = 0; guard < 100000; ++guard) {
            if (!inbox_.empty()) {
                const Bytes bytes = std::exchange(inbox_, {});
                protocol.BytesReceived(bytes.data(), bytes.size());
            } else if (protocol.Pacing()) {
                now += milliseconds(paces.back());
                protocol.PaceElapsed();
            } else {
                return;
            }
        }
        FAIL() << "the exchange does not end";
    }

    void Deliver(const Bytes& bytes) { protocol.BytesReceived(bytes.data(), bytes.size()); }

    system_clock::time_point now = system_clock::from_time_t(1700000000) + milliseconds(300);
    Protocolo6250 protocol;
    std::string sent;
    std::vector<std::string> commands;
    std::vector<int> paces, finished, replies;
    std::vector<bool> flags;
    std::vector<std::string> log;
    std::map<IdentityText, std::string> identity;
    system_clock::time_point clockAnswered;
    int timer = 0;

private:
    void Sent(const std::string& text)
    {
        sent += text;
        if (text == "?")
            command_ = "?";
        else if (!command_.empty())
            command_ += text;
        else
            return; // the block transfer's bytes: the test answers those itself
        if (const auto reply = replies_.find(command_); reply != replies_.end()) {
            commands.push_back(command_);
            if (command_ == "?R")
                clockAnswered = now;
            command_.clear();
            inbox_.insert(inbox_.end(), reply->second.begin(), reply->second.end());
        } else {
            inbox_.push_back(static_cast<std::uint8_t>(text[0]));
        }
    }

    std::map<std::string, Bytes> replies_;
    std::string command_;
    Bytes inbox_;
};

double LocalNow(system_clock::time_point now)
{
    const std::time_t seconds = system_clock::to_time_t(floor<std::chrono::seconds>(now));
    std::tm local {};
    localtime_r(&seconds, &local);
    return *EncodeDateTime({ local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
        local.tm_min, local.tm_sec,
        static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000) });
}

// ---- the download chain ----

TEST(Protocolo6250, DownloadReadsSettingsClockAndIdentityThenRestartsOnEmptyMemory)
{
    Line line(DownloadReplies("1.25", 0));
    line.protocol.Start();
    line.Run();
    const std::vector<std::string> chain { "?I", "?J", "?WQ", "?i1", "?j1", "?r1", "?CQ", "?R",
        "?X0", "?FH", "?X1", "?V", "?E" };
    EXPECT_EQ(line.commands, chain);
    EXPECT_EQ(line.finished, std::vector<int> { '1' });
    EXPECT_TRUE(line.protocol.MemoryImage.empty());
    EXPECT_EQ(line.paces.back(), 500); // "E" restarts the recording before the end

    const Configuration& config = line.protocol.Config;
    EXPECT_EQ(config.instrumentType, Instrument::Recorder6250);
    EXPECT_EQ(config.Me, 2162160);
    EXPECT_EQ(config.sampleSetting, 32000);
    EXPECT_DOUBLE_EQ(config.interval * 86400.0, 605.0);
    EXPECT_DOUBLE_EQ(config.secondInterval * 1440.0, 15.0);
    EXPECT_EQ(config.dipThreshold[0], 200);
    EXPECT_EQ(config.swellThreshold[0], 250);
    EXPECT_EQ(config.transientThreshold[0], 132);
    EXPECT_EQ(config.interruptionRecording, (std::array<std::uint8_t, 8> { 1, 0, 1 }));
    EXPECT_EQ(config.secondChannelFlags, (std::array<std::uint8_t, 8> { 1, 1 }));
    EXPECT_EQ(line.protocol.FirmwareVersion, 125);
    EXPECT_EQ(line.identity[IdentityText::Model], "DREXO KS6250");
    EXPECT_EQ(line.identity[IdentityText::Firmware], "1.25");
    EXPECT_EQ(line.identity[IdentityText::SerialNumber], "1234567");

    // The clock reply 12:34:56 on 10 November 2012, taken at the moment of the reply.
    const double recorder = *EncodeDateTime({ 2012, 11, 10, 12, 34, 56, 0 });
    EXPECT_NEAR(LocalNow(line.clockAnswered) - line.protocol.StartTime, recorder, 1.0 / 86400000.0);
}

TEST(Protocolo6250, FirmwareChoosesTheCommandAfterTheIdentification)
{
    struct Case {
        const char* firmware;
        std::vector<std::string> after;
        std::int32_t version;
    };
    const Case cases[] = {
        { "1.10", { "?V", "?E" }, 110 },
        { "1.22", { "?V", "?E" }, 122 },
        { "1.23", { "?X1", "?V", "?E" }, 123 },
        { "1.25", { "?FH", "?X1", "?V", "?E" }, 125 },
        { "1.26", { "?FH", "?X1", "?V", "?E" }, 126 },
        { "x.yz", { "?V", "?E" }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        Line line(DownloadReplies(c.firmware, 0));
        line.protocol.Start();
        line.Run();
        const auto identification = std::find(line.commands.begin(), line.commands.end(), "?X0");
        ASSERT_NE(identification, line.commands.end());
        EXPECT_EQ(std::vector<std::string>(identification + 1, line.commands.end()), c.after);
        EXPECT_EQ(line.protocol.FirmwareVersion, c.version);
    }
}

TEST(Protocolo6250, VariantsOfTheFirstReplyEndWithTheirTypeAfterTheSeconds)
{
    struct Case {
        std::uint8_t byte1, byte3;
        char type;
        std::int32_t memory;
    };
    const Case cases[] = {
        { 0x80, 0x40, '1', 2162160 }, { 0x80, 0xC0, '1', 2162160 }, { 0x40, 0x40, 't', 4324848 },
        { 0x40, 0xC0, 's', 4324848 }, { 0x40, 0x80, 'T', 249900 }, { 0x40, 0x00, 'T', 1032234 },
        { 0x80, 0x00, 'N', 0 }, // no variant: the type stays unknown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto replies = DownloadReplies("1.25", 0);
        replies["?I"] = { static_cast<std::uint8_t>('0' | c.byte1), '2',
            static_cast<std::uint8_t>('0' | c.byte3) };
        Line line(replies);
        line.protocol.Start();
        line.Run();
        EXPECT_EQ(line.protocol.BlockMinutes, 20);
        EXPECT_EQ(line.protocol.Config.Me, c.memory);
        if (c.type == '1') {
            EXPECT_EQ(line.commands.size(), 13u);
            continue;
        }
        EXPECT_EQ(line.commands, (std::vector<std::string> { "?I", "?J" }));
        EXPECT_EQ(line.finished, std::vector<int> { c.type });
    }
}

TEST(Protocolo6250, ShortIdentificationIsAskedAgainABoundedNumberOfTimes)
{
    auto replies = DownloadReplies("1.25", 0);
    replies["?X0"] = Text("0 DREXO", 27);
    Line line(replies);
    line.protocol.Start();
    line.Run();
    EXPECT_EQ(std::count(line.commands.begin(), line.commands.end(), "?X0"),
        Protocolo6250::MaxIdentificationRequests);
    EXPECT_EQ(line.finished, std::vector<int> { 0 });
}

// ---- the block transfer ----

TEST(Protocolo6250, TransferStartsOnTheNextSecondAndCutsTheImage)
{
    Line line(DownloadReplies("1.22", 1025));
    std::vector<int> progress;
    line.protocol.OnProgress = [&](const std::int32_t* percent) { progress.push_back(*percent); };
    line.protocol.Start();
    line.Run();
    EXPECT_EQ(line.commands.back(), "?V");
    ASSERT_EQ(line.sent.back(), 'C');
    // "C" went out only once the calendar second had changed.
    EXPECT_EQ(duration_cast<milliseconds>(line.now.time_since_epoch()).count() % 1000, 0);
    EXPECT_EQ(line.protocol.PiecesExpected, 2u);

    Bytes file(1025);
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<std::uint8_t>(i * 31);
    Bytes second(file.begin() + 1024, file.end());
    second.resize(1024, 0x1A);
    line.sent.clear();
    line.Deliver(xmodem_test::Packet(1, Bytes(file.begin(), file.begin() + 1024)));
    line.Deliver(xmodem_test::Packet(2, second));
    EXPECT_EQ(line.sent, Ack + Ack);
    EXPECT_TRUE(line.finished.empty());
    line.Deliver({ instruments::XmodemReceiver::EOT });
    EXPECT_EQ(line.sent, Ack + Ack + Ack);
    EXPECT_EQ(line.finished, std::vector<int> { '1' });
    EXPECT_EQ(line.protocol.MemoryImage, file);
    EXPECT_EQ(progress, (std::vector<int> { 50, 100, 100 }));
    EXPECT_EQ(line.timer, 0);
}

TEST(Protocolo6250, TransferTimeOutsAskAgainThenFail)
{
    Line line(DownloadReplies("1.22", 4096));
    line.protocol.Start();
    line.Run();
    ASSERT_EQ(line.sent.back(), 'C');
    // No first packet: "C" again, a bounded number of times.
    line.sent.clear();
    int keptWaiting = 0;
    while (line.protocol.TimedOut())
        ++keptWaiting;
    EXPECT_EQ(line.sent, std::string(instruments::XmodemReceiver::MaxStartRequests - 1, 'C'));
    EXPECT_EQ(keptWaiting, instruments::XmodemReceiver::MaxStartRequests - 1);
    EXPECT_EQ(line.finished, std::vector<int> { 0 });
    EXPECT_TRUE(line.protocol.MemoryImage.empty());
}

TEST(Protocolo6250, SizeAboveTheMemoryIsRefused)
{
    Line line(DownloadReplies("1.22", 2162161));
    line.protocol.Start();
    line.Run();
    EXPECT_EQ(line.finished, std::vector<int> { 0 });
    EXPECT_NE(line.sent.back(), 'C');
    EXPECT_FALSE(line.protocol.Transferring());
}

TEST(Protocolo6250, ResendAnswersATransferCommandWithNak)
{
    Line line(DownloadReplies("1.22", 0));
    for (const std::string& last : { Ack, Nak }) {
        line.protocol.LastCommand = last;
        line.sent.clear();
        line.protocol.Resend();
        EXPECT_EQ(line.sent, Nak);
    }
    EXPECT_EQ(line.log.back(), "Sending NAK. ");
}

// ---- closing commands and single requests ----

TEST(Protocolo6250, EraseReportsZeroAndRestartReportsTheRecorder)
{
    Line line(DownloadReplies("1.25", 0));
    line.protocol.EraseMemory();
    line.Run();
    EXPECT_EQ(line.finished, std::vector<int> { 0 });
    line.protocol.RestartRecording();
    line.Run();
    EXPECT_EQ(line.sent, "?B?E");
    EXPECT_EQ(line.finished, (std::vector<int> { 0, '1' }));
    EXPECT_EQ(line.paces.back(), 500);
}

TEST(Protocolo6250, SingleRequestsReplyWithTheirValue)
{
    struct Case {
        const char* command;
        void (Protocolo6250::*request)();
        Bytes reply;
        int value;
    };
    const Case cases[] = {
        { "?I", &Protocolo6250::ReadBlockMinutes, { '0' | 0x80, '1', '5' | 0x40 }, 15 },
        { "?J", &Protocolo6250::ReadBlockSeconds, { '0', '3', '0' }, 30 },
        { "?FH", &Protocolo6250::ReadFlickerInterval, Text("010"), 10 },
        { "?X1", &Protocolo6250::ReadSerialNumber, Text("0004711"), 4711 },
        { "?XM", &Protocolo6250::ReadMemorySize, Text("2097152"), 2097152 },
        { "?i1", &Protocolo6250::ReadDipThreshold, Text("200"), 200 },
        { "?j1", &Protocolo6250::ReadSwellThreshold, Text("204"), 204 },
        { "?r1", &Protocolo6250::ReadTransientThreshold, Text("300"), 300 },
        { "?X0", &Protocolo6250::RequestIdentification, Text("0 DREXO 6250 V1.25 2013", 27), 125 },
        { "?T", &Protocolo6250::StepMinutesUp, {}, 0 },
        { "?u", &Protocolo6250::StepSecondsDown, {}, 0 },
        { "?Fi", &Protocolo6250::StepFlickerUp, {}, 0 },
        { "?k1", &Protocolo6250::StepTransientDown, {}, 0 },
        { "?x0", &Protocolo6250::ToggleCircularMemory, {}, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Line line({ { c.command, c.reply } });
        (line.protocol.*c.request)();
        line.Run();
        EXPECT_EQ(line.sent, c.command);
        EXPECT_EQ(line.replies, std::vector<int> { c.value });
        EXPECT_EQ(line.timer, 0);
        EXPECT_FALSE(line.protocol.Downloading);
    }
}

TEST(Protocolo6250, MemoryUsedCarriesTheLinearFlagInItsFirstByte)
{
    struct Case {
        Bytes reply;
        int used;
        bool linear;
    };
    const Case cases[] = {
        { Text("0012345"), 12345, false },
        { { '0' | 0x40, '0', '1', '2', '3', '4', '5' }, 12345, true },
        { { '0' | 0xC0, '0', '0', '0', '0', '0', '7' }, 7, true },
    };
    for (const Case& c : cases) {
        Line line({ { "?v", c.reply } });
        line.protocol.ReadMemoryUsed();
        line.Run();
        EXPECT_EQ(line.replies, std::vector<int> { c.used });
        EXPECT_EQ(line.flags, std::vector<bool> { c.linear });
    }
}

// ---- blocks lost ----

// The replies of a recorder of the mixed memory's settings holding `size` bytes.
std::map<std::string, Bytes> MixedMemoryReplies(std::size_t size)
{
    auto replies = DownloadReplies(recorder_image::MixedMemory::Firmware,
        static_cast<std::uint32_t>(size));
    replies["?J"] = Text("000"); // a ten-minute interval
    return replies;
}

// Sends `memory` block by block as the recorder does; the blocks in `spoiled` (from 0) arrive
// damaged every time, until the protocol gives them up; then the end of the transfer.
void SendMemory(Line& line, const Bytes& memory, const std::set<std::size_t>& spoiled)
{
    using instruments::XmodemReceiver;
    const std::size_t blocks = (memory.size() + 1023) / 1024;
    for (std::size_t b = 0; b < blocks; ++b) {
        Bytes data(memory.begin() + static_cast<std::ptrdiff_t>(b * 1024),
            memory.begin() + static_cast<std::ptrdiff_t>(std::min(memory.size(), b * 1024 + 1024)));
        data.resize(1024, 0x1A);
        Bytes packet = xmodem_test::Packet(static_cast<int>(b + 1), data);
        if (!spoiled.count(b)) {
            line.Deliver(packet);
            continue;
        }
        packet[3 + 512] ^= 0x5A;
        for (int i = 0; i < XmodemReceiver::MaxBadPackets; ++i)
            line.Deliver(packet);
    }
    line.Deliver({ XmodemReceiver::EOT });
}

struct DecodedDownload {
    qz::vector records;
    std::vector<RecorderGapLoss> losses;

    explicit DecodedDownload(const Protocolo6250& protocol)
    {
        Configuration config = protocol.Config;
        const auto gaps = protocol.Gaps();
        DecodeRecorderMemory(
            config, records, protocol.MemoryImage, protocol.StartTime, nullptr, gaps, &losses);
    }
};

// Every block of a memory lost in turn: each record whose bytes, dating stamp or end the block
// held is left out, and lies in the time the notice names; every other record is as the whole
// download gives it, its time, values and THD orders unmoved, but long-term flicker after the
// block, counted afresh or, after the last block, unknown, as the notice says; nothing is added
// but the period without measurements that marks the gap.
TEST(Protocolo6250, EachLostBlockTakesOutOnlyTheRecordsItHeldOrCut)
{
    const recorder_image::MixedMemory memory = recorder_image::MakeMixedMemory();
    Line wholeLine(MixedMemoryReplies(memory.bytes.size()));
    wholeLine.protocol.Start();
    wholeLine.Run();
    SendMemory(wholeLine, memory.bytes, {});
    ASSERT_EQ(wholeLine.finished, std::vector<int> { '1' });
    ASSERT_EQ(wholeLine.protocol.MemoryImage, memory.bytes);
    const DecodedDownload whole(wholeLine.protocol);

    const auto spanOf = recorder_image::SpansOfLog(memory, whole.records);
    ASSERT_EQ(spanOf.size(), whole.records.Count());

    const std::size_t blocks = (memory.bytes.size() + 1023) / 1024;
    ASSERT_EQ(blocks, 36u);
    for (std::size_t b = 0; b < blocks; ++b) {
        SCOPED_TRACE("block " + std::to_string(b + 1));
        const std::size_t lostBegin = b * 1024;
        const std::size_t lostEnd = std::min(memory.bytes.size(), lostBegin + 1024);
        Line line(MixedMemoryReplies(memory.bytes.size()));
        line.protocol.Start();
        line.Run();
        SendMemory(line, memory.bytes, { b });
        ASSERT_EQ(line.finished, std::vector<int> { '1' });
        const auto gaps = line.protocol.Gaps();
        ASSERT_EQ(gaps.size(), 1u);
        EXPECT_EQ(gaps[0].begin, lostBegin);
        EXPECT_EQ(gaps[0].end, lostEnd);
        EXPECT_EQ(gaps[0].name, "memory block " + std::to_string(b + 1));

        const DecodedDownload log(line.protocol);
        ASSERT_EQ(log.losses.size(), 1u);
        const RecorderGapLoss& loss = log.losses[0];
        const double from = loss.from.value_or(-std::numeric_limits<double>::infinity());
        const double to = loss.to.value_or(std::numeric_limits<double>::infinity());
        // Every block but the last holds whole sets of short-term values: long-term flicker is
        // counted afresh after it, as the lost-block flicker test holds it to its twelve.
        const bool lastBlock = lostEnd == memory.bytes.size();
        EXPECT_EQ(loss.longTermFlickerCountedAfresh, !lastBlock);
        EXPECT_EQ(recorder_image::RecordsButGapMarks(log.records,
                      recorder_image::LastLongTermBefore(whole.records, spanOf, lostBegin)),
            recorder_image::UntouchedRecords(whole.records, spanOf, lostBegin, lostEnd, true));
        // What is left out lies in the time the notice names, but long-term flicker from the
        // block on, which the notice says is counted afresh or cannot be known; a gap's mark
        // too.
        for (std::uint32_t i = 0; i < whole.records.Count(); ++i) {
            const Base& record = *whole.records.Get(i);
            const bool regrouped = record.kindTag == Plt::KindTag && spanOf[i]->end > lostBegin;
            if (spanOf[i]->Meets(lostBegin, lostEnd) && !regrouped) {
                EXPECT_TRUE(record.time >= from && record.time <= to)
                    << test_support::RecordText(record);
            }
        }
        // The last block, which no set after it measures, leaves the long-term values it cost
        // unknown; none names a time.
        EXPECT_EQ(loss.longTermFlickerUnknown, lastBlock);
        EXPECT_TRUE(loss.longTermFlicker.empty());
        for (std::uint32_t i = 0; i < log.records.Count(); ++i)
            if (log.records.Get(i)->kindTag == SinMedidas::KindTag) {
                EXPECT_GE(log.records.Get(i)->time, from);
                EXPECT_LE(log.records.Get(i)->time, to);
            }
    }
}

// A memory whose first harmonics set lost its start (no time to give it), downloaded whole and
// with a block lost before, after and at the end: the set is named by its place in the memory
// and the time before it, the same whatever other block the download lost; the block that
// holds it takes it with its own notice.
TEST(Protocolo6250, ARecordWithoutATimeIsNamedByItsPlaceWhateverBlockIsLost)
{
    recorder_image::MixedMemory memory = recorder_image::MakeMixedMemory();
    // The eighth record starts the first set; as another order it starts nothing.
    const recorder_image::Record cut = recorder_image::Harmonics(0, 1, { 10, 5, 3, 2 });
    std::copy(cut.begin(), cut.end(), memory.bytes.begin() + 7 * 6);
    const auto notice = [&memory](std::optional<std::size_t> lost, bool german) {
        std::optional<ProgramGerman> inGerman;
        if (german)
            inGerman.emplace();
        Line line(MixedMemoryReplies(memory.bytes.size()));
        line.protocol.Start();
        line.Run();
        SendMemory(line, memory.bytes, lost ? std::set { *lost } : std::set<std::size_t> {});
        EXPECT_EQ(line.finished, std::vector<int> { '1' });
        LogDocument log;
        log.Config = line.protocol.Config;
        decoders::DownloadImage handed { std::as_bytes(std::span(line.protocol.MemoryImage)),
            line.protocol.StartTime };
        handed.gaps = line.protocol.Gaps();
        if (german) {
            handed.formats.dateTime.dateSeparator = '.';
            handed.formats.dateTime.shortDate = "dd.mm.yyyy";
        }
        const decoders::DecodeResult result = decoders::RecorderDecoder().Decode(handed, log);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.undated, 0u); // named in the notice instead
        const std::size_t at = result.notice.find(german ? "Datensätze ohne" : "Records without");
        return at == std::string::npos ? std::string() : result.notice.substr(at);
    };
    // The time before it is the download's own (the clock difference added): its form only.
    const auto told = [](const std::string& text, const std::string& start, char separator,
                          const std::string& end) {
        const bool dated = text.size() > start.size() + 10 && text[start.size() + 2] == separator &&
            text[start.size() + 5] == separator;
        return text.starts_with(start) && dated && text.ends_with(end);
    };
    const std::string records = std::to_string(memory.bytes.size() / 6);
    const std::string whole = notice(std::nullopt, false);
    EXPECT_TRUE(told(whole, "Records without a valid time were left out of the log: no. 8 (after ",
        '/', ") of " + records))
        << whole;
    for (const std::size_t block : { 1u, 2u, 20u, 35u }) {
        SCOPED_TRACE("block " + std::to_string(block + 1));
        EXPECT_EQ(notice(block, false), whole);
    }
    EXPECT_EQ(notice(std::size_t { 0 }, false), "");
    const std::string german = notice(std::nullopt, true);
    EXPECT_TRUE(told(german,
        "Datensätze ohne gültige Zeit wurden nicht in die Aufzeichnung übernommen: Nr. 8 (nach ",
        '.', ") von " + records))
        << german;
}

} // namespace
