#pragma once
// The vocabulary of the view columns of the kind table: how the record walk counts, charts
// and scales a kind, and how the statistics page groups and reads it. Plain values; the
// views that read them give them their meaning.
#include "model/ExportParams.h"
#include "model/RecordCounters.h"

#include <cstdint>

// How the record walk picks the channels of a record it examines.
enum class SurveyChannels : std::uint8_t {
    Skip, // not examined at all
    All8, // every set bit 0-7
    Low4, // every set bit 0-3
    Currents, // every set bit 4-7
    Bit0,
    Bit3,
    Bit4,
    Bit0And4,
    HighFromLow, // c = 0-3 where bit c+4 is set; charted as c+4
    LowAsHigh, // c = 0-3 from bits 0-3; charted as c+4
    Phases4, // every set bit 0-7; bit c+4 stands for phase c, charted as c
    PerRecord, // no mask test
};

enum class SurveyTally : std::uint8_t {
    None,
    Own,
    VoltCurrent,
    PerRecord,
    PerRecordAndVoltCurrent
};

// The value that raises a chart's exponent.
enum class SurveyValue : std::uint8_t {
    None,
    MaxAtChannel, // max[c]
    MaxAtChannelMinus4, // max[c-4]
    MaxFirst, // max[0]
    MaxAt3, // max[3]
    MaxAtSlot, // max[slot(c)]
    AvgAtSlot, // avg[slot(c)]
    SingleMax, // the one system value of an unbalance-layout record
};

// Kinds the walk treats in a way of their own.
enum class SurveySpecial : std::uint8_t {
    None,
    ClampMedida,
    ClampDC,
    Logger, // spectrum kinds of the logger: channel 7 dropped
    Thd,
    Energy, // exponents shared by the four channels of one quantity
    Event,
    Profile,
    Transient,
    Inrush,
    Waveform,
    WaveEvent,
    Frequency,
};

// What the record walk does with a kind: the counters it tallies, the chart panel it marks
// and the exponent it raises. Built from the constructors below and refined by the members.
struct SurveyRule {
    SurveySpecial special = SurveySpecial::None;
    SurveyChannels channels = SurveyChannels::Skip;
    SurveyTally tally = SurveyTally::None;
    std::int16_t counter = -1;
    std::int16_t counterA = -1;
    std::int16_t counterPerRecord = -1;
    std::int8_t chartPanel = -1;
    std::int8_t expPanel = -1;
    std::int8_t expBlock = 0;
    std::int8_t expEntry = 0; // energy: the quantity's first exponent entry in its block
    SurveyValue value = SurveyValue::None;
    bool absolute = false;
    bool recordMask = false; // channels by the record's own mask, not its index entry

    // The chart panel the kind is drawn in: its charts with records choose the channels the
    // export's columns and the statistics' phases offer of the pages that read that panel.
    constexpr SurveyRule chart(int panel) const
    {
        SurveyRule r = *this;
        r.chartPanel = static_cast<std::int8_t>(panel);
        return r;
    }
    constexpr SurveyRule exponent(int panel, int block, SurveyValue v, int entry = 0) const
    {
        SurveyRule r = *this;
        r.expPanel = static_cast<std::int8_t>(panel);
        r.expBlock = static_cast<std::int8_t>(block);
        r.expEntry = static_cast<std::int8_t>(entry);
        r.value = v;
        return r;
    }
    // Exponents from the magnitude of the values.
    constexpr SurveyRule magnitude() const
    {
        SurveyRule r = *this;
        r.absolute = true;
        return r;
    }
    constexpr SurveyRule as(SurveySpecial s) const
    {
        SurveyRule r = *this;
        r.special = s;
        return r;
    }
    constexpr SurveyRule by(SurveyChannels c) const
    {
        SurveyRule r = *this;
        r.channels = c;
        return r;
    }
    constexpr SurveyRule ownMask() const
    {
        SurveyRule r = *this;
        r.recordMask = true;
        return r;
    }
    // Each record also counts once in `perRecord`, whatever its channels.
    constexpr SurveyRule alsoCounted(Counter perRecord) const
    {
        SurveyRule r = *this;
        r.tally = SurveyTally::PerRecordAndVoltCurrent;
        r.counterPerRecord = static_cast<std::int16_t>(perRecord);
        return r;
    }
};

// Counted once per record with a present channel.
constexpr SurveyRule Counted(SurveyChannels channels, Counter counter)
{
    SurveyRule r;
    r.channels = channels;
    r.tally = SurveyTally::Own;
    r.counter = static_cast<std::int16_t>(counter);
    return r;
}

