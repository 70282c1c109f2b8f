// Every reply of every protocol's exchange cut short or made long, one at a time: the exchange
// must end, with the instrument's code or a failure code, within its time-outs. A protocol
// that waits with no timer running, no pause of its own and nothing to read has hung.
#include "ClampImageBuilder.h"
#include "ClampSimulator.h"
#include "LoggerFrames.h"
#include "LoggerImageBuilder.h"
#include "LoggerPieces.h"
#include "XmodemPacket.h"

#include "instruments/Protocolo582.h"
#include "instruments/Protocolo6250.h"
#include "instruments/Protocolo6280.h"
#include "instruments/ProtocoloIdent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;
using instruments::Protocolo;

// A reply cut short or made long on the line (its framing broken), or a whole frame whose
// announced length is shorter or longer than the instrument's.
enum class Change { None, CutShort, MadeLong, ShorterFrame, LongerFrame };

const char* Name(Change change)
{
    switch (change) {
    case Change::CutShort:
        return "cut short";
    case Change::MadeLong:
        return "made long";
    case Change::ShorterFrame:
        return "in a shorter frame";
    case Change::LongerFrame:
        return "in a longer frame";
    default:
        return "whole";
    }
}

// The payload of a shorter or longer frame: half of it, or 14 bytes more.
std::string Resized(std::string payload, Change change)
{
    if (change == Change::ShorterFrame)
        payload.resize(payload.size() / 2);
    else
        payload.append(14, '\xEE');
    return payload;
}

// The owner of a protocol and the instrument at the other end of its line, on a clock of
// their own. The instrument answers what the protocol sends; reply number `changed` is cut to
// half its bytes, or has bytes added that no command asked for.
class Exchange {
public:
    Exchange(int changed, Change change) : changed_(changed), change_(change) { }

    // The instrument's reply to what the protocol sent; empty: no reply.
    std::function<std::string(const std::string& sent)> instrument;
    system_clock::time_point now = system_clock::from_time_t(1700000000) + milliseconds(300);
    std::optional<int> finished;
    int replies = 0;
    std::int64_t waitedMs = 0;
    bool hung = false;
    // A protocol's own pauses (the recorder's echo pacing), when it has them.
    std::function<bool()> pacing;
    std::function<void()> paceElapsed;
    int paceMs = 0;
    // What the user does when the protocol waits for a choice.
    std::function<void()> userChoice;
    // The reply's frame with another length; the reply itself when it holds no frame.
    std::function<std::string(const std::string& reply, Change change)> reframe;

    instruments::CalendarClock Clock()
    {
        return [this] { return now; };
    }

    // Takes the protocol and serves its callbacks.
    template<class P> P& Attach(std::unique_ptr<P> made)
    {
        P& protocol = *made;
        protocol_ = std::move(made);
        protocol.OnSend = [this](const std::string& text) { Answer(text); };
        protocol.OnTimer = [this](bool enable, int ms) {
            timerOn_ = enable;
            timerMs_ = ms;
            timerSet_ = true;
        };
        protocol.OnFinished = [this](int code) {
            if (!finished)
                finished = code;
        };
        return protocol;
    }

