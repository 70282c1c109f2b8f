#pragma once
// Plays the KS6250 recorder on the master side of a pseudo-terminal, at 500000 Bd only: it
// echoes every character of a "?" command but the last, answers the last one from its
// settings, changes them by the step commands, and hands the line to lrzsz's sx for the
// memory transfer.
#include "PseudoTerminal.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

struct RecorderState {
    // The top bits of the first and third bytes of the "?I" reply: the recorder variant.
    std::uint8_t variantHigh = 0x80, variantLow = 0x40;
    int minutes = 10, seconds = 0, flicker = 10;
    int dip = 200, swell = 250, transient = 132;
    bool circular = true;
    int interruptionFlags = 1, interruptionsOn = 1;
    std::string firmware = "1.25";
    std::string serial = "1234567";
    std::uint32_t memorySize = 2097152;
    bool answersIdentification = true;
    bool silent = false; // neither echoes nor answers
    bool erases = true; // false: echoes "?B" and keeps its memory
    std::array<int, 6> clock { 12, 34, 56, 10, 11, 12 }; // h, min, s, day, month, year - 2000
    std::vector<std::uint8_t> memory;
    int restarts = 0; // "?E" received
    // Memory blocks (from 1) whose every packet is lost on the way or arrives spoiled, as
    // blocks the recorder cannot get across.
    enum class BlockFault { Drop, Spoil };
    std::map<int, BlockFault> blockFaults;
    // From this memory block (from 1) on nothing passes the line either way and the recorder
    // answers nothing more, as one unplugged in the middle of the transfer; 0: never.
    int deadFromBlock = 0;
};

class RecorderSimulator {
public:
    RecorderSimulator();
    ~RecorderSimulator();
    RecorderSimulator(const RecorderSimulator&) = delete;
    RecorderSimulator& operator=(const RecorderSimulator&) = delete;

    const std::string& SlavePath() const { return line_.SlavePath(); }

    RecorderState State() const;
    void SetState(RecorderState state);
    // How often a whole command arrived; "C" counts the transfers started.
    int Received(const std::string& command) const;

private:
    void Run();
    void HandleByte(std::uint8_t byte, std::string& command);
    std::vector<std::uint8_t> Answer(const std::string& command);
    void Transfer();
    // Relays the sender's bytes, each whole packet through the block faults.
    void Relay(std::uint8_t byte, std::vector<std::uint8_t>& packet,
        std::vector<std::uint8_t>& toProgram, int& blocks);

    PseudoTerminal line_;
    std::filesystem::path dir_;
    mutable std::mutex mutex_;
    RecorderState state_;
    std::map<std::string, int> received_;
    std::thread thread_;
};

} // namespace test_support
