#pragma once
// The spreadsheet layout of a kind, a column of its row: the captions and unit routine both
// views share, then what the grid and what the printout make of them. Plain values; the grid
// renderer (sheet/core/RowWriters) and the print renderer (sheet/core/PrintLines) give them
// their meaning.
#include <compare>
#include <cstdint>
#include <initializer_list>

namespace sheet {

// Decimal exponents (multiples of 3) by which a kind's values are shown, one per channel.
enum class ExponentSet : std::uint8_t {
    VoltCurrent, // RMS voltages and currents, also the 200 ms values and crest factors
    PhaseAngle,
    HalfCycle,
    Peak,
    Fundamental,
    Power, // entries 0-3: L1, L2, L3, total
    UnbalancePower,
    Efficiency,
    Flicker,
    Count
};

// The chart pages whose flags and exponents the printout reads.
enum class ChartPage : std::uint8_t {
    VoltsAmps,
    Power,
    Energy,
    Harmonics,
    PowerHarmonics,
    Flicker,
    MainsSignaling,
};

// ---- The grid: which rows and cells a record writes.

enum class GridShape : std::uint8_t {
    None,
    FirstPresent, // caption at the first present channel; counts only when written
    TwoRow, // voltage row and current row, each as FirstPresent
    Loop, // caption first, then the present channels; always counts
    Single, // the one value set of the record in the Total group
    Channel3, // the slot of channel 3 in the Total group
    FirstSlot, // slot 0 whatever the mask
    Dip,
    Swell,
    Interruption,
    Vrt,
    Transient,
    Frequency,
    Dc,
    PhaseSpectrum,
    EveryChannel, // caption with every present channel; always counts
};

enum class GridChannels : std::uint8_t { Volt4, All8, CurrentAsLow /* c stands for c + 4 */ };

enum class GridCells : std::uint8_t {
    MinAvgMax,
    Avg,
    AvgOfSet, // the single value set of a flicker record
    Max,
    AvgSIInMax, // the slot's average with an engineering prefix, in the Max column
    EnergySI, // the average with a prefix in Avg on some analyser logs, else the maximum in Max
};

// What the unit routine of the layout's unit kind is called with.
enum class UnitArg : std::uint8_t { None, Channel, Slot, Zero, Record, Constant };

enum class CurrencySuffix : std::uint8_t { None, PerHour, PerYear };

// The power modes and wirings in which a power kind writes its row at all.
enum class PowerGuard : std::uint8_t { None, NotClassicOnAnalyserII, ClassicOrWiring3, Ieee };

enum class GridVariant : std::uint8_t {
    None,
    AvgOnlyLow3, // phase-to-neutral RMS: no Min/Max for channels 0-2 on average-only logs
    AdjustedSlot, // RMS current on average-only logs
    NoneLow3, // efficiency factor: channels 0-2 write nothing on average-only logs
    NoneLow2, // active power: channels 0-1 write nothing on average-only logs
    VoltAvgOnRecorder, // voltage rows of THD kinds: only Avg on the recorder
    Minus666, // THD and 200 ms values on the clamp meter
    PowerFactorAbsent, // power factors on analyser log stores
    CrestAbsent, // crest factors on analyser log stores
};

// The logs in which the grid leaves a kind out, and its filter does not list it.
enum class GridHiding : std::uint8_t {
    Never,
    Always,
    ClassicOrIeeeOnAnalyserII, // power modes 1 and 2 of the analyser II
    OutsideIeee, // every power mode but 2
};

struct GridLayout {
    GridShape shape = GridShape::None;
    const char* captionFixed = nullptr; // text between the two caption pieces
    GridChannels channels = GridChannels::Volt4;
    bool groupShift = false; // channel 3 goes to the Total group
    GridCells cells = GridCells::MinAvgMax;
    const char* pattern = "0.###";
    bool scaled = false;
    ExponentSet exponents = ExponentSet::VoltCurrent;
    UnitArg unitArg = UnitArg::None;
    const char* unitConstant = "";
    CurrencySuffix suffix = CurrencySuffix::None;
    PowerGuard guard = PowerGuard::None;
    GridVariant variant = GridVariant::None;
    GridHiding hiding = GridHiding::Never;
    // A two-row kind whose rows the filter lists apart, each by its caption, as the kind's name
    // is its voltage row's.
    bool rowsFilteredApart = false;

