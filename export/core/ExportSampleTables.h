#pragma once
// The tables that replace the trend rows for logs of samples: the waveform records, the
// current inrush capture, the current wave event or the current transient, one line per
// sample. Only the separator, the grouping character and the decimal separator of the
// options apply.
#include "export/core/ExportOptions.h"
#include "export/core/ExportText.h"

#include <string_view>

namespace exportcore {

enum class SampleTable : std::uint8_t { None, Waveform, Inrush, WaveEvent, Transient };

// Which table a text export of this log writes; None for the trend rows.
SampleTable ChooseSampleTable(const ExportLogView& log);

enum class SampleRefusal : std::uint8_t {
    None,
    NoInrush,
    InrushTimeBase,
    NoWaveEvent,
    NoTransient
};

// Why the chosen table cannot be written (nothing selected, no time step); checked before
// any file is opened.
SampleRefusal RefuseSampleTable(SampleTable table, const ExportLogView& log);

// The user's message for a refusal (English; the dialog translates it).
std::string_view SampleRefusalText(SampleRefusal refusal);

// Writes the table; Failed with the refusal's text when it cannot be written. The waveform table,
// the one that can be long, tells `progress` how many of the log's records it has gone through.
ExportResult WriteSampleTable(SampleTable table, const ExportOptions& options,
    const ExportLogView& log, const ExportTexts& texts, const std::atomic<bool>& cancel,
    ByteSink& sink, ExportProgress* progress = nullptr);

} // namespace exportcore
