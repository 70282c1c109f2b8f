#pragma once
// What the spreadsheet's rows read of a log window besides the records: the log's settings,
// the display exponents of its charts, the chart flags of the transient row, the program's
// texts and the user's regional formats.
#include "model/Instrument.h"
#include "model/SheetLayout.h"
#include "platform/core/RegionalFormats.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sheet {

class SheetTexts {
public:
    virtual ~SheetTexts() = default;
    // The caption of a main-window text by name, UTF-8; an unknown name gives "".
    virtual std::string caption(std::string_view name) const = 0;
};

struct SheetLog {
    Instrument instrument = Instrument::Unknown;
    int appMode = 0;
    int powerMode = 0; // 0 unified, 1 classic, 2 IEEE
    int wiring = 0;
    int pd = 0;
    std::string currency;
    std::array<std::array<std::int32_t, 8>, static_cast<int>(ExponentSet::Count)> exponents {};
    // Per channel, whether a chart of the Voltage and Current, Power or Flicker page shows it.
    std::array<std::array<std::uint8_t, 8>, 3> transientChartFlags {};
    platform::RegionalFormats formats;
    const SheetTexts* texts = nullptr;
    // Phase-to-neutral RMS voltages beside line voltages: a phase's column holds both, and its
    // head names both.
    bool phaseAndLineVoltages = false;

    std::int32_t exponent(ExponentSet set, int channel) const
    {
        return channel >= 0 && channel < 8 ? exponents[static_cast<int>(set)][channel] : 0;
    }
    std::string caption(std::string_view name) const
    {
        return texts ? texts->caption(name) : std::string();
    }
    bool analyserII() const { return instrument == Instrument::AnalyserQ56; }
    bool averageOnly() const { return analyserII() && appMode == 17; }
};

// " k", " M", " G" for 3, 6, 9; a single blank for any other exponent.
std::string_view UnitPrefix(int exponent);

} // namespace sheet