// Counted in `voltage` when a voltage channel is present, in `current` for a current one.
constexpr SurveyRule CountedVoltCurrent(Counter voltage, Counter current)
{
    SurveyRule r;
    r.channels = SurveyChannels::All8;
    r.tally = SurveyTally::VoltCurrent;
    r.counter = static_cast<std::int16_t>(voltage);
    r.counterA = static_cast<std::int16_t>(current);
    return r;
}

// Counted once per record, whatever its channels.
constexpr SurveyRule CountedPerRecord(Counter counter)
{
    SurveyRule r;
    r.channels = SurveyChannels::PerRecord;
    r.tally = SurveyTally::PerRecord;
    r.counter = static_cast<std::int16_t>(counter);
    return r;
}

// Not counted; the walk handles it as `special` says.
constexpr SurveyRule Walked(SurveySpecial special, SurveyChannels channels)
{
    SurveyRule r;
    r.special = special;
    r.channels = channels;
    return r;
}

// How the event views show a kind's records: the Dips and Swells page plots and counts dips,
// swells and interruptions, the time charts lay marks over their values and the Summary page
// counts each mark's records. A mark reads the event cells of its layout.
enum class EventMark : std::uint8_t {
    None,
    Dip, // a down triangle at its residual voltage
    Swell, // an up triangle at its highest voltage
    Interruption, // a grey band, and a point at no voltage on the Dips and Swells page
    NoMeasurement, // a white band
    RapidChange, // a cross at the nominal voltage
    Transient, // a diamond under the plotted values
};

// The chart pages whose option boxes come from the kind rows that name them, each with its
// builder's rows of series (charts/): a kind named here gets its page's tab and its box.
enum class KindPage : std::uint8_t {
    None,
    FreqUnbal, // Frequency / Unbalance (charts/FreqUnbal.cpp)
    Count, // not a page: one past the last
};

// A kind's check box on its page's option bar: the box's object name (the one its builder's
// row reads), its caption and its place on the bar, rising with `order`.
struct PageBox {
    KindPage page = KindPage::None;
    std::int16_t order = 0;
    const char* name = nullptr;
    const char* caption = nullptr; // English, translated where it is shown
};

constexpr PageBox BoxOn(KindPage page, int order, const char* name, const char* caption)
{
    return { page, static_cast<std::int16_t>(order), name, caption };
}

// The statistics page's preparation of the selectors of a kind.
enum class StatsGroup : std::uint8_t {
    VoltsAmps,
    Single,
    Power,
    Flicker,
    Energy,
    ForwardReverse,
    Mains,
    KFactorA,
    Thd,
    VoltageHarmonics,
    CurrentHarmonics,
    PowerHarmonics,
    Unprepared, // losses, costs and power variants: prepared like power by record mask
    None,
};

// Which number a record gives the statistics page for a chosen slot, series and order.
enum class StatsValue : std::uint8_t {
    None,
    ChannelValue, // element ChannelSlot(slot) of the chosen set
    HalfCycleValue, // as ChannelValue, for instruments that measure half cycles
    OutSideCurrent, // the current set follows the three voltage bits of the mask
    InputSide, // one channel at element 0, whatever the slot
    SingleValue, // one triple for the whole system
    FlickerValue, // one set; the series is not consulted
    EnergyValue, // counters: the maximum set, the average set for some analysers
    VoltageHarmonic, // block = slot
    CurrentHarmonic, // block = slot - 4
};

// The channels the statistics page offers for an item of the Voltage and Current page.
enum class StatsPhases : std::uint8_t {
    None,
    Voltages, // the four voltage channels
    LineVoltages, // the three phase-to-phase voltages
    Currents, // the four current channels
    LineVoltageOutputs, // the three output voltages, on the first boxes, at a fixed average series
    CurrentOutputs, // the three phase currents, at a fixed average series
};

// Where a kind stands in the statistics page's parameter list, which is sorted by `position`,
// and the text name of its item. A kind counted by side has a second item for its current
// records, just after the first; its items offer the voltage and the current channels. An
// item of either side is present when records of either are.
struct StatsListing {
    std::int16_t position = -1; // -1: not listed
    const char* label = nullptr;
    const char* currentLabel = nullptr;
    bool eitherSide = false;
    StatsPhases phases = StatsPhases::None;
    // The unit after its numbers (" V"), and after those of its current item; none: a blank.
    const char* unit = nullptr;
    const char* currentUnit = nullptr;

