/*
 * Runs each probe as a chain of reply handlers: ReplyHandler points to the step that reads the
 * next reply, and a step that accepts one installs the next and sends its command. BytesReceived
 * gathers bytes and calls the handler once ReplyComplete agrees. A step can also leave itself in
 * place, so that TimedOut repeats LastCommand, up to a limit. The recorder chain decides by the
 * top bits of a four-byte answer, the logger chain by texts: counted {ok} replies, then directory,
 * version and ID. Both start with a wait that shares the response timer.
 */
#include "instruments/ProtocoloIdent.h"

#include "instruments/InstrumentTable.h"
#include "instruments/ReplyCodes.h"
#include "texts/TextTable.h"

#include <algorithm>
#include <charconv>

namespace instruments {

namespace codes = reply;

namespace {

constexpr int RetryIntervalMs = 1000;
constexpr int MaxTimeouts = 5;
constexpr int MaxRestarts = 5;
constexpr int OkRepliesBeforeDirectory = 11;
constexpr std::uint32_t RecorderReplyLength = 4;

// Positions count from 1 as the replies' fields are described; 0 means not found.
std::size_t Pos(const std::string& text, const char* what)
{
    const std::size_t found = text.find(what);
    return found == std::string::npos ? 0 : found + 1;
}

// Characters from position `from` (counting from 1), cut short at the end of the text.
std::string Copy(const std::string& text, std::size_t from, std::size_t count = std::string::npos)
{
    // A start of 0 reads from the first character. A start past the end gives an empty text, where
    // substr throws once its offset exceeds the size.
    from = std::max<std::size_t>(from, 1);
    if (from > text.size())
        return {};
    return text.substr(from - 1, count);
}

bool ParseInt(const std::string& digits, int& value)
{
    const char* end = digits.data() + digits.size();
    auto [stop, error] = std::from_chars(digits.data(), end, value);
    // The whole text must be a number. "1x" is refused, though from_chars has by then written 1 to
    // value, so a caller must not use value after a false.
    return error == std::errc {} && stop == end && !digits.empty();
}

} // namespace

ProtocoloIdent::ProtocoloIdent(CalendarClock clock)
    : Protocolo(InstrumentCode(Instrument::Unknown), std::move(clock)),
      Instruments(InstrumentTable())
{
    ResetReceive();
    MemoryImage.clear();
}

void ProtocoloIdent::SendCommand(const std::string& text)
{
    LastCommand = text;
    Send(LastCommand);
    // Every command is bounded, so that five silent time-outs always end the probe.
    Timer(true, RetryIntervalMs);
}

void ProtocoloIdent::KeepWaiting()
{
    Timer(true, RetryIntervalMs);
}

void ProtocoloIdent::SetIdentity(IdentityText which, const std::string& text)
{
    if (OnIdentity)
        OnIdentity(which, text);
}

void ProtocoloIdent::FinishAs(int type)
{
    Config.instrumentType = InstrumentFromCode(static_cast<char>(type));
    Finished(type);
}

// ---- Waits before the first command ----

void ProtocoloIdent::WaitThenSend(int seconds, int replyTimeoutMs)
{
    // The wait ends on a calendar second: with CalendarSecond at 10, a wait of 1 ends when the
    // clock reaches 11, however far into second 10 it began. LastCommand must be set by then,
    // since TimedOut sends it.
    StartSecond = CalendarSecond();
    waitUntil_ = std::chrono::system_clock::time_point(std::chrono::seconds(StartSecond + seconds));
    waitReplyTimeoutMs_ = replyTimeoutMs;
    waiting_ = true;
    ArmWaitTimer();
}

void ProtocoloIdent::ArmWaitTimer()
{
    using namespace std::chrono;
    const auto left = ceil<milliseconds>(waitUntil_ - Now()).count();
    // Rounding up keeps the timer from firing just short of the end: 0.3 ms left arms 1 ms. The
    // 2000 ms cap makes TimedOut look at the clock again, should it be set meanwhile.
    Timer(true, static_cast<int>(std::clamp<long long>(left, 1, 2000)));
}

// ---- Probes ----

// GCC 12 reports overlapping copies in std::string's copy of a short text it inlines into
// both probes; the copy never overlaps.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
void ProtocoloIdent::ProbeRecorder()
{
    ReplyHandler = &ProtocoloIdent::CheckProbeEcho;
    Timer(false, 2000);
    ExpectedLength = 1;
    ResetReceive();
    RetryCount = 0;
    LastCommand = "?";
    // Goes out at once and outside LastCommand, so a time-out does not repeat it; the "?" follows
    // after the wait.
    Send(" . . ");
    WaitThenSend(2, RetryIntervalMs);
}

void ProtocoloIdent::ProbeLogger()
{
    ReplyHandler = &ProtocoloIdent::CountOkReplies;
    Timer(false, RetryIntervalMs);
    RetryCount = 0;
    ExpectedLength = 0;
    ResetReceive();
    // RestartCount is left alone: CheckDirectoryReply calls this method to start over, and
    // clearing it here would let the restarts go on without end.
    OkCount = 0;
    LastCommand = "\r";
    WaitThenSend(1, 1500);
}
#pragma GCC diagnostic pop

// ---- Events ----

bool ProtocoloIdent::ReplyComplete() const
{
    // A set length counts bytes; 0 means a text reply, judged by its last two characters. "{ok}\r"
    // is thus complete before its "\n" arrives, and that "\n" may then head the next reply.
    if (ExpectedLength != 0)
        return ReceivedCount >= ExpectedLength;
    if (ReceivedCount < 2)
        return false;
    const char last = static_cast<char>(ReceiveBuffer[ReceivedCount - 1]);
    const char before = static_cast<char>(ReceiveBuffer[ReceivedCount - 2]);
    return (before == '}' && (last == '\n' || last == '\r')) || (before == '\r' && last == '\n');
}

void ProtocoloIdent::BytesReceived(const std::uint8_t* bytes, std::size_t count)
{
    if (waiting_)
        return;
    if (!AppendReceived(bytes, count)) {
        Log(N_("Reply too long, dropped"));
        return;
    }
    if (ReplyComplete() && ReplyHandler)
        (this->*ReplyHandler)();
}

bool ProtocoloIdent::TimedOut()
{
    if (waiting_) {
        if (Now() < waitUntil_) {
            ArmWaitTimer();
            return true;
        }
        waiting_ = false;
        // Whatever came during the wait answered nothing that was asked.
        ResetReceive();
        Send(LastCommand);
        Timer(true, waitReplyTimeoutMs_);
        return true;
    }
    ++RetryCount;
    Log(N_("No response on attempt %1"), { std::to_string(RetryCount) });
    // Time-outs 1 to 4 repeat the command with an empty buffer, so a partial reply does not run
    // into the next; the fifth ends the probe.
    if (RetryCount < MaxTimeouts) {
        ResetReceive();
        Send(LastCommand);
        return true;
    }
    ExpectedLength = 0;
    FinishAs(codes::NothingFound);
    return false;
}

// ---- Recorder probe ----

void ProtocoloIdent::CheckProbeEcho()
{
    // A wrong byte leaves the timer running and "?" in LastCommand, so the time-out clears the
    // buffer and asks again.
    if (ReceiveBuffer[0] != codes::RecorderEcho) {
        Log(N_("MandaI con BufferSerie[0]!='?'"));
        return;
    }
    // The echo stays as byte 0; the three bytes of the answer to "I" follow it.
    ExpectedLength = RecorderReplyLength;
    LastCommand.assign(1, 'I');
    ReplyHandler = &ProtocoloIdent::ClassifyRecorder;
    Send(LastCommand);
}

namespace {

struct RecorderKind {
    const char* log; // nullptr: nothing logged
    int type;
    std::uint32_t memorySize;
};

RecorderKind ClassifyRecorderBytes(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    // The top two bits choose, so each shift gives 0 to 3. For example, b1 = 0x45 gives 1 and b3 =
    // 0xC2 gives 3, the TORVAN ST; b2 counts only when b1 gives 0.
    switch (b1 >> 6) {
    case 0:
        if ((b2 >> 6) != 0)
            return { N_("QZP-1 Detected"), codes::RecorderQzp, 2162688 };
        return { N_("Ombra R Detected"), codes::RecorderOmbra, 130304 };
    case 1:
        switch (b3 >> 6) {
        case 0:
            return { "MultiTORVAN", codes::RecorderMulti, 1032234 };
        case 1:
            return { "TORVAN NT", codes::RecorderNt, 4324848 };
        case 3:
            return { "TORVAN ST", codes::RecorderSt, 4324848 };
        default:
            return { nullptr, codes::NothingFound, 0 };
        }
    case 2:
        return { nullptr, codes::Recorder, 2162160 };
    default:
        return { N_("Unknown response"), codes::NothingFound, 0 };
    }
}

} // namespace

void ProtocoloIdent::ClassifyRecorder()
{
    if (ReceiveBuffer[0] != codes::RecorderEcho) {
        Config.instrumentType = Instrument::Unknown;
        return;
    }
    const RecorderKind kind =
        ClassifyRecorderBytes(ReceiveBuffer[1], ReceiveBuffer[2], ReceiveBuffer[3]);
    if (kind.log)
        Log(kind.log);
    Log(N_("Memory size =%1"), { std::to_string(kind.memorySize) });
    FinishAs(kind.type);
}

// ---- Logger probe ----

void ProtocoloIdent::CountOkReplies()
{
    // The first seven characters leave room for three stray ones before {ok}, such as a "\n" left
    // over from the reply before.
    if (ReceivedText().substr(0, 7).find("{ok}") == std::string::npos) {
        if (OnIncorrectResponse)
            OnIncorrectResponse();
        return;
    }
    Timer(false, RetryIntervalMs);
    Log(N_("Drexo instrument detected"));
    RetryCount = 0;
    ExpectedLength = 0;
    ResetReceive();
    ++OkCount;
    if (OkCount < OkRepliesBeforeDirectory) {
        SendCommand("\r");
        return;
    }
    ReplyHandler = &ProtocoloIdent::CheckDirectoryReply;
    SendCommand("{100,dir,}\r");
}

void ProtocoloIdent::CheckDirectoryReply()
{
    Timer(false, RetryIntervalMs);
    const std::string reply = ReceivedText();
    // The first marker found in table order decides, ahead of the {102, and {busy} tests below.
    for (const InstrumentRow& row : Instruments) {
        const DirectoryAnswer& answer = row.directoryAnswer;
        if (answer.marker && Pos(reply, answer.marker) != 0) {
            Log(answer.log);
            FinishAs(InstrumentCode(row.instrument));
            return;
        }
    }
    if (Pos(reply, "{102,") != 0) {
        RetryCount = 0;
        ReplyHandler = &ProtocoloIdent::ParseVersionReply;
        ExpectedLength = 0;
        ResetReceive();
        SendCommand("VC?\r");
    } else if (Pos(reply, "{busy}") != 0) {
        FinishAs(codes::Busy);
    } else if (++RestartCount > MaxRestarts) {
        FinishAs(codes::NothingFound);
    } else {
        // A reply that fits nothing starts the logger probe over, up to five times; the sixth ends
        // it.
        ProbeLogger();
    }
}

void ProtocoloIdent::ParseVersionReply()
{
    Timer(false, RetryIntervalMs);
    const std::string reply = ReceivedText();
    if (Pos(reply, "Drexo 6280") != 0) {
        Log(N_("DX6280 Detected"));
        Config.instrumentType = Instrument::Logger6280;
        const std::size_t v = Pos(reply, "V");
        if (v == 0) {
            KeepWaiting();
            return;
        }
        // "V01.10" reads as 110.
        int firmware = 0;
        if (!ParseInt(Copy(reply, v + 1, 2) + Copy(reply, v + 4, 2), firmware)) {
            Log(N_("Unreadable firmware version"));
            KeepWaiting();
            return;
        }
        // The + 2 passes the comma and the character after it. "Drexo 6280, M1, V01.10\r\n" gives
        // the model "M1" and, with the two characters of the line ending cut off, the firmware
        // "V01.10".
        std::string rest = Copy(reply, Pos(reply, ",") + 2);
        const std::size_t comma = Pos(rest, ",");
        SetIdentity(IdentityText::Model, comma == 0 ? std::string() : rest.substr(0, comma - 1));
        rest = Copy(rest, comma + 2);
        SetIdentity(IdentityText::Firmware,
            rest.substr(0, rest.size() - std::min<std::size_t>(2, rest.size())));
        // Must be settled before the ID reply, because ParseIdReply reports whatever type Config
        // then holds.
        if (firmware < 110)
            Config.instrumentType = InstrumentFromCode(codes::OldLoggerFirmware);
        RetryCount = 0;
        ReplyHandler = &ProtocoloIdent::ParseIdReply;
        ExpectedLength = 0;
        ResetReceive();
        SendCommand("ID?\r");
        return;
    }
    if (Pos(reply, ", V") == 0 && Pos(reply, ", R") == 0) {
        KeepWaiting();
        return;
    }
    // An older analyser: its release digit follows ", V" (or is the reply's third character).
    const std::size_t marker = Pos(reply, ", V");
    // In ", V2.15" the marker is three characters long, so d is the "2", and d + 2 skips the dot
    // to read 15, which gives the H7V. A 3 or 4 at d decides without the second number.
    const std::size_t d = marker != 0 ? marker + 3 : 3;
    const std::string digit = Copy(reply, d, 1);
    int type = codes::AnalyserH7W;
    if (digit == "3" || digit == "4") {
        Log("H7W R3.x");
        type = codes::AnalyserH7W3;
    } else {
        int number = 0;
        // ParseInt may have written part of a number before failing, so the value is cleared.
        if (!ParseInt(Copy(reply, d + 2, 2), number))
            number = 0;
        if (number >= 10 && number <= 19) {
            Log(N_("Vantor H7V Detected"));
            type = codes::AnalyserH7V;
        } else {
            Log(N_("Vantor H7W Detected"));
        }
    }
    FinishAs(type);
}

void ProtocoloIdent::ParseIdReply()
{
    const std::string reply = ReceivedText();
    SetIdentity(IdentityText::SerialNumber, Copy(reply, Pos(reply, ",") + 2, 12));
    Finished(InstrumentCode(Config.instrumentType));
}

} // namespace instruments
