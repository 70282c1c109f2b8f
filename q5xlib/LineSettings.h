#pragma once

#include <array>
#include <termios.h>

namespace q5x {

// The rates the analyser can listen at, in the order the rate search tries them.
inline constexpr std::array<int, 8> RateTable { 19200, 115200, 57600, 38400, 9600, 4800, 2400,
    1200 };

bool IsTableRate(int rate);
// B-constant for a rate of RateTable; B0 for any other.
speed_t SpeedFor(int rate);
// Rate of a B-constant of RateTable; 0 for any other.
int RateFor(speed_t speed);

// Every line setting the analyser needs, applied to settings read from the device: raw
// binary bytes, 8 data bits, no parity, one stop bit, no hardware or XON/XOFF flow control,
// reads that return at once with whatever has arrived. Other flags keep their values.
// Returns false for a rate outside RateTable.
bool ApplyLineSettings(termios& settings, int rate);

// DTR and RTS are raised where the line has them; a line without modem lines (a
// pseudo-terminal) refuses, which is not an error.
void RaiseModemLines(int fd);

} // namespace q5x
