#pragma once
// The instrument behind a log, stored in files as the one character that is its value.

enum class Instrument : char {
    Recorder6250 = '1',
    ClampMeter582 = '3',
    AnalyserLogStore = '4', // Q57/Q58 analysers
    AnalyserQ56 = '5', // second-generation Q56 analysers
    Logger6280 = 'F',
    Unknown = '?',
    // Settings dialects of older files; the last two double the recorder's voltage scale.
    TorvanH = 'H',
    H7W = 'A',
    RecorderT = 't',
    RecorderS = 's',
    // A type some files carry; its harmonics are read with the logger's order count.
    LoggerLowerCase = 'f',
    // A recorder type whose transient samples are scaled by 1000 rather than 2500.
    RecorderTypeT = 'T',
};

constexpr char InstrumentCode(Instrument instrument)
{
    return static_cast<char>(instrument);
}

// Every character is kept: a file may name an instrument this program does not know.
constexpr Instrument InstrumentFromCode(char code)
{
    return static_cast<Instrument>(code);
}
