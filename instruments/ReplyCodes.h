#pragma once
// The codes a protocol's OnFinished reports. A finished identification or download reports the
// instrument's type character; the identification has codes of its own for what it found
// without a download to follow; 0 is a conversation that broke off.
#include "model/Instrument.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace instruments::reply {

inline constexpr int Broken = 0;
// The recorder went silent at a closing command (erase, restart) after its download: what was
// downloaded is whole, the recorder's state unknown. Outside the range of type characters.
inline constexpr int ClosingUnanswered = 0x100;
// The line died during a download: what arrived is kept, with a notice of where it ends; the
// rest is still in the instrument.
inline constexpr int BrokenOff = 0x101;
// A download ended well: the type character of its instrument.
inline constexpr int Recorder = InstrumentCode(Instrument::Recorder6250);
inline constexpr int ClampMeter = InstrumentCode(Instrument::ClampMeter582);
inline constexpr int Logger = InstrumentCode(Instrument::Logger6280);
// A recorder of the settings dialect that ends its download with this code.
inline constexpr int RecorderSettingsDialect = 'S';

// ---- Characters of the recorders' replies ----
// Every answer of a recorder starts with the echo of the question mark that asked it.
inline constexpr std::uint8_t RecorderEcho = '?';
// Some firmware answers the flicker-interval question without the echo, its letter first.
inline constexpr std::uint8_t FlickerIntervalEcho = 'F';

// ---- The identification's own codes ----
inline constexpr int NothingFound = InstrumentCode(Instrument::Unknown);
// The instrument is measuring and takes no commands now.
inline constexpr int Busy = 'L';
// A logger whose firmware is older than the download needs.
inline constexpr int OldLoggerFirmware = 'X';
// Recorders the recorder probe tells apart.
inline constexpr int RecorderQzp = 'R';
inline constexpr int RecorderOmbra = 'N';
inline constexpr int RecorderMulti = 'T';
inline constexpr int RecorderNt = InstrumentCode(Instrument::RecorderT);
inline constexpr int RecorderSt = InstrumentCode(Instrument::RecorderS);
// Older analysers the logger probe tells apart.
inline constexpr int AnalyserH7W = InstrumentCode(Instrument::H7W);
inline constexpr int AnalyserH7W3 = 'a';
inline constexpr int AnalyserH7V = 'P';

// Instruments that are recognised but whose protocol this program does not have. The NT and
// ST recorders are not among them: they are answered as if nothing had been found.
inline constexpr std::array<int, 10> Unsupported { AnalyserH7W, 'D',
    InstrumentCode(Instrument::TorvanH), RecorderOmbra, AnalyserH7V, 'Q', RecorderQzp,
    RecorderMulti, AnalyserH7W3, 'q' };

constexpr bool IsUnsupported(int code)
{
    return std::find(Unsupported.begin(), Unsupported.end(), code) != Unsupported.end();
}

} // namespace instruments::reply
