#pragma once

#include <array>

// The 21 pages of a log window in tab order. The index is what every part of the program
// means by "page".
namespace LogPage {
enum Index : int {
    Summary,
    Spreadsheet,
    VoltsAmps,
    Statistics,
    DipsSwells,
    EventProf,
    Transients,
    FreqUnbal,
    Power,
    PowerUnbalance,
    Energy,
    EnergyLosses,
    Flicker,
    RVC,
    MainsSign,
    PowerHarm,
    Waveform,
    Inrush,
    Screens,
    NuevosArmonicos,
    WaveEvent,
    Count
};
} // namespace LogPage

struct PageInfo {
    const char* sheetName;
    const char* caption;
    int panel; // index into the window's chart panels, -1 for none
    int chartTop; // pixels above the charts, kept for the page's option bars
    int charts; // charts the page's panel stacks
};

inline constexpr std::array<PageInfo, LogPage::Count> Pages { {
    { "HojaSummary", "Summary", -1, 0, 0 },
    { "HojaSpreadsheet", "Spreadsheet", -1, 0, 0 },
    { "HojaVoltsAmps", "Voltage and Current", 0, 22, 8 },
    { "HojaStatistics", "Statistics", -1, 0, 0 },
    { "HojaDipsSwells", "Dips and Swells", -1, 0, 0 },
    { "HojaEventProf", "Event Profiles", 4, 0, 8 },
    { "HojaTransients", "Transients", 9, 0, 1 },
    { "HojaFreqUnbal", "Frequency / Unbalance", 7, 22, 8 },
    { "HojaPower", "Power", 1, 22, 8 },
    { "HojaPowerUnbalance", "Power Unbalance", 12, 44, 8 },
    { "HojaEnergy", "Energy", 5, 22, 8 },
    { "HojaEnergyLosses", "Energy Losses", 13, 22, 8 },
    { "HojaFlicker", "Flicker", 2, 22, 8 },
    { "HojaRVC", "Rapid Voltage Changes", -1, 0, 0 },
    { "HojaMainsSign", "Mains Signaling", 6, 22, 8 },
    { "HojaPowerHarm", "Power Harmonics", 3, 22, 8 },
    { "HojaWaveform", "Waveform", 10, 0, 1 },
    { "HojaInrush", "Inrush Current", 8, 0, 1 },
    { "HojaScreens", "Screens", -1, 0, 0 },
    { "HojaNuevosArmonicos", "Harmonics", 11, 22, 4 },
    { "HojaWaveEvent", "Wave Event", 14, 22, 1 },
} };

// Pages with their own Max, Avg, Min and Events choice, in the order of the series groups.
inline constexpr std::array<int, 12> SeriesPages { LogPage::VoltsAmps, LogPage::FreqUnbal,
    LogPage::Power, LogPage::MainsSign, LogPage::PowerHarm, LogPage::EventProf, LogPage::Energy,
    LogPage::Inrush, LogPage::NuevosArmonicos, LogPage::PowerUnbalance, LogPage::EnergyLosses,
    LogPage::Flicker };
