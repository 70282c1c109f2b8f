#pragma once
// One open log as everything but its widgets reads it: the document, what the survey of its
// records found, the time window shown, where the event pages stand, the channels chosen where
// export and printouts read them, and the spreadsheet's and the statistics' choices. A reader
// fills the document before any window exists; the log window owns the view from then on, and
// pages, printouts, export, spreadsheet and statistics read it.
#include "logview/RecordCounters.h"
#include "logview/RecordSurvey.h"
#include "model/ChannelNames.h"
#include "model/LogDocument.h"
#include "model/MedidaRecords.h"
#include "model/SheetLayout.h"

#include <cstdint>
#include <map>
#include <vector>

struct EventoVelka;
struct PerfilRMS;

struct LogView {
    LogView() = default;
    LogView(const LogView&) = delete;
    LogView& operator=(const LogView&) = delete;

    LogDocument Document;
    Configuration& Config = Document.Config;
    qz::vector& Records = Document.Records;
    ScreenList& Screens = Document.Screens;
    // The log came from a wzd file of a program version below 3000, or held legacy spectra.
    std::uint8_t OldWzdFile = 0;
    // Time of the record after the first non-event record of a wzd log; event marks before it
    // are not drawn.
    double MeasurementStart = 0;
    // Changed since it was read or last saved.
    std::uint8_t Modified = 0;

    // The survey: records per counter, the event profiles and wave events in log order.
    RecordCountArray RecordCounts {};
    KindChannelArray KindChannels {};
    std::vector<PerfilRMS*> Profiles;
    std::vector<EventoVelka*> WaveEvents;

    // The time window: the log's range, the window shown, its length and zoom step.
    double RangeStart = 0;
    double RangeEnd = 0;
    double WindowStart = 0;
    double WindowEnd = 0;
    double WindowLength = 0;
    std::int32_t ZoomFactor = 0;

    // Event positions: first and last of each list and the item shown, -1 for none.
    std::int32_t FirstEvent = -1;
    std::int32_t LastEvent = -1;
    std::int32_t FirstTransient = -1;
    std::int32_t CurrentTransient = -1;
    std::int32_t LastTransient = -1;
    std::int32_t CurrentScreen = -1;
    std::int32_t CurrentProfile = -1;
    std::int32_t CurrentWaveEvent = -1;
    std::int32_t FirstInrush = -1;
    std::int32_t LastInrush = -1;
    std::int32_t InrushCount = 0;
    std::int32_t CurrentInrush = -1;

    // The channels chosen on pages whose choice the export and the printouts read: whose
    // events the charts mark (Dips and Swells), of the transient and of the stored waveform.
    ChannelFlags EventChannels {};
    ChannelFlags TransientChannels {};
    // The channels the log's events and profiles name, whatever the pages chose.
    ChannelFlags EventChannelsRecorded {};
    ChannelFlags WaveformChecked {};

    // The spreadsheet's kind filter: kinds shown, the two rows of some kinds apart.
    std::map<sheet::FilterEntry, bool> SpreadFilterMap;
    // The statistics page's parameter list and its choice of kind and phase.
    std::vector<std::uint8_t> StatsKindList;
    std::uint8_t StatsKind = LossActive::KindTag;
    std::int32_t StatsPhase = -1;

    std::int32_t count(Counter c) const { return RecordCounts[c]; }
    // Voltages that a log naming its voltages phase to phase shows on its phase-to-phase boxes:
    // phase-to-phase RMS or 200 ms voltage records.
    bool holdsLineVoltageRecords() const
    {
        return count(CountRMSVoltPhPh) > 0 || count(CountMedidaV) > 0;
    }
    // Phase-to-neutral RMS voltages beside voltages taken between lines (phase-to-phase RMS
    // records, or a delta log's 200 ms ones): a view that puts both of a phase in one place,
    // as the spreadsheet's columns do, names both.
    bool holdsPhaseAndLineVoltages() const
    {
        return count(CountRMSVoltPhN) > 0 &&
            (count(CountRMSVoltPhPh) > 0 ||
                (NamesVoltagesPhaseToPhase(Config) && count(CountMedidaV) > 0));
    }
};
