#pragma once
// The instrument behind a log, stored in files as the one character that is its value. An
// instrument the program knows is declared here once: its value and its model name below.
#include <string_view>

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

// The model as summaries and reports name it; empty for a value that is no instrument of its
// own (a settings dialect, an unknown type).
constexpr std::string_view InstrumentModelName(Instrument instrument)
{
    switch (instrument) {
    case Instrument::Recorder6250:
        return "DREXO KS6250";
    case Instrument::ClampMeter582:
        return "DREXO 582";
    case Instrument::AnalyserLogStore:
        return "DREXO Q57/Q58";
    case Instrument::AnalyserQ56:
        return "DREXO Q56-II";
    case Instrument::Logger6280:
        return "DREXO 6280";
    default:
        return {};
    }
}

// Whether the instrument records voltage events (dips, swells, interruptions): the clamp meter
// logs measurements only, so a log of it holding none says nothing about the supply.
constexpr bool InstrumentRecordsEvents(Instrument instrument)
{
    return instrument != Instrument::ClampMeter582;
}

// Whether the instrument's periods without measurements stop every channel, whatever channel
// they name: the recorder stops measuring altogether and names channel 0.
constexpr bool GapsStopEveryChannel(Instrument instrument)
{
    return instrument == Instrument::Recorder6250;
}

// Whether the instrument is the recorder, of any of its types: it writes THD, harmonics and
// short-term flicker every flicker interval of its own, whatever its recording interval.
constexpr bool KeepsAFlickerInterval(Instrument instrument)
{
    return instrument == Instrument::Recorder6250 || instrument == Instrument::RecorderT ||
        instrument == Instrument::RecorderS || instrument == Instrument::RecorderTypeT;
}

// Every character is kept: a file may name an instrument this program does not know.
constexpr Instrument InstrumentFromCode(char code)
{
    return static_cast<Instrument>(code);
}
