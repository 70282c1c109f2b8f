#pragma once

#include "q5xlib/DrexoQ5x.h"
#include "q5xlib/LinkClock.h"
#include "q5xlib/PortBindings.h"
#include "q5xlib/SerialPort.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace q5x {

// The one connection to an analyser: the port, timed reads and writes, the rate search, the
// acknowledged commands, block transfers and the instrument checks the exports share. Calls
// block on the caller's thread and must not overlap, except the progress counters, which
// another thread may read at any time.
class AnalyserLink {
public:
    // Two-character answers, reply fields, and received blocks with their 3 header bytes.
    static constexpr std::size_t kReplyCapacity = 2012;
    // Longest reply field; the reply buffer keeps room for its NUL.
    static constexpr std::size_t kFieldCapacity = 2000;
    static constexpr std::size_t kIdentityCapacity = 100;
    // Two-byte replies and each byte of a reply field must arrive within this, in ms.
    static constexpr std::uint32_t kReplyLimitMs = 1000;
    // Re-sends of an unacknowledged command, and bad blocks in a row, before giving up.
    static constexpr int kMaxResends = 10;
    static constexpr int kMaxBadBlocksInRow = 10;
    // A block the analyser keeps asking for again is given up after this many re-sends.
    static constexpr int kMaxBlockResends = 10;

    static constexpr std::uint8_t kEsc = 27;
    static constexpr std::uint8_t kCr = 13;

    explicit AnalyserLink(LinkClock clock = LinkClock {});

    PortBindings& Bindings() { return bindings_; }

    // Port and timing.
    Q5xErrorCode OpenPort(int port, int rate);
    Q5xErrorCode ClosePort();
    bool IsOpen() const { return open_; }
    // From any thread: reads and writes fail at once until Resume, so a running call ends
    // within its next wait.
    void Abort() { aborted_.store(true, std::memory_order_relaxed); }
    void Resume() { aborted_.store(false, std::memory_order_relaxed); }
    bool Aborted() const { return aborted_.load(std::memory_order_relaxed); }
    // A command drew no byte at all through every re-send: the analyser has gone (switched
    // off, unplugged, its line cut). Every later command of this connection fails at once
    // instead of waiting through its own re-sends; opening the port again clears it.
    bool Gone() const { return gone_; }
    bool SetPortRate(int rate);
    std::size_t ReadBytes(std::uint8_t* buffer, std::size_t count, std::uint32_t limitMs);
    bool WriteBytes(const void* bytes, std::size_t count);
    bool WriteRaw(const void* bytes, std::size_t count);
    bool WriteBytes(std::string_view text) { return WriteBytes(text.data(), text.size()); }
    void DrainInput();
    std::uint64_t NowMs() const { return clock_.NowMs(); }
    std::uint64_t ElapsedSince(std::uint64_t startMs) const { return clock_.NowMs() - startMs; }
    void BusyWait(std::uint32_t ms) const { clock_.Sleep(ms); }

    // Rate handling.
    Q5xErrorCode SearchRate();
    Q5xErrorCode SwitchInstrumentRate(int rate);

    // Commands and replies.
    bool SendCommand(std::string_view text);
    bool ResendCommand();
    bool CommandAcked(std::string_view text);
    bool CommandAckedOrRefused(std::string_view text);
    // buffer holds capacity + 1 bytes; the field is NUL-terminated in every case.
    bool ReadField(char* buffer, std::size_t capacity, std::uint32_t limitMs);
    bool ReadReplyLine();
    bool ReadReplyNumber(std::int32_t& value);
    bool ReadAck(std::uint32_t limitMs);
    int ReadDigitReply(std::uint32_t limitMs);
    // The reply buffer as text up to its first NUL.
    std::string_view ReplyText() const;

    // Block transfer. The caller has sent the starting command, read the number after it
    // and set BytesReceived to 0. Whatever the end, the file holds the payloads accepted
    // before it, in order: a prefix of the analyser's reply.
    enum class TransferEnd {
        Whole,
        // The block asked for kept arriving damaged until the transfer was abandoned.
        FailedCheck,
        // Nothing came for it, or the line, the file or the caller ended the transfer.
        NotSent,
    };
    TransferEnd ReceiveTransfer(std::FILE* file);
    bool ReceiveBlocks(std::FILE* file) { return ReceiveTransfer(file) == TransferEnd::Whole; }
    bool ReceiveBlock(std::FILE* file, std::uint16_t& length, bool& last);
    // False, and nothing sent, for more than one frame's data (kMaxSentData).
    bool SendBlock(const std::uint8_t* data, std::size_t length, bool last);

    std::uint32_t StoreSize() const { return storeSize_.load(std::memory_order_relaxed); }
    void SetStoreSize(std::uint32_t size) { storeSize_.store(size, std::memory_order_relaxed); }
    std::uint32_t BytesReceived() const { return bytesReceived_.load(std::memory_order_relaxed); }
    void SetBytesReceived(std::uint32_t n) { bytesReceived_.store(n, std::memory_order_relaxed); }
    std::uint32_t BlockFailures() const { return blockFailures_.load(std::memory_order_relaxed); }

    // Instrument checks shared by the exports; each returns a result code.
    Q5xErrorCode ReadIdentity(char* buffer);
    Q5xErrorCode CheckIdentity();
    Q5xErrorCode QueryRevision(std::int32_t& revision);
    Q5xErrorCode CheckRevision();
    Q5xErrorCode CheckMode();
    Q5xErrorCode CheckHold();
    Q5xErrorCode QueryMode(std::int32_t& index);
    Q5xErrorCode HoldInstrument();
    std::int32_t DataRevision() const { return dataRevision_; }

private:
    bool AckedWithResends(std::string_view text, bool refusalEnds);

    LinkClock clock_;
    PortBindings bindings_;
    SerialPort port_;
    int requestedRate_ = 0;
    bool open_ = false;
    std::array<std::uint8_t, kReplyCapacity> reply_ {};
    std::string command_;

    std::atomic<std::uint32_t> storeSize_ { 0 };
    std::atomic<std::uint32_t> bytesReceived_ { 0 };
    std::atomic<std::uint32_t> blockFailures_ { 0 };
    std::atomic<bool> aborted_ { false };
    bool gone_ = false;
    // Every byte read from the line, so that a command can tell silence from a wrong answer.
    std::uint64_t bytesHeard_ = 0;
    std::int32_t dataRevision_ = 0;
};

} // namespace q5x
