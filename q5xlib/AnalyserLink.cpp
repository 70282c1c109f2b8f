/*
 * Runs the serial connection to an analyser: opening the port, timed reads and writes, the search
 * for the line rate, and commands with their replies. A command is kept in command_, written after
 * the input is drained, and answered by two bytes in reply_, which AckedWithResends judges and, if
 * need be, asks for again. Reply lines reuse reply_, so a caller must take what it needs before
 * the next read or command. Each byte read is counted in bytesHeard_, which lets a silent line be
 * told from a wrong answer and sets gone_.
 */
#include "q5xlib/AnalyserLink.h"

#include "q5xlib/LineSettings.h"

#include <climits>
#include <cstdlib>

namespace q5x {

AnalyserLink::AnalyserLink(LinkClock clock) : clock_(clock) { }

Q5xErrorCode AnalyserLink::OpenPort(int port, int rate)
{
    if (!IsTableRate(rate))
        return Q5X_RATE_NOT_SUPPORTED;
    // The cast turns a negative port into a large number, so one comparison covers both ends.
    if (static_cast<unsigned>(port) >= PortBindings::kPortCount)
        return Q5X_PORT_NUMBER_UNUSABLE;
    if (open_ || !port_.Open(bindings_.DevicePath(port), rate))
        return Q5X_PORT_UNAVAILABLE;
    // SearchRate later moves the instrument and the port to this rate.
    requestedRate_ = rate;
    open_ = true;
    gone_ = false;
    return Q5X_OK;
}

Q5xErrorCode AnalyserLink::ClosePort()
{
    if (!open_)
        return Q5X_NOT_CONNECTED;
    port_.Close();
    open_ = false;
    return Q5X_OK;
}

bool AnalyserLink::SetPortRate(int rate)
{
    return port_.SetRate(rate);
}

// The limit covers the whole read, not each byte. A short count means time-out, abort or a line
// error.
std::size_t AnalyserLink::ReadBytes(std::uint8_t* buffer, std::size_t count, std::uint32_t limitMs)
{
    std::uint64_t start = clock_.NowMs();
    std::size_t got = 0;
    while (got < count && !Aborted()) {
        // Reading comes before the time check, so bytes already waiting are taken even with a
        // limit of 0.
        long n = port_.ReadAvailable(buffer + got, count - got);
        if (n < 0)
            break;
        got += static_cast<std::size_t>(n);
        bytesHeard_ += static_cast<std::uint64_t>(n);
        if (got >= count)
            break;
        std::uint64_t elapsed = ElapsedSince(start);
        if (elapsed >= limitMs)
            break;
        port_.WaitReadable(clock_.RealMs(limitMs - elapsed));
    }
    return got;
}

bool AnalyserLink::WriteBytes(const void* bytes, std::size_t count)
{
    // Old input is dropped so that the next read sees only what arrives from now on. WriteRaw
    // skips this and suits data sent in several pieces.
    DrainInput();
    return WriteRaw(bytes, count);
}

bool AnalyserLink::WriteRaw(const void* bytes, std::size_t count)
{
    if (Aborted())
        return false;
    // Write time-out: 10 ms per byte plus 3 s.
    return port_.WriteAll(
        static_cast<const std::uint8_t*>(bytes), count, clock_.RealMs(10 * count + 3000));
}

void AnalyserLink::DrainInput()
{
    std::array<std::uint8_t, 256> scrap;
    for (long n; (n = port_.ReadAvailable(scrap.data(), scrap.size())) > 0;)
        bytesHeard_ += static_cast<std::uint64_t>(n);
}

Q5xErrorCode AnalyserLink::SearchRate()
{
    bool found = false;
    for (int rate : RateTable) {
        if (!SetPortRate(rate))
            return Q5X_NO_ANSWER;
        BusyWait(500);
        if (!WriteBytes(&kEsc, 1))
            return Q5X_NO_ANSWER;
        BusyWait(500);
        if (!WriteBytes(&kCr, 1))
            return Q5X_NO_ANSWER;
        std::array<std::uint8_t, 2> answer;
        // Even one byte of any value makes this rate a candidate; silence moves on to the next
        // rate.
        if (ReadBytes(answer.data(), answer.size(), kReplyLimitMs) == 0)
            continue;
        // Something answered: a second CR must be acknowledged properly.
        BusyWait(150);
        DrainInput();
        if (WriteBytes(&kCr, 1) && ReadAck(kReplyLimitMs)) {
            found = true;
            break;
        }
    }
    if (!found)
        return Q5X_NO_ANSWER;
    BusyWait(500);
    DrainInput();
    // The order matters: the command must go out at the rate just found, and only then does the
    // port change over.
    Q5xErrorCode result = SwitchInstrumentRate(requestedRate_);
    SetPortRate(requestedRate_);
    return result;
}

Q5xErrorCode AnalyserLink::SwitchInstrumentRate(int rate)
{
    return CommandAcked("PC " + std::to_string(rate)) ? Q5X_OK : Q5X_NO_ANSWER;
}

bool AnalyserLink::SendCommand(std::string_view text)
{
    command_.assign(text);
    command_.push_back(static_cast<char>(kCr));
    return ResendCommand();
}

bool AnalyserLink::ResendCommand()
{
    reply_[2] = 0;
    if (WriteBytes(command_) && ReadBytes(reply_.data(), 2, kReplyLimitMs) == 2)
        return true;
    // After a short reply this keeps an old '0' from passing as an acknowledgement and makes
    // ReplyText empty.
    reply_[0] = 0;
    return false;
}

bool AnalyserLink::AckedWithResends(std::string_view text, bool refusalEnds)
{
    // Nothing can acknowledge on a closed port or from an analyser that has gone; waiting
    // through the re-sends would only delay the same failure.
    if (!open_ || gone_)
        return false;
    const std::uint64_t heard = bytesHeard_;
    // The result can be ignored, as a failed exchange leaves reply_[0] at 0, which matches neither
    // test below.
    SendCommand(text);
    for (int resends = 0;; ++resends) {
        if (reply_[0] == '0' && reply_[1] == kCr)
            return true;
        // The refusal digit stays in reply_ for the caller to read.
        if (refusalEnds && reply_[1] == kCr && reply_[0] >= '1' && reply_[0] <= '6')
            return false;
        if (resends == kMaxResends || Aborted()) {
            // Set only after all ten re-sends without a single byte heard; an abort before the
            // last one does not mark the analyser as gone.
            gone_ = resends == kMaxResends && bytesHeard_ == heard;
            return false;
        }
        const std::uint8_t cancel[] { kEsc, kCr };
        WriteBytes(cancel, sizeof cancel);
        BusyWait(1000);
        DrainInput();
        ResendCommand();
    }
}

bool AnalyserLink::CommandAcked(std::string_view text)
{
    return AckedWithResends(text, false);
}

bool AnalyserLink::CommandAckedOrRefused(std::string_view text)
{
    return AckedWithResends(text, true);
}

// The limit applies to each byte. The comma or CR is consumed but not stored; a field that fills
// the capacity returns false before its delimiter is read.
bool AnalyserLink::ReadField(char* buffer, std::size_t capacity, std::uint32_t limitMs)
{
    std::size_t n = 0;
    while (n < capacity) {
        std::uint8_t byte = 0;
        if (ReadBytes(&byte, 1, limitMs) != 1)
            break;
        if (byte == kCr || byte == ',') {
            buffer[n] = 0;
            return true;
        }
        buffer[n++] = static_cast<char>(byte);
    }
    buffer[n] = 0;
    return false;
}

bool AnalyserLink::ReadReplyLine()
{
    return ReadField(reinterpret_cast<char*>(reply_.data()), kFieldCapacity, kReplyLimitMs);
}

bool AnalyserLink::ReadReplyNumber(std::int32_t& value)
{
    if (!ReadReplyLine())
        return false;
    long number = std::strtol(reinterpret_cast<const char*>(reply_.data()), nullptr, 10);
    // long can be wider than 32 bits, so the value is clamped before the cast. Text without a
    // number gives 0.
    value = static_cast<std::int32_t>(number < INT32_MIN ? INT32_MIN
            : number > INT32_MAX                         ? INT32_MAX
                                                         : number);
    return true;
}

bool AnalyserLink::ReadAck(std::uint32_t limitMs)
{
    // A local buffer leaves reply_ as it was.
    std::array<std::uint8_t, 2> answer {};
    return ReadBytes(answer.data(), 2, limitMs) == 2 && answer[0] == '0' && answer[1] == kCr;
}

int AnalyserLink::ReadDigitReply(std::uint32_t limitMs)
{
    std::array<std::uint8_t, 2> answer {};
    if (ReadBytes(answer.data(), 2, limitMs) != 2 || answer[1] != kCr || answer[0] < '0' ||
        answer[0] > '9')
        return -1;
    return answer[0] - '0';
}

// The view points into reply_, so the next command or reply changes the text under it.
std::string_view AnalyserLink::ReplyText() const
{
    const char* text = reinterpret_cast<const char*>(reply_.data());
    std::size_t n = 0;
    while (n < reply_.size() && text[n] != 0)
        ++n;
    return { text, n };
}

} // namespace q5x