    constexpr bool listed() const { return position >= 0; }
    constexpr StatsListing in(const char* itemUnit, const char* currentItemUnit = nullptr) const
    {
        StatsListing l = *this;
        l.unit = itemUnit;
        l.currentUnit = currentItemUnit;
        return l;
    }
};

constexpr StatsListing Listed(
    int position, const char* label, StatsPhases phases = StatsPhases::None)
{
    return { static_cast<std::int16_t>(position), label, nullptr, false, phases };
}
constexpr StatsListing ListedBySide(int position, const char* voltage, const char* current)
{
    return { static_cast<std::int16_t>(position), voltage, current };
}
constexpr StatsListing ListedEitherSide(int position, const char* label)
{
    return { static_cast<std::int16_t>(position), label, nullptr, true };
}

// The export columns a kind's records fill. The boxes they fill are the ones its records
// offer in the export dialog: by the records with a voltage and with a current channel for a
// kind counted so, else by all of them; in power mode 1 (or wiring 3) or 2 only when written
// only in that mode.
struct ExportCells {
    exportcore::Param first = exportcore::ParamCount; // voltage channels, or the only parameter
    exportcore::Param second = exportcore::ParamCount; // current channels, or spectrum phases
    std::int8_t powerMode = -1; // written only in this power mode; -1 always
    bool noMarks = false; // status cells without marks
    bool offersFilled = true; // false: another kind's records offer the boxes
    exportcore::Param alsoOffers = exportcore::ParamCount; // a box offered besides

    constexpr ExportCells offering(exportcore::Param p) const
    {
        ExportCells c = *this;
        c.alsoOffers = p;
        return c;
    }
    constexpr ExportCells offeredByOthers() const
    {
        ExportCells c = *this;
        c.offersFilled = false;
        return c;
    }
};

constexpr ExportCells ExportOne(exportcore::Param p, int powerMode = -1)
{
    return { p, exportcore::ParamCount, static_cast<std::int8_t>(powerMode) };
}
constexpr ExportCells ExportTwo(exportcore::Param voltage, exportcore::Param current)
{
    return { voltage, current };
}
constexpr ExportCells ExportUnmarked(
    exportcore::Param p, exportcore::Param second = exportcore::ParamCount)
{
    return { p, second, -1, true };
}

// The report sections a kind's records make available in the report dialog, and the views
// of the two harmonics sections they offer (histogram and time evolution, or phase angle).
enum ReportShare : std::uint16_t {
    ReportNone = 0,
    ReportVoltsAmps = 1 << 0,
    ReportStatistics = 1 << 1,
    ReportTransients = 1 << 2,
    ReportHarmonics = 1 << 3,
    ReportHarmonicsPhase = 1 << 4,
    ReportFrequency = 1 << 5,
    ReportFlicker = 1 << 6,
    ReportPower = 1 << 7,
    ReportEnergy = 1 << 8,
    ReportMains = 1 << 9,
    ReportUnbalance = 1 << 10,
    ReportPowerHarm = 1 << 11,
    ReportPowerHarmPhase = 1 << 12,
    ReportDipsSwells = 1 << 13,
    ReportInrush = 1 << 14,
    ReportWaveforms = 1 << 15,
};

// What the conversion of harmonic magnitudes between scales (per cent of the fundamental, per
// cent of the RMS value, absolute) takes from a kind's records: a reference or the harmonics
// it converts.
enum class HarmonicScaleRole : std::uint8_t {
    None,
    Fundamental,
    VoltageRms,
    VoltageAndCurrentRms, // one record holds both: the current harmonics after it take it too
    CurrentRms,
    VoltageHarmonics,
    CurrentHarmonics,
};

// What the supply-voltage evaluation of the EN 50160 report reads from a kind's records.
enum class En50160Role : std::uint8_t {
    None,
    PhaseToNeutralRms, // the voltages of a star wiring
    PhaseToPhaseRms, // the voltages of a delta wiring
    MeasuredVoltage, // the voltages of the periodic measurement
    HalfCycleVoltage,
    Thd,
    LongTermFlicker,
    Unbalance,
    TenSecondFrequency,
    Frequency, // at the log's interval
    VoltageHarmonics,
    Dip,
    Swell,
    Interruption,
};

// The display re-aggregation routines that divide a kind's values by 10 to the chart's
// exponent, so that they match the prefixed unit of the axis; each routine keeps its own.
enum RegroupDivision : std::uint8_t {
    DividedNowhere = 0,
    DividedAsPower = 1 << 0,
    DividedAsCosPhi = 1 << 1,
    DividedAsEfficiency = 1 << 2,
    DividedAsMains = 1 << 3,
    DividedAsUnbalance = 1 << 4,
};
