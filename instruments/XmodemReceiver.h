#pragma once
// The receiving end of an XMODEM-1K transfer with CRC. A pure state machine: its owner hands
// it the bytes of the line and the time-outs of its response timer, sends what each step
// returns and restarts the timer after every step that does not end the transfer.
// A block the sender cannot get across is acknowledged unreceived, so that every later block
// is still asked for: it stays zero in the image, at its place, and is named as lost.
#include "instruments/LostPieces.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace instruments {

class XmodemReceiver {
public:
    static constexpr std::uint8_t SOH = 0x01;
    static constexpr std::uint8_t STX = 0x02;
    static constexpr std::uint8_t EOT = 0x04;
    static constexpr std::uint8_t ACK = 0x06;
    static constexpr std::uint8_t NAK = 0x15;
    static constexpr std::uint8_t CAN = 0x18;
    static constexpr char RequestCrc = 'C';

    // Time-outs before the first packet: each sends "C" again.
    static constexpr int MaxStartRequests = 10;
    // Time-outs in a row while blocks are outstanding: each sends NAK; the next one gives the
    // block up.
    static constexpr int MaxResends = 3;
    // Bad packets in a row (check, number) before the block due is given up; the sender's own
    // limit is eleven tries.
    static constexpr int MaxBadPackets = 10;
    // Blocks given up in a row for silence before the sender counts as gone and the transfer
    // fails: XMODEM has no other way to tell a silent block from a dead line, so this bounds
    // the wait at about (MaxResends + 1) x (MaxSilentBlocks + 1) response times.
    static constexpr int MaxSilentBlocks = 3;

    enum class State { Idle, Receiving, Succeeded, Failed };

    struct Step {
        std::string send; // to the sender, as is
        bool progressed = false; // a new block was taken
    };

    // A transfer of totalBytes; the image is reserved for it once. `log` gets lines in the
    // user's language.
    explicit XmodemReceiver(
        std::uint32_t totalBytes, std::function<void(const std::string&)> log = {});

    // The first request; "C" asks for CRC packets.
    Step Start();
    Step BytesReceived(const std::uint8_t* bytes, std::size_t count);
    Step TimedOut();

    State GetState() const { return state_; }
    bool Finished() const { return state_ == State::Succeeded || state_ == State::Failed; }
    std::uint32_t BlocksReceived() const { return blocksReceived_; }
    std::uint32_t BlocksExpected() const { return blocksExpected_; }
    std::int32_t Percent() const;
    // Bytes of the packet being assembled.
    std::uint32_t PendingCount() const { return static_cast<std::uint32_t>(packet_.size()); }
    // The received data; cut to the announced size once the transfer succeeded.
    const std::vector<std::uint8_t>& Image() const { return image_; }
    std::vector<std::uint8_t> TakeImage() { return std::move(image_); }
    // The blocks given up (kind 0), zero in the image.
    const LostPieces& Lost() const { return lost_; }
    // Blocks up to the last one the sender sent anything of: the silent ones after it went with
    // a line that died.
    std::uint32_t BlocksHeard() const { return blocksHeard_; }
    // What the transfer waits for now, in the user's language.
    std::string Waiting() const;
    // Every kind of line Waiting() gives, with the largest numbers of a transfer of `blocks`.
    static std::vector<std::string> WaitingTexts(std::uint32_t blocks);
    static constexpr std::size_t BlockBytes = 1024;

private:
    Step packetComplete();
    Step endOfTransmission();
    Step rejectPacket(const char* reason); // null: none logged
    // Acknowledges the block due without its data and leaves its bytes zero.
    Step giveUpBlock(LostPieces::Loss loss);
    std::string dueBlockName() const; // "memory block 3 of 10", in the user's language
    Step cancel();
    void log(const char* english, std::initializer_list<std::string> values = {}) const;
    std::uint8_t expectedNumber() const { return static_cast<std::uint8_t>(blocksReceived_ + 1); }
    bool allReceived() const { return image_.size() >= totalBytes_; }

    std::uint32_t totalBytes_;
    std::uint32_t blocksExpected_;
    std::function<void(const std::string&)> log_;
    State state_ = State::Idle;
    std::vector<std::uint8_t> image_;
    std::vector<std::uint8_t> packet_;
    std::size_t packetLength_ = 0; // of the packet being assembled; 0 between packets
    std::uint32_t blocksReceived_ = 0;
    bool anyPacket_ = false;
    int startRequests_ = 0;
    int resends_ = 0;
    int badPackets_ = 0;
    int silentBlocks_ = 0;
    std::uint32_t blocksHeard_ = 0;
    LostPieces lost_;
};

} // namespace instruments