    constexpr GridLayout hidden(GridHiding logs) const
    {
        GridLayout g = *this;
        g.hiding = logs;
        return g;
    }
};

// ---- The printout: which lines a record prints and where its values stand.

enum class PrintFamily : std::uint8_t {
    None,
    Channels, // one line, a channel loop
    TwoLine, // voltage line and current line, each on the log's counts
    Single, // one Min/Avg/Max set of the record
    Event, // dip, swell, interruption
    RapidChange,
    Transient,
    NoMeasurements,
    WaveEvent,
};

enum class PrintCells : std::uint8_t {
    All,
    AvgOnly,
    OneInAvg, // the channel's single value
    OneInMax, // the channel's single value; an event's value under Max
    SpectrumInAvg, // element 1 of the channel's spectrum
    ByInstrument, // energies: the columns an instrument fills
};

enum class PrintUnit : std::uint8_t {
    None,
    Class, // the unit kind's class text with the record's own status word
    Channel, // the unit kind's value text: V/A by channel, marks of the value's slot
    Slot, // the value text called with the slot
    Currency, // " ", the log's currency and "/h"
};

enum class PrintChart : std::uint8_t {
    None,
    PerChannel, // chart c of the layout's page
    AnyVoltsAmpsOrPower, // one of the sixteen charts of both pages
    Frequency,
};

// The instruments' "no value" markers a line prints as "--".
enum class EmptyMarker : std::uint8_t { None, Factor, CosPhi, Crest };

enum class PrintSpecial : std::uint8_t {
    None,
    Clamp666, // clamp meter: a line ends at a first channel holding -666 three times
    HalfCycle,
    RecorderAvgLine1, // recorder: the voltage line prints Avg only
    SkipAfterPhase3, // one group more after channel 2
    SkipAfterPhase3IfChecked,
};

// Where the total (channel 3) of a kind goes: the move from where the phases left x.
struct TotalRule {
    std::uint16_t countWirings = 0; // bit w: 3 columns per checked phase group
    const char* neutralTypes = ""; // instruments moving past N with wiring 0 or 3; "*": any
    bool ieee = false; // wiring 2: 0, 1, 3, 6, 9 columns
};

constexpr std::uint16_t Wirings(std::initializer_list<int> codes)
{
    std::uint16_t bits = 0;
    for (int c : codes)
        bits = std::uint16_t(bits | (1u << c));
    return bits;
}

inline constexpr TotalRule ClassicTotal { Wirings({ 1, 4, 5 }), "F5" };
inline constexpr TotalRule IeeeTotal { Wirings({ 1, 4, 5 }), "*", true };
inline constexpr TotalRule AnyNeutralTotal { Wirings({ 1, 4, 5 }), "*" };
inline constexpr TotalRule LoggerNeutralTotal { Wirings({ 1, 4, 5 }), "F" };
inline constexpr TotalRule CosPhiTotal { Wirings({ 1, 4 }), "F5" };

struct PrintLayout {
    PrintFamily family = PrintFamily::None;
    // The printout's own captions and unit kind where they differ from the layout's.
    const char* caption = nullptr;
    const char* caption2 = nullptr;
    std::int16_t unitKind = -1;
    const char* prefix = ""; // fixed text before the caption
    const char* suffix = ""; // fixed text after it
    bool controlCaption = false; // the caption is a log-window control's
    std::uint8_t first = 0, last = 3; // channels
    std::uint8_t groupBase = 0; // group of channel c is c - groupBase
    TotalRule total {}; // with wirings: channel 3 is the total
    PrintChart chart = PrintChart::None;
    ChartPage chartPage = ChartPage::VoltsAmps;
    bool scaled = false;
    ChartPage scalePage = ChartPage::VoltsAmps;
    std::uint8_t block = 0;
    std::int8_t chartOffset = 0; // exponent of chart c + offset
    bool fixedChart3 = false; // the exponent of chart 3 whatever the channel
    PrintUnit unit = PrintUnit::None;
    PrintCells cells = PrintCells::All;
    EmptyMarker empty = EmptyMarker::None;
    PrintSpecial special = PrintSpecial::None;
    bool atTotal = false; // single sets: the total position, else the L1 group
    const char* lastUnit = "ms."; // events' durations

    constexpr bool hasTotal() const { return total.countWirings != 0; }
};

// ---- Layouts many kinds share.

// A row of the present channels with channel 3 in the Total group.
constexpr GridLayout GridTotalWalk(
    UnitArg unitArg = UnitArg::None, CurrencySuffix suffix = CurrencySuffix::None)
{
    GridLayout g;
    g.shape = GridShape::Loop;
    g.groupShift = true;
    g.unitArg = unitArg;
    g.suffix = suffix;
    return g;
}

// A power of the Power page, written in the power modes `guard` allows.
constexpr GridLayout GridPower(PowerGuard guard = PowerGuard::None)
{
    GridLayout g = GridTotalWalk(UnitArg::Slot);
    g.scaled = true;
    g.exponents = ExponentSet::Power;
    g.guard = guard;
    return g;
}

// The one value set of a record in the Total group; `fixed` between the caption's pieces.
constexpr GridLayout GridSingle(const char* fixed = nullptr)
{
    GridLayout g;
    g.shape = GridShape::Single;
    g.captionFixed = fixed;
    g.unitArg = UnitArg::Record;
    return g;
}

constexpr GridLayout GridChannel3()
{
    GridLayout g;
    g.shape = GridShape::Channel3;
    g.unitArg = UnitArg::Slot;
    return g;
}

// A line of the Power page's charts, scaled by `block` of their exponents.
constexpr PrintLayout PrintPower(TotalRule total, std::uint8_t block = 0)
{
    PrintLayout p;
    p.family = PrintFamily::Channels;
    p.total = total;
    p.chart = PrintChart::PerChannel;
    p.chartPage = ChartPage::Power;
    p.scaled = true;
    p.scalePage = ChartPage::Power;
    p.block = block;
    p.unit = PrintUnit::Class;
    return p;
}

// One value set at the total position, printed while a chart of either page is shown.
constexpr PrintLayout PrintAtTotal(PrintUnit unit = PrintUnit::None)
{
    PrintLayout p;
    p.family = PrintFamily::Single;
    p.chart = PrintChart::AnyVoltsAmpsOrPower;
    p.unit = unit;
    p.atTotal = true;
    return p;
}

// What an entry of the spreadsheet's filter stands for: every row of a kind, or one of the two
// rows of a kind whose rows it lists apart.
enum class FilterRows : std::uint8_t { All, Voltage, Current };

struct FilterEntry {
    std::uint8_t kind = 0;
    FilterRows rows = FilterRows::All;

    friend constexpr auto operator<=>(const FilterEntry&, const FilterEntry&) = default;
};

struct SheetLayout {
    // Main-window text names: the main caption and the current row's (or the second piece).
    const char* caption = nullptr;
    const char* caption2 = nullptr;
    std::uint8_t unitKind = 0; // the class whose unit routine is used
    GridLayout grid {};
    PrintLayout print {};
};

} // namespace sheet
