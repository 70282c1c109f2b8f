/*
 * Sends a command through an echo loop, then runs its completion. SendCommand puts the completion
 * in ReplyHandler; SendEchoed moves it to SavedHandler and stands in for it until the last
 * character is due. Control alternates between PaceElapsed, which sends a character, and
 * BytesReceived, which hands its echo to SendEchoed. They share EchoIndex, ExpectedLength and the
 * receive buffer, so a new command starts with ResetReceive. The erase methods chain commands by
 * naming one another as completions.
 */
#include "instruments/ProtocoloTORVAN.h"

#include "instruments/ReplyCodes.h"
#include "texts/TextTable.h"

#include <algorithm>
#include <utility>

namespace instruments {

namespace {

constexpr char kTorvanAck = 0x06;
constexpr int EraseTimeoutMs = 5000;
constexpr int CommandTimeoutMs = 1000;

} // namespace

ProtocoloTORVAN::ProtocoloTORVAN(CalendarClock clock)
    : Protocolo(reply::RecorderOmbra, std::move(clock))
{
    ResetReceive();
    MemoryImage.clear();
}

void ProtocoloTORVAN::ResetReceive()
{
    ReceivedCount = 0;
    // Far beyond a command's length, so a pause still running after a reset sends nothing:
    // PaceElapsed checks the range.
    EchoIndex = 32000;
}

void ProtocoloTORVAN::BytesReceived(const std::uint8_t* bytes, std::size_t count)
{
    if (!AppendReceived(bytes, count))
        return;
    // An early byte waits until the character being paced is out.
    if (pace_ == Pace::None && ReceivedCount >= ExpectedLength)
        RunReplyHandler();
}

void ProtocoloTORVAN::RunReplyHandler()
{
    if (ReplyHandler)
        (this->*ReplyHandler)();
}

void ProtocoloTORVAN::SendEchoed()
{
    ++EchoIndex;
    // The first call for a command sets its completion aside; later calls find SendEchoed in
    // ReplyHandler and check echoes.
    if (ReplyHandler != &ProtocoloTORVAN::SendEchoed) {
        Log("   ");
        NoReplyExpected = false;
        SavedExpectedLength = ExpectedLength;
        ExpectedLength = 1;
        EchoIndex = 1;
        SavedHandler = ReplyHandler;
        ReplyHandler = &ProtocoloTORVAN::SendEchoed;
    } else {
        Log("   ");
        const auto* sent = reinterpret_cast<const std::uint8_t*>(LastCommand.data());
        // The size test comes first, so that equal never reads past LastCommand. Echoes stay in
        // the buffer, hence the comparison from its start and the expected length growing by one
        // each time.
        if (ReceivedCount > LastCommand.size() ||
            !std::equal(ReceiveBuffer.begin(), ReceiveBuffer.begin() + ReceivedCount, sent)) {
            Log(N_("Incorrect response from instrument"));
            ReplyHandler = SavedHandler;
            ExpectedLength = SavedExpectedLength;
            return;
        }
        ++ExpectedLength;
    }
    if (EchoIndex == static_cast<std::int32_t>(LastCommand.size())) {
        ReplyHandler = SavedHandler;
        ExpectedLength = SavedExpectedLength;
        // The reply length counts echoes: "?B" with length 1 gives 1 + 1 == 2, so only the echo of
        // "?" is awaited and the completion runs once "B" is out.
        NoReplyExpected = SavedExpectedLength + 1 == LastCommand.size();
    }
    Paced(Pace::BeforeCharacter, EchoPaceMs);
}

void ProtocoloTORVAN::Paced(Pace next, int milliseconds)
{
    pace_ = next;
    if (OnPace)
        OnPace(milliseconds);
}

void ProtocoloTORVAN::PaceThen(int milliseconds, Handler then)
{
    afterPace_ = then;
    Paced(Pace::Custom, milliseconds);
}

void ProtocoloTORVAN::PaceElapsed()
{
    // Cleared before a handler runs, since the handler may ask for the next pause, which clearing
    // afterwards would lose.
    const Pace pace = std::exchange(pace_, Pace::None);
    if (pace == Pace::Custom) {
        if (const Handler then = std::exchange(afterPace_, nullptr))
            (this->*then)();
        return;
    }
    if (pace == Pace::AfterRestart) {
        RunReplyHandler();
        return;
    }
    if (pace != Pace::BeforeCharacter || EchoIndex < 1 ||
        EchoIndex > static_cast<std::int32_t>(LastCommand.size()))
        return;
    const char sent = LastCommand[static_cast<std::size_t>(EchoIndex - 1)];
    Send(std::string(1, sent));
    if (NoReplyExpected) {
        if (sent == 'E')
            Paced(Pace::AfterRestart, RestartPauseMs);
        else
            RunReplyHandler();
        return;
    }
    // Bytes that came during the pause.
    if (ReceivedCount >= ExpectedLength)
        RunReplyHandler();
}

void ProtocoloTORVAN::Resend()
{
    ResetReceive();
    Log(N_("Retrying last command"));
    Log(N_("Reintentando"));
    // With SendEchoed still in ReplyHandler, the call below would be taken for an echo instead of
    // a new start. RetryCount is kept, so the limit in TimedOut holds.
    ReplyHandler = SavedHandler;
    ExpectedLength = SavedExpectedLength;
    EchoIndex = 0;
    SendEchoed();
}

void ProtocoloTORVAN::SendCommand(
    const std::string& command, Handler completion, std::uint32_t replyLength, int timeoutMs)
{
    ReplyHandler = completion;
    ExpectedLength = replyLength;
    ResetReceive();
    RetryCount = 0;
    LastCommand = command;
    Timer(true, timeoutMs);
    SendEchoed();
}

void ProtocoloTORVAN::IssueCommand(const std::string& text, std::uint32_t replyLength)
{
    SendCommand(text, &ProtocoloTORVAN::Finish, replyLength, CommandTimeoutMs);
}

void ProtocoloTORVAN::Finish()
{
    Timer(false, 1500);
    Finished(static_cast<unsigned char>(InstrumentCode(Config.instrumentType)));
}

bool ProtocoloTORVAN::TimedOut()
{
    // Without the first test, a command that expects no blocks would pass as complete at 0 >= 0.
    if (PiecesExpected > 0 && PiecesReceived >= PiecesExpected) {
        // Every block is in: a missing end of transmission loses nothing.
        FinishAsEndOfTransmission();
        return false;
    }
    // Time-outs 1 to 3 resend; the fourth gives up.
    if (++RetryCount <= MaxResends) {
        Resend();
        return true;
    }
    // Reported, so the owner does not wait for an end that never comes.
    Log(N_("Too many retries"));
    Timer(false, ReplyTimeout);
    Finished(0);
    return false;
}

void ProtocoloTORVAN::FinishAsEndOfTransmission()
{
    Log(N_("EOT received; sending ACK"));
    // Only cuts: an image shorter than TotalExpected is not padded.
    if (MemoryImage.size() > TotalExpected)
        MemoryImage.resize(TotalExpected);
    ResetReceive();
    LastCommand = std::string(1, kTorvanAck);
    Send(LastCommand);
    Finished('1');
}

void ProtocoloTORVAN::EraseTwiceAndRestart()
{
    // In this class the sequence is "?B", "?B", "?E", then Finish, each command begun by the
    // completion of the one before.
    SendCommand("?B", &ProtocoloTORVAN::EraseAndRestart, 1, EraseTimeoutMs);
}

void ProtocoloTORVAN::EraseAndFinish()
{
    SendCommand("?B", &ProtocoloTORVAN::Finish, 1, EraseTimeoutMs);
}

// Pointers to virtual members dispatch virtually: a recorder that restarts differently
// changes the end of the erase sequences too.
void ProtocoloTORVAN::EraseAndRestart()
{
    SendCommand("?B", &ProtocoloTORVAN::RestartMeasurement, 1, EraseTimeoutMs);
}

void ProtocoloTORVAN::RestartMeasurement()
{
    SendCommand("?E", &ProtocoloTORVAN::Finish, 1, EraseTimeoutMs);
}

} // namespace instruments
