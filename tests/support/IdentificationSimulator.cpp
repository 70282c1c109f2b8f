/*
 * Answers identification probes from a thread that runs as long as the object. Run reads single
 * bytes and picks the protocol by the line speed: at 500000 each byte is a command, at 115200
 * bytes gather until "\r". The setters and Received may be called meanwhile, since the mutex
 * guards the kind, the replies and the counts they share with that thread.
 */
#include "IdentificationSimulator.h"

namespace test_support {

IdentificationSimulator::IdentificationSimulator(Kind kind) : kind_(kind)
{
    thread_ = std::thread([this] { Run(); });
}

IdentificationSimulator::~IdentificationSimulator()
{
    // Run leaves its loop only once the line is stopping, so a join before Stop would wait for
    // ever.
    line_.Stop();
    thread_.join();
}

void IdentificationSimulator::SetKind(Kind kind)
{
    std::lock_guard lock(mutex_);
    kind_ = kind;
}

IdentificationSimulator::Kind IdentificationSimulator::CurrentKind() const
{
    std::lock_guard lock(mutex_);
    return kind_;
}

void IdentificationSimulator::SetRecorderBytes(std::array<std::uint8_t, 3> bytes)
{
    std::lock_guard lock(mutex_);
    recorderBytes_ = bytes;
}

void IdentificationSimulator::SetVersionReply(std::string reply)
{
    std::lock_guard lock(mutex_);
    versionReply_ = std::move(reply);
}

void IdentificationSimulator::SetIdReply(std::string reply)
{
    std::lock_guard lock(mutex_);
    idReply_ = std::move(reply);
}

int IdentificationSimulator::Received(const std::string& command) const
{
    std::lock_guard lock(mutex_);
    auto found = received_.find(command);
    return found == received_.end() ? 0 : found->second;
}

void IdentificationSimulator::Run()
{
    std::string command;
    std::uint8_t byte = 0;
    while (!line_.Stopping()) {
        if (!line_.ReadByte(byte, 100))
            continue;
        // Asked anew for each byte, so a prober may change its rate between probes. At other
        // speeds the byte is dropped.
        const speed_t speed = line_.LineSpeed();
        if (speed == B500000) {
            // An unfinished brace command must not run into the next one.
            command.clear();
            HandleRecorderByte(byte);
        } else if (speed == B115200) {
            if (byte != '\r') {
                command.push_back(static_cast<char>(byte));
                continue;
            }
            HandleBraceCommand(command);
            command.clear();
        }
    }
}

void IdentificationSimulator::HandleRecorderByte(std::uint8_t byte)
{
    if (byte != '?' && byte != 'I')
        return;
    std::array<std::uint8_t, 3> bytes;
    {
        std::lock_guard lock(mutex_);
        // Counted before the kind is checked, so unanswered probes show in Received too.
        ++received_[std::string(1, static_cast<char>(byte))];
        if (kind_ != Kind::Recorder)
            return;
        // Copied so that the write happens without the lock.
        bytes = recorderBytes_;
    }
    if (byte == '?')
        line_.Write(std::string("?"));
    else
        line_.Write(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

void IdentificationSimulator::HandleBraceCommand(const std::string& command)
{
    std::string reply;
    {
        std::lock_guard lock(mutex_);
        ++received_[command];
        const Kind kind = kind_;
        if (kind == Kind::Silent || kind == Kind::Recorder)
            return;
        if (command.empty())
            reply = kind == Kind::Stray ? "hello\r\n" : "{ok}\r\n";
        else if (command == "{100,dir,}")
            reply = kind == Kind::Logger   ? "{102,dir}\r\n"
                : kind == Kind::ClampMeter ? "{250,dir}\r\n"
                : kind == Kind::Busy       ? "{busy}\r\n"
                                           : "";
        else if (command == "VC?" && kind == Kind::Logger)
            reply = versionReply_;
        else if (command == "ID?" && kind == Kind::Logger)
            reply = idReply_;
    }
    // Still empty for a command this kind does not know, such as "VC?" to a ClampMeter: nothing is
    // sent.
    if (!reply.empty())
        line_.Write(reply);
}

} // namespace test_support
