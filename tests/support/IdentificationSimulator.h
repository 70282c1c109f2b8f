#pragma once

#include "PseudoTerminal.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace test_support {

// Plays an instrument to the identification probes on the master side of a pseudo-terminal.
// It answers only the probe of its own family, and only at that probe's line rate: the
// recorder probe at 500000 Bd, the brace commands at 115200 Bd. Everything else it ignores.
class IdentificationSimulator {
public:
    enum class Kind {
        Silent, // answers nothing
        Recorder, // echoes '?' and answers "I" with RecorderBytes
        Logger, // eleven "{ok}", "{102,...}", then VersionReply and IdReply
        ClampMeter, // "{ok}" then "{250,...}"
        Busy, // "{ok}" then "{busy}"
        Stray, // answers "\r" with a text without "{ok}"
    };

    explicit IdentificationSimulator(Kind kind = Kind::Silent);
    ~IdentificationSimulator();
    IdentificationSimulator(const IdentificationSimulator&) = delete;
    IdentificationSimulator& operator=(const IdentificationSimulator&) = delete;

    const std::string& SlavePath() const { return line_.SlavePath(); }

    void SetKind(Kind kind);
    void SetRecorderBytes(std::array<std::uint8_t, 3> bytes);
    void SetVersionReply(std::string reply);
    void SetIdReply(std::string reply);

    // How often a command arrived ("\r" is "", the recorder's "?" and "I" by themselves).
    int Received(const std::string& command) const;

private:
    void Run();
    void HandleRecorderByte(std::uint8_t byte);
    void HandleBraceCommand(const std::string& command);
    Kind CurrentKind() const;

    PseudoTerminal line_;
    mutable std::mutex mutex_;
    Kind kind_;
    std::array<std::uint8_t, 3> recorderBytes_ { 0x80, 0x00, 0x00 };
    std::string versionReply_ = "Drexo 6280, PQ logger, V01.10\r\n";
    std::string idReply_ = "{ID, 6280A1234567}\r\n";
    std::map<std::string, int> received_;
    std::thread thread_;
};

} // namespace test_support
