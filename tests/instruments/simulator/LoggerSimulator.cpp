/*
 * Serves logger commands on a pseudo-terminal from a thread of its own. Run passes each command to
 * Handle, which settles the reply under mutex_ and then waits and writes without it, so a test can
 * change the image, faults and delay meanwhile. Download pieces and faults apply only from an
 * "ID?" until the next "VC?".
 */
#include "LoggerSimulator.h"

#include "LoggerFrames.h"
#include "LoggerPieces.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace loggertest {

LoggerSimulator::LoggerSimulator(Bytes image) : image_(std::move(image))
{
    // Started in the body, when every member that Run uses has been built.
    thread_ = std::thread([this] { Run(); });
}

LoggerSimulator::~LoggerSimulator()
{
    // Must precede the join, which waits for Run to return.
    line_.Stop();
    thread_.join();
}

void LoggerSimulator::SetImage(Bytes image)
{
    std::lock_guard lock(mutex_);
    image_ = std::move(image);
}

void LoggerSimulator::Inject(const std::string& command, Fault fault)
{
    std::lock_guard lock(mutex_);
    // Entries add up: injecting a fault five times spoils five replies to that command.
    faults_.emplace(command, fault);
}

void LoggerSimulator::SetSilent(bool silent)
{
    std::lock_guard lock(mutex_);
    silent_ = silent;
}

void LoggerSimulator::SetReplyDelayMs(int ms)
{
    std::lock_guard lock(mutex_);
    delayMs_ = ms;
}

int LoggerSimulator::Received(const std::string& command) const
{
    std::lock_guard lock(mutex_);
    const auto found = received_.find(command);
    return found == received_.end() ? 0 : found->second;
}

void LoggerSimulator::Run()
{
    // The instrument's line runs at 115200 Bd only.
    line_.ServeCommands(B115200, [this](const std::string& command) { Handle(command); });
}

void LoggerSimulator::Handle(const std::string& command)
{
    std::string reply;
    std::optional<Fault> fault;
    std::optional<Bytes> piece;
    int delay = 0;
    {
        std::lock_guard lock(mutex_);
        // Counted before the silent check, so commands that get no answer show up in Received too.
        ++received_[command];
        if (silent_)
            return;
        // Set before the lookups below, because "{100,dir,}" is a probe before "ID?" and a
        // download command after it.
        if (command == "ID?")
            identified_ = true;
        else if (command == "VC?")
            identified_ = false;
        if (identified_ && !command.empty()) {
            if (const auto found = faults_.find(command); found != faults_.end()) {
                fault = found->second;
                faults_.erase(found);
            }
            piece = PieceFor(image_, command);
            delay = delayMs_;
        }
        if (command.empty())
            reply = "{ok}\r\n";
        else if (command == "{100,dir,}" && !identified_)
            reply = "{102,dir}\r\n"; // what the probe looks for
        else if (command == "VC?")
            reply = "Drexo 6280, PQ logger, V01.10\r\n";
        else if (command == "ID?")
            reply = "{ID, 6280A1234567}\r\n";
    }
    // Resized before LoggerFrame wraps it, so the frame is built around the altered payload. A
    // piece of 30 bytes or fewer is not shortened.
    if (piece && fault == Fault::LongerPayload)
        piece->resize(piece->size() + 14, 0xEE);
    else if (piece && fault == Fault::ShorterPayload)
        piece->resize(std::min<std::size_t>(piece->size(), 30));
    if (delay > 0)
        line_.SleepMs(delay);
    if (fault == Fault::Silence)
        return;
    const char* shortReply = fault == Fault::Busy ? "{busy}\r\n"
        : fault == Fault::Empty                   ? "{empty}\r\n"
        : fault == Fault::Fail                    ? "{fail}\r\n"
                                                  : nullptr;
    if (shortReply)
        line_.Write(std::string(shortReply));
    else if (piece)
        WriteFrame(LoggerFrame(*piece), fault.value_or(Fault::Silence));
    else if (!reply.empty())
        line_.Write(reply);
}

// Damages the finished frame. Handle passes Silence for "no fault", having already returned on a
// real one; it falls to the default, as do the payload faults applied earlier.
void LoggerSimulator::WriteFrame(std::string frame, Fault fault)
{
    switch (fault) {
    case Fault::SwappedCrc:
        frame = SwapCrc(std::move(frame));
        break;
    case Fault::BadCrc:
        frame[frame.size() - 4] ^= 0x5A;
        break;
    case Fault::Garbage:
        frame.insert(frame.begin(), '#');
        break;
    case Fault::ExtraBytes:
        frame += "}\r";
        break;
    case Fault::SplitFrame: {
        // The last write takes the remainder: 100 bytes go out as 33, 33 and 34.
        const std::size_t third = frame.size() / 3;
        line_.Write(frame.substr(0, third));
        line_.SleepMs(30);
        line_.Write(frame.substr(third, third));
        line_.SleepMs(30);
        frame.erase(0, 2 * third);
        break;
    }
    default:
        break;
    }
    line_.Write(frame);
}

} // namespace loggertest
