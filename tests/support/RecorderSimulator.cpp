/*
 * Simulates the recorder on a pseudo-terminal, with one thread that answers commands from a
 * RecorderState. Run() passes each byte received at the right speed to HandleByte(), which
 * collects a command, echoes its beginning and writes what Answer() returns. A lone "C" starts
 * Transfer() on the same thread, so no commands are interpreted until the transfer ends. There
 * Relay() sits between the sender and the program and applies the block faults. The state and the
 * counts of received commands are shared with the test's threads under mutex_.
 */
#include "RecorderSimulator.h"

#include "XmodemSender.h"

#include <algorithm>
#include <fstream>
#include <functional>

namespace test_support {

namespace {

using Bytes = std::vector<std::uint8_t>;

// No entry may be the beginning of another: HandleByte() acts as soon as the text matches, so the
// longer one could never be reached.
const char* const Commands[] = { "?I", "?J", "?WQ", "?i1", "?j1", "?r1", "?CQ", "?R", "?X0", "?FH",
    "?X1", "?V", "?v", "?XM", "?B", "?E", "?T", "?t", "?U", "?u", "?Fi", "?Fd", "?P1", "?p1", "?Q1",
    "?q1", "?K1", "?k1", "?x0" };

bool IsCommand(const std::string& text)
{
    return std::find(std::begin(Commands), std::end(Commands), text) != std::end(Commands);
}

bool IsPrefix(const std::string& text)
{
    return std::any_of(std::begin(Commands), std::end(Commands),
        [&](const char* command) { return std::string(command).starts_with(text); });
}

// Pads with leading zeros, so 15 at width 3 gives "015". A longer number is not cut: 1000 at width
// 3 stays four digits.
Bytes Digits(long value, int width)
{
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return Bytes(text.begin(), text.end());
}

} // namespace

RecorderSimulator::RecorderSimulator()
{
    // Process id and object address keep simulators that run at the same time out of each other's
    // folder.
    dir_ = std::filesystem::temp_directory_path() /
        ("recorder-sim-" + std::to_string(::getpid()) + "-" +
            std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(dir_);
    thread_ = std::thread([this] { Run(); });
}

RecorderSimulator::~RecorderSimulator()
{
    // The thread leaves its loops only once the line is stopped, so this precedes the join. The
    // folder goes last because the thread writes into it.
    line_.Stop();
    thread_.join();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

RecorderState RecorderSimulator::State() const
{
    std::lock_guard lock(mutex_);
    return state_;
}

void RecorderSimulator::SetState(RecorderState state)
{
    std::lock_guard lock(mutex_);
    state_ = std::move(state);
}

int RecorderSimulator::Received(const std::string& command) const
{
    std::lock_guard lock(mutex_);
    const auto found = received_.find(command);
    return found == received_.end() ? 0 : found->second;
}

void RecorderSimulator::Run()
{
    std::string command;
    std::uint8_t byte = 0;
    while (!line_.Stopping()) {
        if (!line_.ReadByte(byte, 100))
            continue;
        // Bytes at another speed are noise, and they also drop the command begun.
        if (line_.LineSpeed() != B500000) {
            command.clear();
            continue;
        }
        HandleByte(byte, command);
    }
}

void RecorderSimulator::HandleByte(std::uint8_t byte, std::string& command)
{
    if (State().silent)
        return;
    // Only without a command begun does "C" ask for the transfer; within "?CQ" it is an ordinary
    // letter.
    if (command.empty() && byte == 'C') {
        {
            std::lock_guard lock(mutex_);
            ++received_["C"];
        }
        Transfer();
        return;
    }
    // A question mark starts afresh, whatever was collected before it.
    if (byte == '?')
        command.clear();
    command.push_back(static_cast<char>(byte));
    if (IsCommand(command)) {
        Bytes reply;
        {
            // The count and the state change happen under one lock; the reply is written after its
            // release, so a slow line does not block State() or SetState().
            std::lock_guard lock(mutex_);
            ++received_[command];
            reply = Answer(command);
        }
        command.clear();
        if (!reply.empty())
            line_.Write(reply);
        return;
    }
    if (!IsPrefix(command)) {
        command.clear();
        return;
    }
    // Only an unfinished command is echoed. For "?WQ" the program gets back "?" and "W", then the
    // three digits in place of an echo of "Q".
    line_.Write(Bytes { byte });
}

// Called with the mutex held.
Bytes RecorderSimulator::Answer(const std::string& command)
{
    RecorderState& s = state_;
    // These commands change the state and send no reply. The steps are single and unbounded here,
    // so the program has to count them itself.
    const std::map<std::string, std::function<void()>> steps {
        { "?T", [&] { ++s.minutes; } },
        { "?t", [&] { --s.minutes; } },
        { "?U", [&] { ++s.seconds; } },
        { "?u", [&] { --s.seconds; } },
        { "?Fi", [&] { ++s.flicker; } },
        { "?Fd", [&] { --s.flicker; } },
        { "?P1", [&] { ++s.dip; } },
        { "?p1", [&] { --s.dip; } },
        { "?Q1", [&] { ++s.swell; } },
        { "?q1", [&] { --s.swell; } },
        { "?K1", [&] { ++s.transient; } },
        { "?k1", [&] { --s.transient; } },
        { "?x0", [&] { s.circular = !s.circular; } },
        { "?B",
            [&] {
                if (s.erases)
                    s.memory.clear();
            } },
        { "?E", [&] { ++s.restarts; } },
    };
    if (const auto step = steps.find(command); step != steps.end()) {
        step->second();
        return {};
    }
    if (command == "?I") {
        Bytes reply = Digits(s.minutes, 3);
        // The variant bits are laid over the first and last digit, so the reply need not be plain
        // decimal text.
        reply[0] |= s.variantHigh;
        reply[2] |= s.variantLow;
        return reply;
    }
    if (command == "?J")
        return Digits(s.seconds, 3);
    const std::map<std::string, int> numbers { { "?WQ", s.interruptionFlags },
        { "?CQ", s.interruptionsOn }, { "?i1", s.dip }, { "?j1", s.swell }, { "?r1", s.transient },
        { "?FH", s.flicker } };
    if (const auto number = numbers.find(command); number != numbers.end())
        return Digits(number->second, 3);
    if (command == "?R") {
        Bytes reply;
        for (int field : s.clock) {
            if (!reply.empty())
                reply.push_back(':');
            const Bytes digits = Digits(field, 3);
            reply.insert(reply.end(), digits.begin(), digits.end());
        }
        return reply;
    }
    if (command == "?X0") {
        if (!s.answersIdentification)
            return {};
        std::string text = "0 DREXO 6250 V" + s.firmware + " 2013";
        // The reply has a fixed length of 27 bytes: with firmware "1.26" the text takes 23 and
        // four zero bytes follow.
        text.resize(27, '\0');
        return Bytes(text.begin(), text.end());
    }
    if (command == "?X1")
        return Bytes(s.serial.begin(), s.serial.end());
    if (command == "?V") {
        // The size goes out lowest byte first: 70000 is 0x11170 and is sent as 70 11 01 00.
        const auto size = static_cast<std::uint32_t>(s.memory.size());
        return { static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
            static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24) };
    }
    if (command == "?v") {
        Bytes reply = Digits(static_cast<long>(s.memory.size()), 7);
        // A cleared circular flag shows as an extra bit in the first digit: "0" (0x30) becomes
        // 0x70.
        if (!s.circular)
            reply[0] |= 0x40;
        return reply;
    }
    if (command == "?XM")
        return Digits(s.memorySize, 7);
    return {};
}

void RecorderSimulator::Relay(std::uint8_t byte, Bytes& packet, Bytes& toProgram, int& blocks)
{
    constexpr std::uint8_t Soh = 0x01, Stx = 0x02;
    const int deadFrom = State().deadFromBlock;
    // Outside a packet, bytes are passed on singly, until the block at which the line dies is
    // reached.
    if (packet.empty() && byte != Soh && byte != Stx) {
        if (deadFrom == 0 || blocks < deadFrom)
            toProgram.push_back(byte);
        return;
    }
    packet.push_back(byte);
    // Around the data stand the start byte, the block number, its complement and a two-byte
    // checksum: 133 or 1029 bytes in all.
    const std::size_t length = (packet.front() == Stx ? 1024 : 128) + 5;
    if (packet.size() < length)
        return;
    // Block numbers wrap after 255: counted from the packets' own numbers as they change.
    const int number = packet[1];
    // A repeated block leaves the count alone, so its fault strikes every repeat as well. After
    // block 255 comes number 0: 255 % 256 differs from it and the count becomes 256, which a
    // repeat then matches.
    if (blocks % 256 != number)
        ++blocks;
    const auto faults = State().blockFaults;
    const auto fault = faults.find(blocks);
    if (deadFrom > 0 && blocks >= deadFrom) {
        std::lock_guard lock(mutex_);
        state_.silent = true;
    } else if (fault == faults.end())
        toProgram.insert(toProgram.end(), packet.begin(), packet.end());
    else if (fault->second == RecorderState::BlockFault::Spoil) {
        // Changes one data byte and leaves the checksum, so the packet arrives at full length but
        // fails the check. A fault other than Spoil forwards nothing.
        packet[3 + packet.size() / 2] ^= 0x5A;
        toProgram.insert(toProgram.end(), packet.begin(), packet.end());
    }
    packet.clear();
}

// The block phase: sx on a second pseudo-terminal, the bytes relayed both ways until it ends.
void RecorderSimulator::Transfer()
{
    const std::filesystem::path file = dir_ / "memory.bin";
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the sender opens it.
        std::lock_guard lock(mutex_);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(state_.memory.data()),
                static_cast<std::streamsize>(state_.memory.size()));
    }
    PseudoTerminal senderLine;
    XmodemSender sender(file, senderLine.SlavePath());
    if (!sender.Spawned())
        return;
    // HandleByte() has already consumed the program's "C", so the sender gets one of its own to
    // start.
    senderLine.Write(Bytes { 'C' });
    Bytes toSender, toProgram, packet;
    int blocks = 0;
    std::uint8_t byte = 0;
    while (!line_.Stopping()) {
        toSender.clear();
        toProgram.clear();
        // A timeout of 0 takes only what is waiting, so neither direction holds up the other.
        while (line_.ReadByte(byte, 0))
            toSender.push_back(byte);
        while (senderLine.ReadByte(byte, 0))
            Relay(byte, packet, toProgram, blocks);
        if (State().silent)
            toSender.clear(); // the line is dead
        if (!toSender.empty())
            senderLine.Write(toSender);
        if (!toProgram.empty())
            line_.Write(toProgram);
        if (toSender.empty() && toProgram.empty()) {
            // The sender's exit is looked at only after a pass that moved no bytes either way.
            if (!sender.Running())
                return;
            line_.SleepMs(1);
        }
    }
}

} // namespace test_support