    // Runs the owner's events until the protocol ends, hangs or uses up `budgetMs`.
    void Run(std::int64_t budgetMs)
    {
        while (!finished && waitedMs <= budgetMs) {
            if (!inbox_.empty()) {
                const std::string bytes = std::exchange(inbox_, {});
                protocol_->BytesReceived(
                    reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            } else if (pacing && pacing()) {
                Advance(paceMs);
                paceElapsed();
            } else if (userChoice) {
                std::exchange(userChoice, nullptr)();
            } else if (timerOn_) {
                Advance(timerMs_);
                timerSet_ = false;
                timerOn_ = false;
                const bool keepWaiting = protocol_->TimedOut();
                // As the dialog does: a protocol that set its timer keeps that setting.
                if (!timerSet_) {
                    timerOn_ = keepWaiting;
                    timerMs_ = 1000;
                }
            } else {
                hung = true;
                return;
            }
        }
    }

private:
    void Advance(int ms)
    {
        now += milliseconds(ms);
        waitedMs += ms;
    }

    void Answer(const std::string& sent)
    {
        std::string reply = instrument ? instrument(sent) : std::string();
        if (reply.empty())
            return;
        if (replies++ == changed_) {
            if (change_ == Change::CutShort)
                reply.resize(reply.size() / 2);
            else if (change_ == Change::MadeLong)
                reply += "~}\r\n\x15";
            else if (reframe)
                reply = reframe(reply, change_);
        }
        inbox_ += reply;
    }

    int changed_;
    Change change_;
    std::string inbox_;
    bool timerOn_ = false;
    bool timerSet_ = false;
    int timerMs_ = 0;
    // Last: dropped first, before the callbacks' owner goes.
    std::unique_ptr<Protocolo> protocol_;
};

// One protocol's exchange, started on an exchange that serves it.
struct Road {
    const char* name;
    std::int64_t budgetMs; // a generous sum of the time-outs of one exchange's commands
    std::function<void(Exchange&)> start;
    int success;
};

// Runs the road once whole, then once for every reply of that run cut short and made long.
void EveryReplyChanged(const Road& road)
{
    SCOPED_TRACE(road.name);
    int replies = 0;
    {
        Exchange whole(-1, Change::None);
        road.start(whole);
        whole.Run(road.budgetMs);
        ASSERT_FALSE(whole.hung);
        ASSERT_EQ(whole.finished, road.success);
        replies = whole.replies;
        ASSERT_GT(replies, 0);
    }
    for (const Change change :
        { Change::CutShort, Change::MadeLong, Change::ShorterFrame, Change::LongerFrame }) {
        for (int n = 0; n < replies; ++n) {
            Exchange changed(n, change);
            road.start(changed);
            changed.Run(road.budgetMs);
            EXPECT_FALSE(changed.hung) << "reply " << n << " " << Name(change) << " hangs";
            EXPECT_TRUE(changed.finished.has_value())
                << "reply " << n << " " << Name(change) << ": still running after "
                << changed.waitedMs << " ms";
        }
    }
}

std::string WithoutReturn(const std::string& sent)
{
    return !sent.empty() && sent.back() == '\r' ? sent.substr(0, sent.size() - 1) : sent;
}

// ---- the logger ----

loggertest::Bytes LoggerImage()
{
    loggertest::LoggerImageBuilder builder;
    builder.settings.applicationMode = 5;
    for (int n = 0; n < 2; ++n)
        builder.records.push_back(loggertest::Record(5, loggertest::Time(9, 3, 4, 10, 0, n)));
    builder.screens.push_back(builder.Screen(loggertest::Time(9, 3, 4, 11, 0, 0)));
    builder.thumbnails.push_back(loggertest::Bytes(decoders::kLoggerScreenBytes, 0x33));
    builder.curvePieces.assign(2, loggertest::Bytes(8, 0xF0));
    return builder.Build();
}

TEST(RepliesCutShortOrMadeLong, LoggerDownloadEndsInEveryState)
{
    const loggertest::Bytes image = LoggerImage();
    EveryReplyChanged({ "logger download", 60000,
        [&image](Exchange& exchange) {
            exchange.instrument = [&image](const std::string& sent) -> std::string {
                const std::string command = WithoutReturn(sent);
                if (command.empty())
                    return "{ok}\r\n";
                const auto piece = loggertest::PieceFor(image, command);
                return piece ? loggertest::LoggerFrame(*piece) : std::string();
            };
            exchange.reframe = [](const std::string& reply, Change change) {
                if (reply.rfind("{102,dat,", 0) != 0)
                    return reply;
                // Length, spare byte, two leading data bytes, then the payload.
                const std::size_t length = std::uint8_t(reply[9]) | std::uint8_t(reply[10]) << 8 |
                    std::size_t(std::uint8_t(reply[11])) << 16;
                const std::string payload = Resized(reply.substr(15, length - 2), change);
                return loggertest::LoggerFrame(loggertest::Bytes(payload.begin(), payload.end()));
            };
            exchange.Attach(std::make_unique<instruments::Protocolo6280>(exchange.Clock()))
                .Start();
        },
        'F' });
}

// ---- the identification ----

TEST(RepliesCutShortOrMadeLong, IdentificationEndsInEveryState)
{
    const std::map<std::string, std::string> logger {
        { "", "{ok}\r\n" },
        { "{100,dir,}", "{102,dir}\r\n" },
        { "VC?", "Drexo 6280, PQ logger, V01.10\r\n" },
        { "ID?", "{ID, 6280A1234567}\r\n" },
    };
    EveryReplyChanged({ "logger probe", 120000,
        [&logger](Exchange& exchange) {
            exchange.instrument = [&logger](const std::string& sent) {
                const auto found = logger.find(WithoutReturn(sent));
                return found == logger.end() ? std::string() : found->second;
            };
            exchange.Attach(std::make_unique<instruments::ProtocoloIdent>(exchange.Clock()))
                .ProbeLogger();
        },
        'F' });
    EveryReplyChanged({ "recorder probe", 30000,
        [](Exchange& exchange) {
            exchange.instrument = [](const std::string& sent) -> std::string {
                if (sent == "?")
                    return "?";
                if (sent == "I")
                    return { static_cast<char>('0' | 0x80), '1', static_cast<char>('0' | 0x40) };
                return {};
            };
            exchange.Attach(std::make_unique<instruments::ProtocoloIdent>(exchange.Clock()))
                .ProbeRecorder();
        },
        '1' });
}

// ---- the clamp meter ----

TEST(RepliesCutShortOrMadeLong, ClampMeterDownloadEndsInEveryState)
{
    clamp::Image image;
    image.areaCounts[0] = 3;
    for (int n = 0; n < 3; ++n) {
        clamp::Entry record(clamp::kTrendEntry);
        record.i16(16, n);
        image.records.push_back(record);
    }
    image.screens.push_back(clamp::Entry(clamp::kScreenEntry));
    EveryReplyChanged({ "clamp-meter download", 120000,
        [&image](Exchange& exchange) {
            exchange.instrument = [&image](const std::string& sent) {
                std::string reply;
                for (const std::string& frame : clamp::Replies(image, WithoutReturn(sent)))
                    reply += frame;
                return reply;
            };
            exchange.reframe = [](const std::string& reply, Change change) {
                if (reply.rfind("{250,dat,", 0) != 0)
                    return reply;
                // The first frame of the reply: length, spare byte, payload, check, "}\n".
                const std::size_t length = std::uint8_t(reply[9]) | std::uint8_t(reply[10]) << 8 |
                    std::size_t(std::uint8_t(reply[11])) << 16;
                const std::string payload = Resized(reply.substr(13, length), change);
                clamp::Entry entry(payload.size() + 6);
                entry.u8(3, std::uint8_t(reply[12]));
                for (std::size_t i = 0; i < payload.size(); ++i)
                    entry.u8(4 + i, std::uint8_t(payload[i]));
                return clamp::Frame(entry) + reply.substr(std::min(reply.size(), 13 + length + 4));
            };
            auto& protocol =
                exchange.Attach(std::make_unique<instruments::Protocolo582>(exchange.Clock()));
            protocol.OnAreas = [&exchange, &protocol](bool, bool, bool) {
                exchange.userChoice = [&protocol] { protocol.SelectArea(1); };
            };
            protocol.Start();
        },
        '3' });
}

// ---- the recorder ----

// The recorder echoes each character of a command but the last, and answers the last one.
std::map<std::string, std::string> RecorderReplies(std::uint32_t size)
{
    const std::string sizeBytes { static_cast<char>(size), static_cast<char>(size >> 8),
        static_cast<char>(size >> 16), static_cast<char>(size >> 24) };
    return {
        { "?I", { static_cast<char>('0' | 0x80), '1', static_cast<char>('0' | 0x40) } },
        { "?J", "005" }, { "?WQ", "005" }, { "?i1", "200" }, { "?j1", "250" }, { "?r1", "132" },
        { "?CQ", "003" }, { "?R", "01290349056901090119012" },
        { "?X0", std::string("0 DREXO 6250 V1.25 2013") + std::string(4, '\0') },
        { "?FH", "015" }, { "?X1", "1234567" }, { "?V", sizeBytes }, { "?E", "" }, { "?B", "" },
    };
}

TEST(RepliesCutShortOrMadeLong, RecorderDownloadEndsInEveryState)
{
    // 1025 bytes: two XMODEM-1K packets, then the end of transmission.
    std::string file(1025, '\0');
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<char>(i * 31);
    const auto packet = [&file](int number) {
        std::vector<std::uint8_t> data(file.begin() + (number - 1) * 1024,
            file.begin() + std::min<std::size_t>(file.size(), number * 1024));
        data.resize(1024, 0x1A);
        const auto bytes = xmodem_test::Packet(number, data);
        return std::string(bytes.begin(), bytes.end());
    };
    for (const std::uint32_t size : { 0u, 1025u }) {
        const auto replies = RecorderReplies(size);
        EveryReplyChanged({ size ? "recorder download" : "recorder with an empty memory", 120000,
            [&](Exchange& exchange) {
                auto command = std::make_shared<std::string>();
                auto packets = std::make_shared<int>(0);
                exchange.instrument = [&, command, packets](const std::string& sent) {
                    if (sent == "?")
                        *command = "?";
                    else if (!command->empty())
                        *command += sent;
                    else if (sent == "C" || sent == "\x06") {
                        // The transfer: a packet per request or acknowledgement, then EOT.
                        if (sent == "C")
                            *packets = 0;
                        ++*packets;
                        return *packets <= 2 ? packet(*packets)
                                             : std::string(1, instruments::XmodemReceiver::EOT);
                    } else if (sent == "\x15") {
                        return *packets >= 1 && *packets <= 2 ? packet(*packets) : std::string();
                    } else {
                        return std::string();
                    }
                    if (const auto reply = replies.find(*command); reply != replies.end()) {
                        command->clear();
                        return reply->second;
                    }
                    return sent;
                };
                auto& protocol = exchange.Attach(
                    std::make_unique<instruments::Protocolo6250>(exchange.Clock()));
                exchange.pacing = [&protocol] { return protocol.Pacing(); };
                exchange.paceElapsed = [&protocol] { protocol.PaceElapsed(); };
                protocol.OnPace = [&exchange](int ms) { exchange.paceMs = ms; };
                protocol.Start();
            },
            '1' });
    }
}

} // namespace
