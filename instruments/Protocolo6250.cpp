/*
 * Runs a question-and-answer chain with a recorder and then takes its memory over XMODEM. Each
 * handler reads the reply to the previous question and sends the next one, so the order of the
 * chain lives in the handlers: block size, thresholds, clock, identification, memory size, blocks.
 * From the announced size on, receiver_ owns the line: incoming bytes and time-outs go to it until
 * the transfer ends and it is destroyed. Downloading tells the identification parser whether to
 * continue the chain or answer a single request, and closing_ gives the erase and restart commands
 * their own time-out handling.
 */
#include "instruments/Protocolo6250.h"

#include "model/DateTime.h"
#include "texts/TextTable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <ctime>

namespace instruments {

namespace {

constexpr char Ack = 0x06;
constexpr char Nak = 0x15;
constexpr int TransferStartTimeoutMs = 5500;
constexpr int EmptyMemoryTimeoutMs = 1500;

// The leading number of a text as the recorder's firmware writes it: blanks, a sign, digits,
// stopping at the first other character; 0 without digits.
long LeadingNumber(const char* text, std::size_t length)
{
    std::size_t i = 0;
    while (i < length && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    // The sign is consumed even when no digit follows, which still gives 0. With "-12.5" the
    // digits stop at the point and the result is -12.
    if (i < length && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long value = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

// The computer's local date and time as a date-time.
double LocalDateTime(std::chrono::system_clock::time_point now)
{
    using namespace std::chrono;
    // Rounding down, not towards zero, keeps the millisecond remainder below from ever being
    // negative.
    const auto whole = floor<seconds>(now);
    const std::time_t seconds = system_clock::to_time_t(whole);
    std::tm local {};
    localtime_r(&seconds, &local);
    DateTimeParts parts;
    parts.year = local.tm_year + 1900;
    parts.month = local.tm_mon + 1;
    parts.day = local.tm_mday;
    parts.hour = local.tm_hour;
    parts.minute = local.tm_min;
    parts.second = std::min(local.tm_sec, 59); // a leap second
    parts.millisecond = static_cast<int>(duration_cast<milliseconds>(now - whole).count());
    return EncodeDateTime(parts).value_or(0);
}

template<std::size_t N> void SetFlags(std::array<std::uint8_t, N>& flags, long value)
{
    // Bit 0 goes to the first flag: 5 gives 1, 0, 1 and zeros after that. N must not exceed the
    // bits of a long.
    for (std::size_t i = 0; i < N; ++i)
        flags[i] = static_cast<std::uint8_t>((value >> i) & 1);
}

} // namespace

Protocolo6250::Protocolo6250(CalendarClock clock) : ProtocoloTORVAN(std::move(clock))
{
    ResetReceive();
    FirmwareVersion = 0;
}

Protocolo6250::~Protocolo6250() = default;

// Reads a decimal field of the reply, at most 16 characters long. Positions past the received
// bytes count as zero, which ends the number instead of reading stale data. The bits of clearMask
// stand for positions in the whole reply, not in the field, so first + count must stay within the
// 32 bits of the mask when it is shifted.
long Protocolo6250::Number(std::size_t first, std::size_t count, unsigned clearMask) const
{
    std::array<char, 16> field {};
    count = std::min(count, field.size());
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t byte = first + i < ReceivedCount ? ReceiveBuffer[first + i] : 0;
        // Some replies carry flags in the top two bits of a digit. ASCII digits fit in the lower
        // six, so 0xB1 becomes 0x31, the character '1'.
        if (clearMask & (1u << (first + i)))
            byte &= 0x3F;
        field[i] = static_cast<char>(byte);
    }
    return LeadingNumber(field.data(), count);
}

// Without a listener the answer is dropped.
void Protocolo6250::Reply(long value)
{
    if (OnReply)
        OnReply(static_cast<int>(value));
}

// Clears closing_, so that a question asked after a closing command gets the ordinary time-out
// treatment again.
void Protocolo6250::Send6250(const std::string& command, std::uint32_t replyLength, Own handler)
{
    closing_ = false;
    SendCommand(command, Of(handler), replyLength, static_cast<int>(ReplyTimeout));
}

// Waits for a one-byte reply and marks the command as closing, which makes TimedOut report an
// unanswered one with its own code.
void Protocolo6250::SendClosing(const std::string& command, Own handler)
{
    closing_ = true;
    SendCommand(command, Of(handler), 1, static_cast<int>(ReplyTimeout));
}

// Forgets what an earlier download left behind, so Lacking and Gaps cannot report old losses.
// Downloading stays false until the clock has been read.
void Protocolo6250::Start()
{
    Downloading = false;
    receiver_.reset();
    lost_ = {};
    brokenAt_.reset();
    Log(N_("Requesting Block Size: Minutes"));
    Send6250("?I", 4, &Protocolo6250::HandleTypeAndMinutes);
}

void Protocolo6250::Resend()
{
    Log(N_("Expected Bytes=%1 Received Bytes=%2"),
        { std::to_string(ExpectedLength), std::to_string(ReceivedCount) });
    ResetReceive();
    // Repeating an ACK would confirm a block that may not have arrived. A NAK asks for that block
    // again, and it is stored as the last command so that further repeats are NAKs too.
    if (!LastCommand.empty() && (LastCommand[0] == Ack || LastCommand[0] == Nak)) {
        Log(LastCommand[0] == Nak ? N_("Sending NAK. ") : N_("Sending ACK. "));
        LastCommand = std::string(1, Nak);
        Send(LastCommand);
        return;
    }
    ProtocoloTORVAN::Resend();
}

// ---- Download chain ----

void Protocolo6250::HandleTypeAndMinutes()
{
    if (!EchoedQuestion())
        return;
    Timer(false, static_cast<int>(ReplyTimeout));
    // The mask covers bytes 1 to 3, the three digits. The same bytes also carry the instrument
    // type in their top bits, read separately below: B0 31 75 gives 15 minutes, with x = 0x80 and
    // y = 0x40, hence the '1' type.
    BlockMinutes = static_cast<std::int32_t>(Number(1, 3, 0b1110));
    const std::uint8_t x = ReceiveBuffer[1] & 0xC0;
    const std::uint8_t y = ReceiveBuffer[3] & 0xC0;
    // Sets type and memory size together; the ratios get fixed values only for the variants that
    // pass true. A combination of x and y matched by no branch leaves the configuration as it was.
    const auto variant = [this](char type, std::int32_t memory, bool ratios) {
        Config.instrumentType = InstrumentFromCode(type);
        Config.Me = memory;
        if (!ratios)
            return;
        Config.PC = 1;
        Config.PT = 1;
        Config.ST = 1000;
        Config.SC = 1000;
    };
    if (x == 0x80 && y != 0) {
        variant('1', 2162160, true);
        Config.sampleSetting = 32000;
    } else if (x == 0x40 && (y == 0x40 || y == 0xC0)) {
        variant(y == 0x40 ? 't' : 's', 4324848, true);
    } else if (x == 0x40 && y == 0x80) {
        variant('T', 249900, false);
    } else if (x == 0x40 && y == 0) {
        variant('T', 1032234, false);
    }
    Log(N_("Requesting Block Size: Seconds"));
    Send6250("?J", 4, &Protocolo6250::HandleSeconds);
}

void Protocolo6250::HandleSeconds()
{
    if (!EchoedQuestion())
        return;
    Timer(false, static_cast<int>(ReplyTimeout));
    BlockSeconds = static_cast<std::int32_t>(Number(1, 3, 0b1110));
    // Stored as a fraction of a day: 15 minutes and 0 seconds give 900 / 86400, about 0.0104.
    // BlockMinutes must already be in from the previous reply.
    Config.interval = (BlockMinutes * 60.0 + BlockSeconds) / 86400.0;
    if (Config.instrumentType != Instrument::Recorder6250) {
        // Only the '1' recorder has the rest of the chain; the others end with their type,
        // which the owner answers as not supported.
        Finished(static_cast<unsigned char>(InstrumentCode(Config.instrumentType)));
        return;
    }
    Send6250("?WQ", 5, &Protocolo6250::HandleInterruptionFlags);
}

void Protocolo6250::HandleInterruptionFlags()
{
    if (!EchoedQuestion())
        return;
    // In the five-byte replies the number sits in positions 2 to 4, after two leading characters.
    // Here it is a bit set, one bit for each flag.
    SetFlags(Config.interruptionRecording, Number(2, 3));
    Send6250("?i1", 5, &Protocolo6250::HandleDipThreshold);
}

// Takes the reply to "?i1", although the line below already sends "?j1": a handler belongs to the
// question sent before it. A new question in this chain needs both its own handler and a changed
// request in the one before.
void Protocolo6250::HandleDipThreshold()
{
    if (!EchoedQuestion())
        return;
    Config.dipThreshold[0] = static_cast<std::int32_t>(Number(2, 3));
    Send6250("?j1", 5, &Protocolo6250::HandleSwellThreshold);
}

void Protocolo6250::HandleSwellThreshold()
{
    if (!EchoedQuestion())
        return;
    Config.swellThreshold[0] = static_cast<std::int32_t>(Number(2, 3));
    Send6250("?r1", 5, &Protocolo6250::HandleTransientThreshold);
}

void Protocolo6250::HandleTransientThreshold()
{
    if (!EchoedQuestion())
        return;
    Config.transientThreshold[0] = static_cast<std::int32_t>(Number(2, 3));
    Send6250("?CQ", 5, &Protocolo6250::HandleInterruptionsOn);
}

void Protocolo6250::HandleInterruptionsOn()
{
    if (!EchoedQuestion())
        return;
    SetFlags(Config.secondChannelFlags, Number(2, 3));
    Send6250("?R", 24, &Protocolo6250::HandleClock);
}

// The 24 bytes hold six three-character numbers starting at 1, 5, 9, 13, 17 and 21, with one byte
// between them. The year counts from 2000, so 24 means 2024. The echo is not tested here; a reply
// is judged by whether it forms a possible date.
void Protocolo6250::HandleClock()
{
    DateTimeParts clock;
    clock.hour = static_cast<int>(Number(1, 3));
    clock.minute = static_cast<int>(Number(5, 3));
    clock.second = static_cast<int>(Number(9, 3));
    clock.day = static_cast<int>(Number(13, 3));
    clock.month = static_cast<int>(Number(17, 3));
    clock.year = static_cast<int>(Number(21, 3)) + 2000;
    const auto recorder = EncodeDateTime(clock);
    if (!recorder) {
        Log(N_("Impossible recorder clock"));
        return; // the response timer asks again
    }
    // Holds a difference, not a moment: computer time minus recorder time, positive when the
    // recorder runs behind.
    StartTime = LocalDateTime(Now()) - *recorder;
    // Must be set before the identification is requested, since the parser looks at it to decide
    // whether the chain goes on.
    Downloading = true;
    RequestIdentification();
}

void Protocolo6250::RequestIdentification()
{
    // The first request counts as one, so the limit covers the total number asked, not the
    // repeats.
    identificationRequests_ = 1;
    Send6250("?X0", 29, &Protocolo6250::ParseIdentification);
}

// Drops the first four characters; a reply of four or fewer gives an empty text.
std::string Protocolo6250::IdentificationText() const
{
    const std::string reply = ReceivedText();
    return reply.size() > 4 ? reply.substr(4) : std::string();
}

void Protocolo6250::ParseIdentification()
{
    const std::string reply = ReceivedText();
    const std::string text = IdentificationText();
    std::string positional;
    // Position 13 is skipped: '1' at 12 with '2' and '5' at 14 and 15 gives 125. Positions beyond
    // the text are left out. The value is used only when a single request is answered at the end.
    for (std::size_t at : { 12u, 14u, 15u })
        if (at < text.size())
            positional += text[at];
    const long value = LeadingNumber(positional.data(), positional.size());
    // A reply this short is asked for again until the request limit is reached, then the download
    // ends with 0.
    if (reply.size() <= 20) {
        if (identificationRequests_++ < MaxIdentificationRequests) {
            Resend();
            return;
        }
        Log(N_("The recorder does not answer"));
        Timer(false, static_cast<int>(ReplyTimeout));
        Finished(0);
        return;
    }
    Timer(false, static_cast<int>(ReplyTimeout));
    if (const auto p = reply.find('D'); p != std::string::npos) {
        // Takes six characters from the 'D', inserts "KS" and adds the next four. The start of the
        // second piece is capped because substr throws when it lies past the end.
        Config.model = reply.substr(p, 6) + "KS" + reply.substr(std::min(p + 6, reply.size()), 4);
        if (OnIdentity)
            OnIdentity(IdentityText::Model, Config.model);
    }
    FirmwareVersion = 0;
    if (const auto v = reply.find(" V"); v != std::string::npos) {
        const std::string rest = reply.substr(v + 2);
        Config.firmware = rest.substr(0, rest.find(' '));
        if (OnIdentity)
            OnIdentity(IdentityText::Firmware, Config.firmware);
        if (const auto dot = rest.find('.'); dot != std::string::npos) {
            // The version becomes an integer that can be compared: "1.25" gives 125. At most two
            // characters after the point are taken, and if one of them is not a digit the version
            // is 0.
            const std::string digits = rest.substr(0, dot) + rest.substr(dot + 1, 2);
            const bool number = !digits.empty() &&
                std::all_of(digits.begin(), digits.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
            FirmwareVersion =
                number ? static_cast<std::int32_t>(LeadingNumber(digits.data(), digits.size())) : 0;
        }
    }
    // The same reply serves two purposes: inside a download the chain goes on, otherwise the
    // number goes to the caller.
    if (Downloading)
        ContinueAfterIdentification();
    else
        Reply(value);
}

void Protocolo6250::ContinueAfterIdentification()
{
    // From 125 on, the flicker interval is asked for and then the serial number; 123 and 124 get
    // the serial number alone; anything lower goes straight to the memory size. An unreadable
    // version is 0 and so takes that last, shortest path.
    if (FirmwareVersion >= 125)
        Send6250("?FH", 5, &Protocolo6250::HandleFlickerInterval);
    else if (FirmwareVersion < 123)
        Send6250("?V", 5, &Protocolo6250::StartXmodemDownload);
    else
        Send6250("?X1", 9, &Protocolo6250::HandleSerialNumber);
}

void Protocolo6250::HandleFlickerInterval()
{
    // For this question a second form of echo is accepted in byte 1. The count is tested first so
    // that the byte is known to have arrived.
    if (!EchoedQuestion() &&
        !(ReceivedCount > 1 && ReceiveBuffer[1] == reply::FlickerIntervalEcho))
        return;
    // Minutes turned into a fraction of a day, the unit of Config.interval: 10 gives about 0.0069.
    Config.secondInterval = static_cast<double>(Number(2, 3)) / 1440.0;
    Send6250("?X1", 9, &Protocolo6250::HandleSerialNumber);
}

void Protocolo6250::HandleSerialNumber()
{
    if (!EchoedQuestion())
        return;
    const std::string text = ReceivedText();
    Config.serialNumber = text.size() > 2 ? text.substr(2) : std::string();
    if (OnIdentity)
        OnIdentity(IdentityText::SerialNumber, Config.serialNumber);
    Send6250("?V", 5, &Protocolo6250::StartXmodemDownload);
}

// ---- Block transfer ----

void Protocolo6250::StartXmodemDownload()
{
    if (!EchoedQuestion())
        return;
    Timer(true, static_cast<int>(ReplyTimeout));
    // The size follows the echo byte, lowest byte first: 00 08 00 00 means 2048. Widening each
    // byte before the shift keeps the top one from running into a sign bit.
    TotalExpected = std::uint32_t { ReceiveBuffer[1] } | std::uint32_t { ReceiveBuffer[2] } << 8 |
        std::uint32_t { ReceiveBuffer[3] } << 16 | std::uint32_t { ReceiveBuffer[4] } << 24;
    if (Config.Me > 0 && TotalExpected > static_cast<std::uint32_t>(Config.Me)) {
        // A size the model cannot hold is a garbled reply, not a reason to reserve gigabytes.
        Log(N_("Memory size above the instrument's memory: %1"), { std::to_string(TotalExpected) });
        Timer(false, static_cast<int>(ReplyTimeout));
        Finished(0);
        return;
    }
    MemoryUsedPercent = Config.Me > 0 ? TotalExpected * 100.0 / Config.Me : 0;
    // Rounds up, so a partly filled last block counts: 2049 bytes make 3 pieces.
    PiecesExpected = (TotalExpected + 1023) / 1024;
    ReceivedCount = 0;
    PiecesReceived = 0;
    MemoryImage.clear();
    if (TotalExpected == 0) {
        // Nothing recorded: the recording restarts and the download ends with an empty image.
        // The timer runs meanwhile: an echo of "?E" that never comes right is asked again.
        Timer(true, EmptyMemoryTimeoutMs);
        // Sets up the exchange by hand and leaves closing_ false. Silence here therefore goes
        // through the ordinary time-out path, unlike in RestartRecording, which can end with
        // ClosingUnanswered.
        ReplyHandler = Of(&Protocolo6250::FinishWithRecorderCode);
        ExpectedLength = 1;
        RetryCount = 0;
        LastCommand = "?E";
        SendEchoed();
        return;
    }
    Log(N_("Starting XMODEM download"));
    ResetReceive();
    Timer(true, TransferStartTimeoutMs);
    RetryCount = 0;
    // Once this object exists, BytesReceived and TimedOut turn to it instead of the command
    // protocol. It must be in place before the wait for the second begins.
    receiver_ = std::make_unique<XmodemReceiver>(TotalExpected, [this](const std::string& line) {
        if (OnLog)
            OnLog(line);
    });
    StartSecond = CalendarSecond();
    waitSecond_ = StartSecond;
    WaitForNextSecond();
}

// The recorder starts its transfer on a second boundary.
void Protocolo6250::WaitForNextSecond()
{
    Log(".");
    // Sleeps for the rest of the current second and then checks again, so waking too early only
    // leads to another short wait. 250 ms into a second the wait is 750 ms; a remainder under one
    // millisecond truncates to 0 and is raised to 1.
    if (CalendarSecond() == waitSecond_) {
        using namespace std::chrono;
        const auto intoSecond = Now().time_since_epoch() % seconds(1);
        const auto left = duration_cast<milliseconds>(seconds(1) - intoSecond).count();
        PaceThen(
            static_cast<int>(std::max<long long>(left, 1)), Of(&Protocolo6250::WaitForNextSecond));
        return;
    }
    ApplyTransferStep(receiver_->Start());
}

// Carries out what the receiver decided: send first, then report progress, then end or wait on.
// EndTransfer destroys the receiver, so nothing after it may use receiver_.
void Protocolo6250::ApplyTransferStep(const XmodemReceiver::Step& step, bool timedOut)
{
    if (!step.send.empty()) {
        LastCommand = step.send;
        Send(step.send);
    }
    if (step.progressed) {
        PiecesReceived = receiver_->BlocksReceived();
        Percent = receiver_->Percent();
        UpdateTransferRate(*this);
    }
    // Also after a time-out: the progress text says what is awaited.
    if ((step.progressed || timedOut) && OnProgress)
        OnProgress(&Percent);
    if (receiver_->Finished())
        EndTransfer();
    else
        Timer(true, static_cast<int>(ReplyTimeout));
}

// Ends with '1' for a complete transfer, BrokenOff when at least one block was heard, and 0 when
// none was. Losses and image are taken out before the receiver is destroyed, and the result is
// reported last, when receiver_ no longer diverts bytes or time-outs.
void Protocolo6250::EndTransfer()
{
    Timer(false, static_cast<int>(ReplyTimeout));
    const bool succeeded = receiver_->GetState() == XmodemReceiver::State::Succeeded;
    const std::uint32_t heard = receiver_->BlocksHeard();
    if (succeeded || heard > 0) {
        lost_ = receiver_->Lost();
        MemoryImage = receiver_->TakeImage();
    }
    if (succeeded) {
        Percent = 100; // a short last block leaves the count of bytes below the room
        if (OnProgress)
            OnProgress(&Percent);
    } else if (heard > 0) {
        // The line died: what arrived makes a log, the rest stays in the recorder. The image
        // keeps its announced size so that the decoder sees where the missing part begins.
        brokenAt_ = heard;
        lost_.Cut(0, heard);
        MemoryImage.resize(TotalExpected, 0);
    }
    receiver_.reset();
    Finished(succeeded ? '1' : heard > 0 ? reply::BrokenOff : 0);
}

std::string Protocolo6250::Waiting() const
{
    return receiver_ ? receiver_->Waiting() : std::string();
}

namespace {

// "memory block 6" or "memory blocks 6-7", numbered from 1, in the user's language.
std::string BlocksName(std::uint32_t first, std::uint32_t last)
{
    return first == last
        ? LogLine(N_("memory block %1"), { std::to_string(first + 1) })
        : LogLine(N_("memory blocks %1-%2"), { std::to_string(first + 1), std::to_string(last + 1) });
}

} // namespace

// Joins two kinds of loss: single blocks skipped during the transfer and the tail after a break.
std::string Protocolo6250::Lacking() const
{
    static constexpr const char* kinds[] = { N_("Memory blocks") };
    std::string notice = lost_.Notice(kinds);
    if (!brokenAt_)
        return notice;
    // With 5 of 8 blocks heard, first is 5 and last is 7. The text says "after memory block 5 of
    // 8", as the index equals the number of the last block heard, while BlocksName adds one and
    // names blocks 6-8. The test for zero pieces keeps the unsigned subtraction from wrapping.
    const std::uint32_t first = *brokenAt_;
    const std::uint32_t last = PiecesExpected > 0 ? PiecesExpected - 1 : first;
    return decoders::JoinNotices(notice,
        LogLine(first == last
                ? N_("The connection broke off after memory block %1 of %2: the log ends there, "
                     "and %3 of the recording is still in the recorder.")
                : N_("The connection broke off after memory block %1 of %2: the log ends there, "
                     "and %3 of the recording are still in the recorder."),
            { std::to_string(first), std::to_string(PiecesExpected), BlocksName(first, last) }));
}

// Gives the byte ranges of the image that hold no received data, end exclusive: first the skipped
// runs, then the tail of a broken transfer.
std::vector<decoders::ImageGap> Protocolo6250::Gaps() const
{
    std::vector<decoders::ImageGap> gaps;
    for (const PieceRun& run : lost_.Runs(0)) {
        const std::size_t begin = std::size_t { run.first } * XmodemReceiver::BlockBytes;
        // The last block may be short, so the end is capped at the image size; a run lying wholly
        // beyond the image is left out by the test below.
        const std::size_t end =
            std::min(std::size_t { run.last + 1 } * XmodemReceiver::BlockBytes, MemoryImage.size());
        if (begin < end)
            gaps.push_back({ begin, end, BlocksName(run.first, run.last) });
    }
    if (brokenAt_ && PiecesExpected > *brokenAt_) {
        const std::size_t begin = std::size_t { *brokenAt_ } * XmodemReceiver::BlockBytes;
        if (begin < MemoryImage.size())
            gaps.push_back({ begin, MemoryImage.size(), BlocksName(*brokenAt_, PiecesExpected - 1) });
    }
    return gaps;
}

void Protocolo6250::BytesReceived(const std::uint8_t* bytes, std::size_t count)
{
    if (!receiver_) {
        ProtocoloTORVAN::BytesReceived(bytes, count);
        return;
    }
    // Nothing is asked for while waiting for the second boundary.
    if (receiver_->GetState() != XmodemReceiver::State::Receiving)
        return;
    TotalBytes += static_cast<std::uint32_t>(count);
    ApplyTransferStep(receiver_->BytesReceived(bytes, count));
}

// Returns whether the exchange goes on. Closing commands, ordinary questions and block transfers
// each have their own rule for silence.
bool Protocolo6250::TimedOut()
{
    if (closing_) {
        // Every block is in by now: a silent recorder must not pass for a restarted one.
        if (++RetryCount <= MaxResends) {
            Resend();
            return true;
        }
        Log(N_("Too many retries"));
        Timer(false, static_cast<int>(ReplyTimeout));
        Finished(reply::ClosingUnanswered);
        return false;
    }
    if (!receiver_)
        return ProtocoloTORVAN::TimedOut();
    // Still waiting for the second boundary: nothing has been asked, so silence is no failure.
    if (receiver_->GetState() != XmodemReceiver::State::Receiving)
        return true;
    ApplyTransferStep(receiver_->TimedOut(), true);
    // The step may have ended the transfer and destroyed the receiver, which is how the end shows
    // here.
    return receiver_ != nullptr;
}

// ---- Closing commands ----

void Protocolo6250::EraseMemory()
{
    SendClosing("?B", &Protocolo6250::RestartMeasurement);
}

// Runs when the erase command has been answered and sends nothing itself. Its code 0 is also the
// code of a failed download, so the owner must know which operation it started.
void Protocolo6250::RestartMeasurement()
{
    Timer(false, static_cast<int>(ReplyTimeout));
    Finished(0);
}

// The recorder may have gone since its download: the restart waits for its echo no longer
// than any other command.
void Protocolo6250::RestartRecording()
{
    SendClosing("?E", &Protocolo6250::FinishWithRecorderCode);
}

// Reached after a restart on request and after a download that found the memory empty; both report
// the same '1' as a complete transfer.
void Protocolo6250::FinishWithRecorderCode()
{
    Timer(false, static_cast<int>(ReplyTimeout));
    Finished('1');
}

// ---- Single requests ----

void Protocolo6250::ReadBlockMinutes()
{
    Send6250("?I", 4, &Protocolo6250::ReplyBlockMinutes);
}
void Protocolo6250::ReadBlockSeconds()
{
    Send6250("?J", 4, &Protocolo6250::ReplyBlockSeconds);
}
void Protocolo6250::ReadFlickerInterval()
{
    Send6250("?FH", 5, &Protocolo6250::ReplyNumberAfterTwoEchoes);
}
void Protocolo6250::ReadSerialNumber()
{
    Send6250("?X1", 9, &Protocolo6250::ReplySerialNumber);
}
void Protocolo6250::ReadMemoryUsed()
{
    Send6250("?v", 8, &Protocolo6250::ReplyMemoryUsed);
}
void Protocolo6250::ReadMemorySize()
{
    Send6250("?XM", 9, &Protocolo6250::ReplyMemorySize);
}
void Protocolo6250::ReadDipThreshold()
{
    Send6250("?i1", 5, &Protocolo6250::ReplyNumberAfterTwoEchoes);
}
void Protocolo6250::ReadSwellThreshold()
{
    Send6250("?j1", 5, &Protocolo6250::ReplyNumberAfterTwoEchoes);
}
void Protocolo6250::ReadTransientThreshold()
{
    Send6250("?r1", 5, &Protocolo6250::ReplyTransientThreshold);
}
// The step commands expect no value, just a reply one character shorter than the command: 1 for
// "?T", 2 for "?Fi". The caller must read the setting again to learn its new value.
void Protocolo6250::StepMinutesUp()
{
    Send6250("?T", 1, &Protocolo6250::ReplyStep);
}
void Protocolo6250::StepMinutesDown()
{
    Send6250("?t", 1, &Protocolo6250::ReplyStep);
}
void Protocolo6250::StepSecondsUp()
{
    Send6250("?U", 1, &Protocolo6250::ReplyStep);
}
void Protocolo6250::StepSecondsDown()
{
    Send6250("?u", 1, &Protocolo6250::ReplyStep);
}
void Protocolo6250::StepFlickerUp()
{
    Send6250("?Fi", 2, &Protocolo6250::ReplyStep);
}
void Protocolo6250::StepFlickerDown()
{
    Send6250("?Fd", 2, &Protocolo6250::ReplyStep);
}
void Protocolo6250::StepDipUp()
{
    Send6250("?P1", 2, &Protocolo6250::ReplyStep);
}
void Protocolo6250::StepDipDown()
{
    Send6250("?p1", 2, &Protocolo6250::ReplyStep);
}
void Protocolo6250::StepSwellUp()
{
    Send6250("?Q1", 2, &Protocolo6250::ReplyStep);
}
void Protocolo6250::StepSwellDown()
{
    Send6250("?q1", 2, &Protocolo6250::ReplyStep);
}
void Protocolo6250::StepTransientUp()
{
    Send6250("?K1", 2, &Protocolo6250::ReplyStep);
}
void Protocolo6250::StepTransientDown()
{
    Send6250("?k1", 2, &Protocolo6250::ReplyStep);
}
void Protocolo6250::ToggleCircularMemory()
{
    Send6250("?x0", 2, &Protocolo6250::ReplyStep);
}

void Protocolo6250::ReplyBlockMinutes()
{
    Timer(false, static_cast<int>(ReplyTimeout));
    Reply(Number(1, 3, 0b1010));
}

void Protocolo6250::ReplyBlockSeconds()
{
    Timer(false, static_cast<int>(ReplyTimeout));
    Reply(Number(1, 3, 0b1010));
}

void Protocolo6250::ReplyNumberAfterTwoEchoes()
{
    Timer(false, static_cast<int>(ReplyTimeout));
    Reply(Number(2, 3));
}

// Unlike the other single replies, this one tests the echo first and also updates the
// configuration.
void Protocolo6250::ReplyTransientThreshold()
{
    if (!EchoedQuestion())
        return;
    Timer(false, static_cast<int>(ReplyTimeout));
    Config.transientThreshold[0] = static_cast<std::int32_t>(Number(2, 3));
    Reply(Config.transientThreshold[0]);
}

// Answers with a number, so leading zeros disappear and a letter ends it: "0012345" gives 12345.
// HandleSerialNumber keeps the text as received.
void Protocolo6250::ReplySerialNumber()
{
    Timer(false, static_cast<int>(ReplyTimeout));
    Reply(Number(2, 7));
}

void Protocolo6250::ReplyMemoryUsed()
{
    Timer(false, static_cast<int>(ReplyTimeout));
    // Bit 0x40 of the first digit is the flag, and it has to be cleared before the digits are
    // read: 0x71 would end the number at once, while 0x31 reads as '1'. Without the flag the
    // digits are read unmasked.
    const bool linear = ReceivedCount > 1 && (ReceiveBuffer[1] & 0x40) != 0;
    const long used = Number(1, 7, linear ? 0b10 : 0);
    if (OnReplyFlag)
        OnReplyFlag(static_cast<int>(used), linear);
}

void Protocolo6250::ReplyMemorySize()
{
    Timer(false, static_cast<int>(ReplyTimeout));
    Reply(Number(2, 7));
}

// The 0 means just that the reply came; it is not the new setting.
void Protocolo6250::ReplyStep()
{
    Timer(false, static_cast<int>(ReplyTimeout));
    Reply(0);
}

} // namespace instruments
