#pragma once

#include "PseudoTerminal.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace q5x::test {

// Plays a Q5x analyser on the master side of a pseudo-terminal; the code under test opens
// the slave. It listens at one line rate (bytes that arrive while the slave is set to
// another rate are lost, as on a real line), answers the command set, sends and receives
// checksummed blocks, and injects faults on demand.
class AnalyserSimulator {
public:
    using Bytes = std::vector<std::uint8_t>;

    // What the analyser sends for one command: the acknowledgement (or a refusal such as
    // "3\r"), the text after it, and blocks, sent once the library says it is ready.
    struct Reply {
        Reply(std::string ack = "0\r", std::string text = {}, std::vector<Bytes> blocks = {})
            : ack(std::move(ack)), text(std::move(text)), blocks(std::move(blocks))
        {
        }
        std::string ack;
        std::string text;
        std::vector<Bytes> blocks;
    };

    // What goes wrong with one transmission of a block sent to the library.
    enum class BlockFault {
        None,
        FlipByte, // one byte of the payload (or of the CRC when there is none) changed
        Oversize, // announces and sends 3,000 payload bytes
        Drop, // nothing is sent
    };

    AnalyserSimulator();
    ~AnalyserSimulator();
    AnalyserSimulator(const AnalyserSimulator&) = delete;
    AnalyserSimulator& operator=(const AnalyserSimulator&) = delete;

    const std::string& SlavePath() const { return line_.SlavePath(); }

    // 0: the analyser never answers.
    void SetListenRate(int rate);
    int ListenRate() const;
    // The rate the code under test set on the slave; 0 when it is not one of the table.
    int LineRate() const;

    void SetIdentity(std::string identity);
    void SetMode(std::string mode);
    // Bit 8 (256) is the hold flag; "HO" sets it.
    void SetStatus(int status);
    void SetRevision(int revision);
    // Replaces the built-in answer to a command ("" is the empty line of the rate search).
    void SetReply(const std::string& command, Reply reply);
    // The next count sends of the command bring no answer at all.
    void DropReplies(const std::string& command, int count);
    // The next count sends of the command are answered after delayMs (wall clock).
    void DelayReplies(const std::string& command, int delayMs, int count);
    // Faults for the successive transmissions of block `index` of a reply (of the command
    // named, or of any); further transmissions go through unharmed.
    void SetBlockFaults(
        std::size_t index, std::vector<BlockFault> faults, const std::string& command = {});
    // Answers to the blocks the library sends, one digit each in order ('-': no answer);
    // when they run out, a good block is answered '0' and a bad one '1'.
    void SetSentBlockAnswers(std::string digits);
    // A pause before each block sent to the library, to watch a transfer in progress.
    void SetBlockDelayMs(int ms);
    // Once its answer to `command` is out (blocks included), the analyser answers nothing
    // more, as one switched off or unplugged; SilentSince() tells when that began.
    void SilenceAfter(const std::string& command);
    std::optional<std::chrono::steady_clock::time_point> SilentSince() const;

    int Sends(const std::string& command) const;
    int Escapes() const;
    // Every two-character answer the library gave while blocks were sent to it.
    std::string LibraryAnswers() const;
    // The answers once they are at least `length` characters long, or after timeoutMs.
    std::string WaitForAnswers(std::size_t length, int timeoutMs) const;
    // Payloads of the blocks the library sent whose CRC matched, and how many arrived.
    std::vector<Bytes> ReceivedBlocks() const;
    int ReceivedBlockTransmissions() const;
    // Flags bytes of the received blocks, in order.
    Bytes ReceivedBlockFlags() const;

private:
    void Run();
    bool ReadByte(std::uint8_t& byte, int timeoutMs);
    std::string ReadAnswer(int timeoutMs);
    void Write(const std::string& text);
    void Write(const Bytes& bytes);
    void HandleCommand(const std::string& line);
    Reply BuiltInReply(const std::string& line);
    void SendBlocks(const std::string& command, const std::vector<Bytes>& blocks);
    void ReceiveBlockFromLibrary();
    void SleepMs(int ms);

    test_support::PseudoTerminal line_;

    mutable std::mutex mutex_;
    int listenRate_ = 115200;
    std::string identity_ = "DREXO Q57 V2.10";
    std::string mode_ = "LOGGER";
    int status_ = 0;
    int revision_ = 2;
    std::map<std::string, Reply> replies_;
    std::map<std::string, int> drops_;
    std::map<std::string, std::pair<int, int>> delays_;
    std::map<std::pair<std::string, std::size_t>, std::vector<BlockFault>> blockFaults_;
    std::string sentBlockAnswers_;
    int blockDelayMs_ = 0;
    std::string silenceAfter_;
    std::optional<std::chrono::steady_clock::time_point> silentSince_;
    std::map<std::string, int> sends_;
    int escapes_ = 0;
    std::string libraryAnswers_;
    std::vector<Bytes> receivedBlocks_;
    Bytes receivedFlags_;
    int receivedTransmissions_ = 0;

    std::thread thread_;
};

// CRC-16/XMODEM computed bit by bit, independent of the library's.
std::uint16_t SimulatorCrc(const std::uint8_t* bytes, std::size_t count);

} // namespace q5x::test
