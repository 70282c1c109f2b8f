/*
 * Plays the analyser on a background thread that reads the pseudo-terminal byte by byte, gathers
 * commands up to a carriage return, and answers them from scripted replies or, failing those, from
 * built-in ones. An acknowledged reply may go on into a transfer of checksummed blocks, each
 * repeated for as long as the library rejects it, and a '#' at the start of a line begins a block
 * in the other direction. Tests script the behaviour and read the logs from their own thread. One
 * mutex guards that shared state, and it is released before the line is read or written and before
 * a pause, so a test can look in during a transfer.
 */
#include "AnalyserSimulator.h"

#include "q5xlib/LineSettings.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace q5x::test {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kCr = 13;
// How long the analyser waits for the library's answers, in wall-clock ms; longer than any
// pause of the library at real speed.
constexpr int kAnswerWaitMs = 5000;
// Goes out big-endian like any block length: 3000 is 0x0BB8, sent as 0x0B, 0xB8.
constexpr std::size_t kOversizeLength = 3000;

} // namespace

// Feeds the bits in from the highest down, starting at 0, so an empty input gives 0. For the
// single byte 0x01 the register starts at 0x0100, reaches 0x8000 after seven shifts, and the
// eighth pushes the top bit out and leaves 0x1021.
std::uint16_t SimulatorCrc(const std::uint8_t* bytes, std::size_t count)
{
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= static_cast<std::uint16_t>(bytes[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

AnalyserSimulator::AnalyserSimulator()
{
    // Started in the body, when the members that Run() uses are already constructed.
    thread_ = std::thread([this] { Run(); });
}

AnalyserSimulator::~AnalyserSimulator()
{
    // Run() ends only once the line reports that it is stopping, so joining first would wait
    // forever.
    line_.Stop();
    thread_.join();
}

void AnalyserSimulator::SetListenRate(int rate)
{
    std::lock_guard lock(mutex_);
    listenRate_ = rate;
}

int AnalyserSimulator::ListenRate() const
{
    std::lock_guard lock(mutex_);
    return listenRate_;
}

int AnalyserSimulator::LineRate() const
{
    return RateFor(line_.LineSpeed());
}

void AnalyserSimulator::SetIdentity(std::string identity)
{
    std::lock_guard lock(mutex_);
    identity_ = std::move(identity);
}

void AnalyserSimulator::SetMode(std::string mode)
{
    std::lock_guard lock(mutex_);
    mode_ = std::move(mode);
}

void AnalyserSimulator::SetStatus(int status)
{
    std::lock_guard lock(mutex_);
    status_ = status;
}

void AnalyserSimulator::SetRevision(int revision)
{
    std::lock_guard lock(mutex_);
    revision_ = revision;
}

void AnalyserSimulator::SetReply(const std::string& command, Reply reply)
{
    std::lock_guard lock(mutex_);
    replies_[command] = std::move(reply);
}

// Sets the remaining count rather than adding to it; HandleCommand() counts it down, and 0 lifts
// an earlier setting.
void AnalyserSimulator::DropReplies(const std::string& command, int count)
{
    std::lock_guard lock(mutex_);
    drops_[command] = count;
}

void AnalyserSimulator::DelayReplies(const std::string& command, int delayMs, int count)
{
    std::lock_guard lock(mutex_);
    // The pair holds the delay first and the number of sends still to be delayed second.
    delays_[command] = { delayMs, count };
}

void AnalyserSimulator::SetBlockFaults(
    std::size_t index, std::vector<BlockFault> faults, const std::string& command)
{
    std::lock_guard lock(mutex_);
    // Block indexes count from 0. An empty command is the entry SendBlocks() falls back on when
    // the command has none of its own for that block.
    blockFaults_[{ command, index }] = std::move(faults);
}

void AnalyserSimulator::SetSentBlockAnswers(std::string digits)
{
    std::lock_guard lock(mutex_);
    sentBlockAnswers_ = std::move(digits);
}

int AnalyserSimulator::Sends(const std::string& command) const
{
    std::lock_guard lock(mutex_);
    auto found = sends_.find(command);
    // Sends whose reply was dropped count too, since HandleCommand() counts before it decides on
    // the answer.
    return found == sends_.end() ? 0 : found->second;
}

int AnalyserSimulator::Escapes() const
{
    std::lock_guard lock(mutex_);
    return escapes_;
}

std::string AnalyserSimulator::LibraryAnswers() const
{
    std::lock_guard lock(mutex_);
    return libraryAnswers_;
}

// Polls instead of holding the lock, which would keep the analyser thread from adding answers. Two
// answers such as "0\r1\r" make a length of 4; on a timeout the result is shorter than asked for.
std::string AnalyserSimulator::WaitForAnswers(std::size_t length, int timeoutMs) const
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string answers = LibraryAnswers();
    while (answers.size() < length && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        answers = LibraryAnswers();
    }
    return answers;
}

std::vector<AnalyserSimulator::Bytes> AnalyserSimulator::ReceivedBlocks() const
{
    std::lock_guard lock(mutex_);
    return receivedBlocks_;
}

int AnalyserSimulator::ReceivedBlockTransmissions() const
{
    std::lock_guard lock(mutex_);
    return receivedTransmissions_;
}

AnalyserSimulator::Bytes AnalyserSimulator::ReceivedBlockFlags() const
{
    std::lock_guard lock(mutex_);
    return receivedFlags_;
}

void AnalyserSimulator::SetBlockDelayMs(int ms)
{
    std::lock_guard lock(mutex_);
    blockDelayMs_ = ms;
}

void AnalyserSimulator::SilenceAfter(const std::string& command)
{
    std::lock_guard lock(mutex_);
    silenceAfter_ = command;
}

std::optional<std::chrono::steady_clock::time_point> AnalyserSimulator::SilentSince() const
{
    std::lock_guard lock(mutex_);
    return silentSince_;
}

void AnalyserSimulator::SleepMs(int ms)
{
    line_.SleepMs(ms);
}

bool AnalyserSimulator::ReadByte(std::uint8_t& byte, int timeoutMs)
{
    // One deadline covers the whole call, so discarded bytes do not prolong the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left can already be negative after a discarded byte; it is raised to 0 so that
        // the line gets one last read without waiting.
        if (!line_.ReadByte(byte, std::max<int>(0, static_cast<int>(left.count()))))
            return false;
        // A byte sent at another rate than the analyser's is garbage to it.
        int listen = ListenRate();
        // The test for 0 is needed on its own: LineRate() also returns 0 for a rate outside the
        // table, and the two zeros would otherwise count as a match.
        if (listen != 0 && LineRate() == listen)
            return true;
    }
}

std::string AnalyserSimulator::ReadAnswer(int timeoutMs)
{
    std::string answer;
    std::uint8_t byte = 0;
    // The timeout applies to each of the two bytes, so an answer can take nearly twice as long.
    // Whatever arrived is logged and returned, even when it is incomplete.
    while (answer.size() < 2 && ReadByte(byte, timeoutMs))
        answer.push_back(static_cast<char>(byte));
    std::lock_guard lock(mutex_);
    libraryAnswers_ += answer;
    return answer;
}

void AnalyserSimulator::Write(const Bytes& bytes)
{
    line_.Write(bytes);
}

void AnalyserSimulator::Write(const std::string& text)
{
    line_.Write(text);
}

void AnalyserSimulator::Run()
{
    std::string line;
    std::uint8_t byte = 0;
    while (!line_.Stopping()) {
        // The short wait brings the loop back to check for the stop while the line is idle.
        if (!ReadByte(byte, 100))
            continue;
        if (byte == kEsc) {
            std::lock_guard lock(mutex_);
            ++escapes_;
            // An escape discards the command typed so far, so the next byte starts a new one.
            line.clear();
        } else if (byte == '#' && line.empty()) {
            // Takes the block's bytes off the line itself, its closing carriage return included,
            // so that they are not read as a command. A '#' further into a line is ordinary text.
            ReceiveBlockFromLibrary();
        } else if (byte == kCr) {
            HandleCommand(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(byte));
        }
    }
}

// The caller must hold the mutex: this reads the settings and "HO" changes the status, so that a
// status of 0 is reported as 256 afterwards. A command not listed gets the bare acknowledgement.
AnalyserSimulator::Reply AnalyserSimulator::BuiltInReply(const std::string& line)
{
    Reply reply;
    if (line == "ID")
        reply.text = identity_ + "\r";
    else if (line == "IM")
        reply.text = mode_ + "\r";
    else if (line == "IS")
        reply.text = std::to_string(status_) + "\r";
    else if (line == "HO")
        status_ |= 0x100;
    else if (line == "GS")
        reply.text = std::to_string(revision_) + "\r2\rQ5X-FW,3.04\r";
    return reply;
}

void AnalyserSimulator::HandleCommand(const std::string& line)
{
    Reply reply;
    int delayMs = 0;
    {
        std::lock_guard lock(mutex_);
        ++sends_[line];
        // A dropped send ends here: it uses up no delay, changes no rate and does not trigger the
        // silence.
        if (auto drop = drops_.find(line); drop != drops_.end() && drop->second > 0) {
            --drop->second;
            return;
        }
        if (auto delay = delays_.find(line); delay != delays_.end() && delay->second.second > 0) {
            --delay->second.second;
            delayMs = delay->second.first;
        }
        // A scripted reply replaces the built-in one with its side effect, so a scripted "HO"
        // leaves the status as it was.
        auto own = replies_.find(line);
        reply = own != replies_.end() ? own->second : BuiltInReply(line);
    }
    // Sleeps on without the lock, so tests can still change settings and read counters meanwhile.
    if (delayMs > 0)
        SleepMs(delayMs);
    // Only the exact acknowledgement has consequences. "PC 9600" then moves the listening rate to
    // 9600, while a refusal such as "3\r" keeps the old rate and sends no blocks.
    bool acked = reply.ack == "0\r";
    // The new rate holds from the acknowledgement on; nothing arrives before the library
    // has read it.
    if (acked && line.starts_with("PC "))
        SetListenRate(std::atoi(line.c_str() + 3));
    Write(reply.ack + reply.text);
    if (acked && !reply.blocks.empty())
        SendBlocks(line, reply.blocks);
    std::lock_guard lock(mutex_);
    // Comes after the blocks so that they still go out in full. The empty string means no silence
    // is set, so the empty command cannot trigger it. The rate is assigned directly because
    // SetListenRate() would lock the mutex a second time.
    if (!silenceAfter_.empty() && line == silenceAfter_) {
        listenRate_ = 0;
        silentSince_ = std::chrono::steady_clock::now();
    }
}

// GCC 12 reports the copies of std::vector's insert it inlines here, after a list-initialised
// vector, as reading and writing out of bounds; they stay within both vectors.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
void AnalyserSimulator::SendBlocks(const std::string& command, const std::vector<Bytes>& blocks)
{
    // The library must announce that it is ready before the first block; another answer, or none
    // in time, abandons the transfer.
    if (ReadAnswer(kAnswerWaitMs) != "0\r")
        return;
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        const Bytes& payload = blocks[index];
        bool last = index + 1 == blocks.size();
        // Repeats the same block until it is accepted, taking the next fault each time. With the
        // faults FlipByte and Drop, the first transmission is damaged, the second is missing and
        // the third arrives whole.
        for (std::size_t transmission = 0;; ++transmission) {
            BlockFault fault = BlockFault::None;
            int delayMs = 0;
            {
                std::lock_guard lock(mutex_);
                auto faults = blockFaults_.find({ command, index });
                if (faults == blockFaults_.end())
                    faults = blockFaults_.find({ std::string(), index });
                if (faults != blockFaults_.end() && transmission < faults->second.size())
                    fault = faults->second[transmission];
                delayMs = blockDelayMs_;
            }
            if (delayMs > 0)
                SleepMs(delayMs);
            // The body is the flag for the last block, the length in two bytes with the high one
            // first, and the data. A last block of 300 bytes starts 0x01, 0x01, 0x2C.
            Bytes body { static_cast<std::uint8_t>(last ? 1 : 0) };
            std::size_t length = fault == BlockFault::Oversize ? kOversizeLength : payload.size();
            body.push_back(static_cast<std::uint8_t>(length >> 8));
            body.push_back(static_cast<std::uint8_t>(length & 0xFF));
            body.insert(body.end(), payload.begin(), payload.end());
            // Changes the size only for an oversize block, which is filled up so that the data
            // sent agrees with the length announced.
            body.resize(3 + length, 0x55);
            std::uint16_t crc = SimulatorCrc(body.data(), body.size());
            body.push_back(static_cast<std::uint8_t>(crc >> 8));
            body.push_back(static_cast<std::uint8_t>(crc & 0xFF));
            // Done after the CRC was computed, so that the two disagree. With 4 payload bytes the
            // index is 5, the third of them; without payload the last CRC byte changes.
            if (fault == BlockFault::FlipByte)
                body[payload.empty() ? body.size() - 1 : 3 + payload.size() / 2] ^= 0x40;
            Bytes frame { '0', kCr, '#', '0' };
            frame.insert(frame.end(), body.begin(), body.end());
            frame.push_back(kCr);
            // A dropped block still waits for an answer below, so it is sent again only if the
            // library asks for it with "1\r".
            if (fault != BlockFault::Drop)
                Write(frame);
            std::string answer = ReadAnswer(kAnswerWaitMs);
            if (answer == "0\r")
                break;
            if (answer != "1\r")
                return;
        }
    }
}
#pragma GCC diagnostic pop

