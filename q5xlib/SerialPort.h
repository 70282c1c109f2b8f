#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace q5x {

// A serial device held open exclusively with the analyser's line settings. Reads never
// block; the link above does all the timing.
class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // False when the device is missing, busy, not a terminal, or refuses the settings.
    bool Open(const std::string& path, int rate);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Discards pending input and output, then changes only the rate.
    bool SetRate(int rate);
    // Bytes already waiting, at most count: 0 when none, -1 when the line failed or hung up.
    long ReadAvailable(std::uint8_t* buffer, std::size_t count);
    // True when input is waiting before realMs (wall-clock) have passed.
    bool WaitReadable(int realMs);
    bool WriteAll(const std::uint8_t* bytes, std::size_t count, int realMs);

private:
    int fd_ = -1;
};

} // namespace q5x
