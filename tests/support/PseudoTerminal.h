#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <termios.h>
#include <vector>

namespace test_support {

// The master side of a pseudo-terminal for instrument simulators; the code under test opens
// SlavePath() like a serial device. The slave stays open here too, so the line survives the
// closes of the code under test and its settings can be read.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& SlavePath() const { return slavePath_; }

    // The output speed the code under test set on the slave (a B-constant); B0 when unreadable.
    speed_t LineSpeed() const;

    // One byte from the code under test; false after timeoutMs or once Stop() was called.
    bool ReadByte(std::uint8_t& byte, int timeoutMs);
    void Write(const std::vector<std::uint8_t>& bytes);
    void Write(const std::string& text);
    // Until Stop(): hands every "\r"-ended command to `handle`. Bytes sent at any other line
    // speed than `speed` reach the instrument as noise and drop the command begun.
    void ServeCommands(speed_t speed, const std::function<void(const std::string&)>& handle);
    // Sleeps, but returns at once when Stop() is called.
    void SleepMs(int ms);

    // Ends every wait; a simulator thread calls no more reads after this.
    void Stop();
    bool Stopping() const { return stop_; }

private:
    int master_ = -1;
    int slave_ = -1;
    int wake_ = -1;
    std::string slavePath_;
    std::atomic<bool> stop_ { false };
};

} // namespace test_support