void AnalyserSimulator::ReceiveBlockFromLibrary()
{
    constexpr int kByteWaitMs = 1000;
    Bytes header;
    std::uint8_t byte = 0;
    // Run() has already taken the '#'. The header is a '0', the flags byte and the two length
    // bytes.
    while (header.size() < 4 && ReadByte(byte, kByteWaitMs))
        header.push_back(byte);
    // A frame that breaks off or starts otherwise gets no answer and is not counted as a
    // transmission.
    if (header.size() < 4 || header[0] != '0')
        return;
    std::size_t length = std::size_t(header[2]) << 8 | header[3];
    Bytes rest;
    // Three bytes follow the data: two of CRC and the carriage return. For a length of 3, the data
    // is at 0 to 2, the CRC at 3 and 4, and the return at 5.
    while (rest.size() < length + 3 && ReadByte(byte, kByteWaitMs))
        rest.push_back(byte);
    if (rest.size() < length + 3)
        return;
    // The CRC covers flags, length and data, but not the leading '0'.
    Bytes checked(header.begin() + 1, header.end());
    checked.insert(checked.end(), rest.begin(), rest.begin() + static_cast<long>(length));
    std::uint16_t crc = static_cast<std::uint16_t>(rest[length] << 8 | rest[length + 1]);
    bool good = crc == SimulatorCrc(checked.data(), checked.size()) && rest[length + 2] == kCr;
    char answer = good ? '0' : '1';
    {
        std::lock_guard lock(mutex_);
        ++receivedTransmissions_;
        if (good) {
            receivedBlocks_.emplace_back(rest.begin(), rest.begin() + static_cast<long>(length));
            receivedFlags_.push_back(header[1]);
        }
        // A scripted digit overrides only the answer. A good block told '1' is already stored, so
        // it appears again when the library repeats it.
        if (!sentBlockAnswers_.empty()) {
            answer = sentBlockAnswers_.front();
            sentBlockAnswers_.erase(0, 1);
        }
    }
    if (answer != '-')
        Write(std::string { answer, static_cast<char>(kCr) });
}

} // namespace q5x::test
