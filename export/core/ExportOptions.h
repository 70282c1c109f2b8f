#pragma once
// What one text export reads, taken on the main thread before the worker starts: the
// dialog's choices (ExportOptions) and a read-only view of the log window (ExportLogView).
// The worker touches nothing else, so the dialog and the log window may change meanwhile
// without changing the file.
#include "export/core/ExportParameter.h"
#include "model/Instrument.h"
#include "platform/core/FormatDateTime.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct EventoVelka;

namespace qz {
class vector;
}

namespace exportcore {

struct ExportOptions {
    std::string path; // UTF-8 file name
    ParamSet params; // ticked parameter boxes
    bool min = true;
    bool avg = true;
    bool max = true;
    bool status = false;
    bool onlyEvents = false;
    std::string separator = "\t"; // UTF-8, written as cp1252
    std::string grouping;
    // Recorder logs only.
    bool recorderSpecial = false;
    bool recorderHhmmss = true;
    bool halfCycleCh1 = true;
    bool halfCycleCh2 = true;
    std::string replaceMissing = "N/A"; // trimmed at use
    // Regional choices of the desktop: numbers and date and time texts follow them.
    char decimalSeparator = '.';
    platform::DateTimeTexts dateTime;
};

// Chart panels whose created charts select the exported channels.
enum class ChartPage : std::uint8_t {
    VoltsAmps,
    Power,
    PowerUnbalance,
    Energy,
    EnergyLosses,
    Flicker,
    MainsSign,
    PowerHarm,
    Harmonics,
    Count
};

using ChannelSelection = std::array<bool, 8>;

// The page of the log window that decides between the transient and wave-event tables.
enum class SamplePage : std::uint8_t { Other, Transients, WaveEvent };

// What the sample tables read of the log window: current items by record index (-1 for
// none), the channel boxes of the Transients and Waveform pages, the wave events and the
// series titles of the Wave Event chart.
struct SampleSources {
    bool waveformOnly = false; // "Export waveform" rather than "Export data"
    SamplePage page = SamplePage::Other;
    int inrushCount = 0;
    int currentInrush = -1;
    int currentTransient = -1;
    std::vector<const EventoVelka*> waveEvents;
    int currentWaveEvent = -1; // index into waveEvents
    std::vector<std::string> waveEventSeries; // UTF-8
    ChannelSelection transientChannels {};
    ChannelSelection waveformChannels {};
};

struct ExportLogView {
    const qz::vector* records = nullptr;
    char instrument = '?';
    int wiring = 0;
    int appMode = 0;
    int powerMode = 1;
    char naming = 'E';
    // Whether the phase-to-neutral RMS voltages are named so: not where they are a delta log's
    // only voltages, which its views name as its channels (model/ChannelNames.h).
    bool rmsPhaseToNeutralNames = true;
    double windowStart = 0;
    double windowEnd = 0;
    std::array<ChannelSelection, std::size_t(ChartPage::Count)> charts {};
    ChannelSelection eventChannels {};
    SampleSources samples;

    const ChannelSelection& chart(ChartPage page) const { return charts[std::size_t(page)]; }
    bool recorder() const { return InstrumentFromCode(instrument) == Instrument::Recorder6250; }
};

// What the records offer, read with the configuration the log's view holds.
inline LogOffers OffersInView(LogOffers offers, const ExportLogView& view)
{
    offers.instrument = view.instrument;
    offers.powerMode = view.powerMode;
    offers.wiring = view.wiring;
    return offers;
}

// The captions the export writes, by label name (UTF-8). A name the map lacks takes its
// English caption from the program's text table; the dialog fills the map with the translated
// texts.
struct ExportTexts {
    std::map<std::string, std::string, std::less<>> captions;
    std::string caption(std::string_view name) const;
    // Line `index` of a phase-name list (FasesEU, FasesUS_Delta, CorrientesEU ...).
    std::string line(std::string_view list, int index) const;
};

} // namespace exportcore
