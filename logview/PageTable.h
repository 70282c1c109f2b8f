#pragma once
// The one table of a log window's 21 pages: everything the program knows about a page by its
// index, from its tab and chart panel to its option controls and its menu item.
//
// Adding a page:
//  1. here: its `LogPage` value (in tab order) and its row in `Pages`: tab, chart panel, layout
//     of the shared controls, menu item, series choice, whether it is built once per time
//     window, whether its charts select exported channels, its three-colour quantities
//     (`PageColors`: colour table slots, colour dialog and refresh), option controls (a
//     `PageControlSpec` list; a control whose `shownBy` counters are all 0 is hidden and
//     disabled when the log opens), the series its max/min marks name (`maxMinMarks`) and its
//     tab rule; a page whose boxes are one per kind gets a `KindPage` value
//     (model/KindColumns.h) as `boxedKinds`, each kind's row its `pageBox`, and a tab rule of
//     `hasBoxedOn`;
//  2. logwindow/pages/<Name>Page.{h,cpp}: the page class and its MakePageOf<LogPage::Name>:
//     the charts it creates for a freshly read log, what it does when it becomes the active
//     page, its option rules, its first item, its redraw and its report cells through its
//     builder;
//  3. charts/: the builder that draws it. A time axis goes through `AjustarEjeTiempo`
//     (charts/BuilderFrame.h), which labels it with dates and times: a bottom axis left as it
//     is shows day numbers (46357 ... 46357.8). A series takes its Max, Avg and Min colours
//     from `BuilderContext::colorTriple(page, firstSlot)`, which reads the slots the page's
//     `PageColors` rows (step 1) give it: a page without a row for a quantity draws it black.
// Its new captions reach the translators' catalogue through `lumarix_pot` (locale/).
// Adding a record kind: its class and its row (see model/RecordKinds.h); a record layout: its
// description in model/RecordLayouts.h.
#include "logview/PageTabs.h"
#include "logview/RecordCounters.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

// Marks a user-visible English text for the translators' catalogue; it is translated where it
// is shown.
constexpr const char* TextKey(const char* english)
{
    return english;
}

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

// How a page sets the zoom commands.
enum class PageZoom : std::int8_t {
    Off, // all three disabled
    State, // zoom in and out as the window allows, restore always
    Transient, // in and out off, restore while a transient is zoomed
    Waveform, // in and out off, restore while the waveform is zoomed
    Screens, // the screen zoom buttons decide
};

// How a page sets the main window's shared controls. A row names every one of them: a control
// left as the previous page had it showed that page's tool bars on this one, depending on the
// way the page was reached.
struct PageLayoutRow {
    // The log window's time bar, and Wave Event's bar over a capture's samples (shown where
    // the row has it only while the page's last build drew a capture).
    bool timeScrollBar, waveEventScrollBar, timeZoomToolbar, graphControlToolbar, channelsToolbar,
        eventsToolbar, viewChannels;
    PageZoom zoom;
    bool colorPreferences, exportWaveform, cursors, legend, maxMinValues, cut, copy, paste,
        pagesItem;
};

enum class ControlKind : std::uint8_t { Check, Radio, Combo, Edit, Button };

// One control of a page's option bar, in the bar's order. The name is the control's object
// name; radio buttons of one bar form one exclusive group.
struct PageControlSpec {
    ControlKind kind;
    const char* name;
    const char* caption;
    // Shown and enabled after opening only when one of these counts records; empty for
    // controls whose page class decides.
    std::initializer_list<Counter> shownBy {};
    // The kind of a box that a kind row gives the page (PageBox): shown and enabled when its
    // records are counted.
    std::optional<std::uint8_t> boxedKind {};
};

using SeriesChoice = std::array<std::uint8_t, 4>; // Max, Avg, Min, Events shown

// Series colours as the colour table holds them, blue-green-red (0x00BBGGRR).
namespace series_color {
inline constexpr std::uint32_t Black = 0x00000000u;
inline constexpr std::uint32_t Red = 0x000000FFu;
inline constexpr std::uint32_t Green = 0x00008000u;
inline constexpr std::uint32_t Olive = 0x00008080u;
inline constexpr std::uint32_t Lime = 0x0000FF00u;
inline constexpr std::uint32_t Navy = 0x00800000u;
inline constexpr std::uint32_t Purple = 0x00800080u;
inline constexpr std::uint32_t Gray = 0x00808080u;
inline constexpr std::uint32_t Silver = 0x00C0C0C0u;
inline constexpr std::uint32_t Blue = 0x00FF0000u;
inline constexpr std::uint32_t Fuchsia = 0x00FF00FFu;

// Max, Avg and Min colours of one quantity; the dialogs share these.
using Triple = std::array<std::uint32_t, 3>;
inline constexpr Triple RedBlackGreen { Red, Black, Green };
inline constexpr Triple PurpleBlueGray { Purple, Blue, Gray };
inline constexpr Triple FuchsiaLimeNavy { Fuchsia, Lime, Navy };
inline constexpr Triple BlackPurpleLime { Black, Purple, Lime };
inline constexpr Triple NavyFuchsiaGreen { Navy, Fuchsia, Green };
inline constexpr Triple GrayBlueRed { Gray, Blue, Red };
inline constexpr Triple BluePurpleFuchsia { Blue, Purple, Fuchsia };
inline constexpr Triple OliveGrayLime { Olive, Gray, Lime };
inline constexpr Triple SilverLimeNavy { Silver, Lime, Navy };
} // namespace series_color

// One quantity of a page's colour dialog: a row of Max, Avg and Min buttons over three slots
// of the program's colour table, stored as "Color<stem>0" to "Color<stem>2".
struct PageColorRow {
    const char* stem;
    const char* caption; // a text of the main window's text table
    std::initializer_list<Counter> shownBy; // the row is enabled when any of them counts
    series_color::Triple defaults;
};

// A page's series colours when each quantity has its three: consecutive slots of the colour
// table from `firstSlot`, feeding the page's chart-panel colour entries from `firstEntry`.
struct PageColors {
    int firstSlot = -1; // none
    int firstEntry = 0;
    const char* title = nullptr; // caption of the page's colour dialog
    bool refreshed = false; // copied into the panel at every refresh of the window
    std::span<const PageColorRow> rows {};

    constexpr int slotCount() const { return firstSlot < 0 ? 0 : 3 * int(rows.size()); }
};

// When a page's content is built. FirstShowing: once per time window, at the page's first
// showing after the window was set (the charts are then kept until the window changes).
// EverySwitch: the page builds it itself at every switch to it (its `shown()`). OwnViews: the
// page fills views of its own and draws no charts.
enum class PageDrawing : std::uint8_t { FirstShowing, EverySwitch, OwnViews };

// Which series of a page's charts carry the max/min marks, by what they show.
enum class MarkRule : std::uint8_t {
    None,
    MaxElseMin, // a series of maxima: the greatest value; of minima: the smallest
    BothOnSamples, // a series of samples: both
    BothOnEnergy, // a series of active, reactive or apparent energy: both
    BothOnValues, // every series of the page's quantities: both
    Flicker, // a series of samples: both; of maxima: the greatest; of minima: the smallest
};

struct PageInfo {
    const char* sheetName;
    const char* caption;
    int panel = -1; // index into the window's chart panels, -1 for none
    int chartTop = 0; // pixels above the charts, kept for the page's option bars
    int charts = 0; // charts the page's panel stacks
    PageLayoutRow layout {};
    const char* menuItem = nullptr; // object name of its View > Pages item
    const char* menuCaption = nullptr;
    int menuPosition = -1; // its place in View > Pages
    // Slot of the page's own Max/Avg/Min/Events choice in the window's series groups (those
    // slots are stored in this order), and that choice for a new window; -1 for none.
    int seriesGroup = -1;
    SeriesChoice initialSeries {};
    bool restoresSeries = false; // its series choice returns with the window's activation
    // When its content is built: a row that says nothing is built at its first showing.
    PageDrawing drawing = PageDrawing::FirstShowing;
    // Its created charts select the channels an export writes; the export keeps one selection
    // per such page, in page order.
    bool exportsChannels = false;
    PageColors colors {};
    // Its option bar: these controls, then a box for each kind whose row names `boxedKinds`
    // (ControlsOf gathers both).
    std::span<const PageControlSpec> controls {};
    KindPage boxedKinds = KindPage::None;
    // Which of its charts' series carry the max/min marks.
    MarkRule maxMinMarks = MarkRule::None;
    TabRule tab = nullptr; // its tab after a log is read; none keeps it
};

namespace page_rows {

using Z = PageZoom;
constexpr ControlKind C = ControlKind::Check;
constexpr ControlKind R = ControlKind::Radio;
constexpr ControlKind Combo = ControlKind::Combo;
constexpr ControlKind Edit = ControlKind::Edit;
constexpr ControlKind Button = ControlKind::Button;

inline constexpr PageControlSpec VoltsAmpsControls[] = {
    { R, "RBNormalPeriod", TextKey("200ms Period"),
        { CountRMSCurrent, CountMedidaV, CountMedidaA, CountRMSVoltPhN, CountRMSVoltPhPh } },
    { R, "RBHalfCycle", TextKey("Half Cycle"), { CountMedidaHalfCycleV, CountMedidaHalfCycleA } },
    { R, "RBPeak", TextKey("Peak"), { CountMedidaPeakV, CountMedidaPeakA } },
    { R, "RBDC", TextKey("DC"), { CountMedidaDCV, CountMedidaDCA } },
    { R, "RBFundamental", TextKey("Fundamental"), { CountMedidaFundV, CountMedidaFundA } },
    { R, "RBPhi", TextKey("Phi"), { CountMedidaPhiV, CountMedidaPhiA } },
    { C, "CBCrestFactor", TextKey("Crest Factor"),
        { CountMedidaCrestFactorV, CountMedidaCrestFactorA } },
    { C, "CBVoltTol", TextKey("Volt Tol%"), { CountVoltTol } },
    { C, "CBVoltMod", TextKey("Volt Mod"), { CountVoltMod } },
    { C, "CBVin", TextKey("V in"), { CountVin } },
    { C, "CBAin", TextKey("A in"), { CountAin } },
    { C, "CBVout", TextKey("V out"), { CountVout } },
    { C, "CBAout", TextKey("A out"), { CountAout } },
};

inline constexpr PageControlSpec PowerControls[] = {
    { C, "CheckPActiva", TextKey("W"), { CountPActiva } },
    { C, "CheckWFund", TextKey("W Fund"), { CountWFund, CountWFundClassic, CountWFundIEEE } },
    { C, "CheckPAparente", TextKey("VA"), { CountPAparente, CountVAFullClassic, CountVAFullIEEE } },
    { C, "CheckVAFund", TextKey("VA Fund"), { CountVAPos, CountVAFundClassic, CountVAFundIEEE } },
    { C, "CheckPReactiva", TextKey("var"), { CountPReactiva, CountVARFund, CountVARFundIEEE } },
    { C, "CheckPF", TextKey("PF"), { CountFactorPotencia, CountPF_Classic, CountPF_IEEE } },
    { C, "CheckDPF", TextKey("DPF"),
        { CountDFactorPotencia, CountDPF_Classic, CountDPF_IEEE, CountPF_Pos } },
    { C, "CheckCosPhi", TextKey("Cos Phi"),
        { CountCosenoPhi, CountCosPhi_Classic, CountCosPhi_IEEE } },
    { C, "CheckVAHarm", TextKey("VA Harm"), { CountHarmDistortion, CountHarmDist_IEEE } },
    { C, "CheckVAUnb", TextKey("VA Unb"), { CountUnbalancePower, CountUnbPower_IEEE } },
    { C, "CheckEffFactor", TextKey("Eff Factor"), { CountEfficiencyFactor, CountEffFactor_IEEE } },
    { C, "CheckHarmPollution", TextKey("Harm Pollution"), { CountHarmPollution } },
    { C, "CheckDistPower", TextKey("Dist Power"), { CountDPotencia } },
    { C, "CheckWin", TextKey("W in"), { CountWin } },
    { C, "CheckWout", TextKey("W out"), { CountWout } },
};

inline constexpr PageControlSpec PowerUnbalanceControls[] = {
    { C, "CheckActUnb", TextKey("Act Unbal"), { CountActLoadUnbalance } },
    { C, "CheckReactUnb", TextKey("React Unbal"), { CountReactLoadUnbalance } },
    { C, "CheckIndUnb", TextKey("Ind Unbal"), { CountInducLoadUnbalance } },
    { C, "CheckCapUnb", TextKey("Cap Unbal"), { CountCapacLoadUnbalance } },
    { C, "CheckTotalUnb", TextKey("Total Unbal"), { CountTotalLoadUnbalance } },
    { C, "CheckActUnbAngle", TextKey("Act Unbal Angle"), { CountActLoadUnbalancePhase } },
    { C, "CheckReactUnbAngle", TextKey("React Unbal Angle"), { CountReactLoadUnbalancePhase } },
    { C, "CheckIndUnbAngle", TextKey("Ind Unbal Angle"), { CountInducLoadUnbalancePhase } },
    { C, "CheckCapUnbAngle", TextKey("Cap Unbal Angle"), { CountCapacLoadUnbalancePhase } },
    { C, "CheckTotalUnbAngle", TextKey("Total Unbal Angle"), { CountTotalLoadUnbalancePhase } },
};

inline constexpr PageControlSpec EnergyControls[] = {
    { C, "CheckActEnergy", TextKey("Active Energy"), { CountEActiva } },
    { C, "CheckReactEnergy", TextKey("Reactive Energy"), { CountEReactiva } },
    { C, "CheckAppEnergy", TextKey("Apparent Energy"), { CountEAparente } },
    { C, "CheckWhForward", TextKey("Wh Forward"), { CountEForward } },
    { C, "CheckWhReverse", TextKey("Wh Reverse"), { CountEReverse } },
    { C, "CheckAggregate", TextKey("Aggregate in intervals") },
    { Edit, "MinAgregarE", "" },
    { Edit, "SecAgregarE", "" },
    { Button, "BotonRefresh", TextKey("Refresh") },
};

inline constexpr PageControlSpec EnergyLossesControls[] = {
    { Combo, "CBEnergyLosses", "" },
    { C, "CheckELActive", TextKey("Active") },
    { C, "CheckELReactive", TextKey("Reactive") },
    { C, "CheckELUnbalance", TextKey("Unbalance") },
    { C, "CheckELHarmonic", TextKey("Harmonic") },
    { C, "CheckELNeutral", TextKey("Neutral") },
    { C, "CheckELTotal", TextKey("Total") },
    { C, "CheckAcumLosses", TextKey("Aggregate in intervals") },
    { Edit, "MinAgregarELosses", "" },
    { Edit, "SecAgregarELosses", "" },
    { Button, "BotonRefreshLosses", TextKey("Refresh") },
};

inline constexpr PageControlSpec FlickerControls[] = {
    { C, "CheckPst", TextKey("Pst"), { CountPst } },
    { C, "CheckPlt", TextKey("Plt"), { CountPlt } },
    { C, "CheckPst1min", TextKey("Pst1min"), { CountPst1min } },
    { C, "CheckPInst", TextKey("PInst"), { CountPInst } },
    { C, "CheckDVV", TextKey("\u2206V/V"), { CountDVV } },
};

inline constexpr PageControlSpec MainsSignControls[] = {
    { C, "CheckMains1V3s", TextKey("Mains Signaling 1V3s"), { CountMains1V3s } },
    { C, "CheckMains2V3s", TextKey("Mains Signaling 2V3s"), { CountMains2V3s } },
    { C, "CheckMains1", TextKey("Mains Signaling 1%"), { CountMains1 } },
    { C, "CheckMains2", TextKey("Mains Signaling 2%"), { CountMains2 } },
};

inline constexpr PageControlSpec PowerHarmControls[] = {
    { R, "ArmWHistogram", TextKey("Histogram") },
    { R, "ArmWTimeEvol", TextKey("Time Evolution") },
    { R, "ArmWPhaseAngle", TextKey("Phase Angle") },
    { C, "CheckKFactorW", TextKey("K-Factor W"), { CountKFactorW } },
    { C, "ArmWTHD", TextKey("THD") },
    { C, "ArmW0", TextKey("0") },
    { C, "ArmW1", TextKey("1") },
    { C, "ArmW2", TextKey("2") },
    { C, "ArmW3", TextKey("3") },
    { C, "ArmW4", TextKey("4") },
    { C, "ArmW5", TextKey("5") },
    { C, "ArmW6", TextKey("6") },
    { C, "ArmW7", TextKey("7") },
    { C, "ArmW8", TextKey("8") },
    { C, "ArmW9", TextKey("9") },
    { C, "ArmW10", TextKey("10") },
    { C, "ArmW11", TextKey("11") },
    { C, "ArmWRest", TextKey("Rest") },
};

inline constexpr PageControlSpec HarmonicsControls[] = {
    { Combo, "SelectorHarm", "" },
    { R, "ArmHistogram", TextKey("Histogram") },
    { R, "ArmTimeEvol", TextKey("Time evolution") },
    { R, "ArmPhaseAngle", TextKey("Phase Angle") },
    { C, "CheckKFactorA", TextKey("K-Factor A") },
    { C, "ArmTDD", TextKey("TDD") },
    { C, "ArmTHD", TextKey("THD") },
    { C, "Arm0", TextKey("0") },
    { C, "Arm1", TextKey("1") },
    { C, "Arm2", TextKey("2") },
    { C, "Arm3", TextKey("3") },
    { C, "Arm4", TextKey("4") },
    { C, "Arm5", TextKey("5") },
    { C, "Arm6", TextKey("6") },
    { C, "Arm7", TextKey("7") },
    { C, "Arm8", TextKey("8") },
    { C, "Arm9", TextKey("9") },
    { C, "Arm10", TextKey("10") },
    { C, "Arm11", TextKey("11") },
    { C, "ArmRest", TextKey("Rest") },
    { C, "CheckInterarm", TextKey("Interharmonics") },
};

using namespace series_color;

inline constexpr PageColorRow VoltsAmpsColors[] = {
    { "Voltage", "CadenaVoltage",
        { CountRMSVoltPhN, CountRMSVoltPhPh, CountMedidaV, CountMedidaHalfCycleV, CountMedidaPeakV,
            CountMedidaFundV, CountMedidaDCV },
        RedBlackGreen },
    { "Current", "CadenaCurrent",
        { CountRMSCurrent, CountMedidaA, CountMedidaHalfCycleA, CountMedidaPeakA, CountMedidaFundA,
            CountMedidaDCA },
        RedBlackGreen },
    { "CrestFactor", "CadenaCrestFactor", { CountMedidaCrestFactorV, CountMedidaCrestFactorA },
        BluePurpleFuchsia },
    { "VoltTol", "CadenaVTol", { CountVoltTol }, BluePurpleFuchsia },
    { "VoltMod", "CadenaVMod", { CountVoltMod }, OliveGrayLime },
};

inline constexpr PageColorRow MainsSignColors[] = {
    { "Mains1V3s", "CadenaMains1V3s", { CountMains1V3s }, RedBlackGreen },
    { "Mains2V3s", "CadenaMains2V3s", { CountMains2V3s }, PurpleBlueGray },
    { "Mains1", "CadenaMains1", { CountMains1 }, BluePurpleFuchsia },
    { "Mains2", "CadenaMains2", { CountMains2 }, SilverLimeNavy },
};

inline constexpr PageColorRow PowerUnbalanceColors[] = {
    { "ActUnbal", "LabelActLoadUnbal", { CountActLoadUnbalance }, RedBlackGreen },
    { "ActUnbalAngle", "LabelActLoadUnbalAngle", { CountActLoadUnbalancePhase }, RedBlackGreen },
    { "ReactUnbal", "LabelReactLoadUnbal", { CountReactLoadUnbalance }, PurpleBlueGray },
    { "ReactUnbalAngle", "LabelReactLoadUnbalAngle", { CountReactLoadUnbalancePhase },
        PurpleBlueGray },
    { "IndUnbal", "LabelIndLoadUnbal", { CountInducLoadUnbalance }, FuchsiaLimeNavy },
    { "IndUnbalAngle", "LabelIndLoadUnbalAngle", { CountInducLoadUnbalancePhase },
        FuchsiaLimeNavy },
    { "CapUnbal", "LabelCapLoadUnbal", { CountCapacLoadUnbalance }, BlackPurpleLime },
    { "CapUnbalAngle", "LabelCapLoadUnbalAngle", { CountCapacLoadUnbalancePhase },
        BlackPurpleLime },
    { "TotalUnbal", "LabelTotalLoadUnbal", { CountTotalLoadUnbalance }, NavyFuchsiaGreen },
    { "TotalUnbalAngle", "LabelTotalLoadUnbalAngle", { CountTotalLoadUnbalancePhase },
        NavyFuchsiaGreen },
};

inline constexpr PageColorRow EnergyLossesColors[] = {
    { "Active", "CadenaActive",
        { CountLossActive, CountActualCostActive, CountEnergyLossActive, CountCurrencyCostActive },
        RedBlackGreen },
    { "Reactive", "CadenaReactive",
        { CountLossReactive, CountActualCostReactive, CountEnergyLossReactive,
            CountCurrencyCostReactive },
        PurpleBlueGray },
    { "Unbalance", "CadenaUnbalance",
        { CountLossUnbalance, CountActualCostUnbalance, CountEnergyLossUnbalance,
            CountCurrencyCostUnbalance },
        FuchsiaLimeNavy },
    { "Harmonic", "CadenaHarmonic",
        { CountLossHarmonic, CountActualCostHarmonic, CountEnergyLossHarmonic,
            CountCurrencyCostHarmonic },
        BlackPurpleLime },
    { "Neutral", "CadenaNeutral",
        { CountLossNeutral, CountActualCostNeutral, CountEnergyLossNeutral,
            CountCurrencyCostNeutral },
        NavyFuchsiaGreen },
    { "Total", "CadenaTotal",
        { CountLossTotal, CountActualCostTotal, CountEnergyLossTotal, CountCurrencyCostTotal },
        GrayBlueRed },
};

} // namespace page_rows

// By page index.
inline constexpr std::array<PageInfo, LogPage::Count> Pages = [] {
    using namespace page_rows;
    return std::array<PageInfo, LogPage::Count> { {
        { .sheetName = "HojaSummary",
            .caption = TextKey("Summary"),
            .layout = { 0, 0, 1, 0, 0, 0, 0, Z::Off, 0, 0, 0, 0, 0, 1, 1, 1, 1 },
            .menuItem = "PagesSummary",
            .menuCaption = TextKey("Summary"),
            .menuPosition = 0,
            .drawing = PageDrawing::OwnViews },
        {
            .sheetName = "HojaSpreadsheet",
            .caption = TextKey("Spreadsheet"),
            .layout = { 0, 0, 1, 0, 0, 0, 0, Z::Off, 0, 0, 0, 0, 0, 0, 0, 0, 1 },
            .menuItem = "PagesSpreadsheet",
            .menuCaption = TextKey("Spreadsheet"),
            .menuPosition = 1,
            .drawing = PageDrawing::OwnViews,
            .tab =
                [](const TabInputs& in) {
                    return TabShownIf(!in.drawnWaveforms() && !in.identityOnly &&
                        !(in.empty && in.screens) && in.inrushCount <= 0);
                },
        },
        {
            .sheetName = "HojaVoltsAmps",
            .caption = TextKey("Voltage and Current"),
            .panel = 0,
            .chartTop = 22,
            .charts = 8,
            .layout = { 1, 0, 1, 1, 1, 0, 1, Z::State, 1, 0, 1, 1, 1, 0, 1, 0, 1 },
            .menuItem = "PagesVoltsAmps",
            .menuCaption = TextKey("Voltage and Amps"),
            .menuPosition = 2,
            .seriesGroup = 0,
            .initialSeries = { 1, 1, 1, 1 },
            .restoresSeries = true,
            .exportsChannels = true,
            .colors = { .firstSlot = 0,
                .title = "LabelVoltsAmpsColors",
                .refreshed = true,
                .rows = VoltsAmpsColors },
            .controls = VoltsAmpsControls,
            .maxMinMarks = MarkRule::MaxElseMin,
            .tab =
                [](const TabInputs& in) {
                    return HasVoltsAmps(in.counts) ? TabChoice::Keep : TabChoice::Hide;
                },
        },
        {
            .sheetName = "HojaStatistics",
            .caption = TextKey("Statistics"),
            .layout = { 0, 0, 1, 0, 0, 0, 0, Z::Off, 0, 0, 0, 0, 0, 0, 1, 0, 1 },
            .menuItem = "PagesStatistics",
            .menuCaption = TextKey("Statistics"),
            .menuPosition = 3,
            .drawing = PageDrawing::OwnViews,
            .tab =
                [](const TabInputs& in) {
                    const bool statistics = HasVoltsAmps(in.counts) ||
                        in.hasBoxedOn(KindPage::FreqUnbal) ||
                        in.has({ CountVoltImbal, CountAmpImbal, CountFrecTol, CountFrecTolPerc,
                            CountFrecMod, CountFrecModPerc, CountPAparente, CountPActiva,
                            CountPReactiva, CountFactorPotencia, CountDFactorPotencia,
                            CountCosenoPhi, CountDPotencia, CountPst, CountPlt, CountPst1min,
                            CountPInst, CountEActiva, CountEReactiva, CountEAparente, CountMains1,
                            CountMains2, CountMains1V3s, CountMains2V3s }) ||
                        AnyLoss(in.counts);
                    return statistics ? TabChoice::Keep : TabChoice::Hide;
                },
        },
        {
            .sheetName = "HojaDipsSwells",
            .caption = TextKey("Dips and Swells"),
            .layout = { 0, 0, 1, 0, 1, 0, 1, Z::Off, 0, 0, 0, 1, 0, 0, 1, 0, 1 },
            .menuItem = "PagesDipsSwells",
            .menuCaption = TextKey("Dips and Swells"),
            .menuPosition = 4,
            .drawing = PageDrawing::EverySwitch,
            .tab =
                [](const TabInputs& in) {
                    return TabShownIf(in.hasMarked({ EventMark::Swell, EventMark::Dip }));
                },
        },
        {
            .sheetName = "HojaEventProf",
            .caption = TextKey("Event Profiles"),
            .panel = 4,
            .charts = 8,
            .layout = { 0, 0, 0, 1, 1, 1, 1, Z::Off, 1, 0, 1, 1, 1, 0, 1, 0, 1 },
            .menuItem = "PagesEventProf",
            .menuCaption = TextKey("Event profiles"),
            .menuPosition = 10,
            .seriesGroup = 5,
            .initialSeries = { 1, 0, 1, 0 },
            .restoresSeries = true,
            .drawing = PageDrawing::EverySwitch,
            .maxMinMarks = MarkRule::MaxElseMin,
            .tab = [](const TabInputs& in) { return TabShownIf(in.profiles); },
        },
        {
            .sheetName = "HojaTransients",
            .caption = TextKey("Transients"),
            .panel = 9,
            .charts = 1,
            .layout = { 0, 0, 0, 0, 1, 1, 1, Z::Transient, 1, 1, 1, 1, 1, 0, 1, 0, 1 },
            .menuItem = "PagesTransients",
            .menuCaption = TextKey("Transients"),
            .menuPosition = 5,
            .drawing = PageDrawing::EverySwitch,
            .maxMinMarks = MarkRule::BothOnSamples,
            .tab =
                [](const TabInputs& in) {
                    return TabShownIf(
                        in.instrument != Instrument::AnalyserQ56 && in.has({ CountTransitorio }));
                },
        },
        {
            .sheetName = "HojaFreqUnbal",
            .caption = TextKey("Frequency / Unbalance"),
            .panel = 7,
            .chartTop = 22,
            .charts = 8,
            .layout = { 1, 0, 1, 1, 0, 0, 0, Z::State, 1, 0, 1, 1, 1, 0, 1, 0, 1 },
            .menuItem = "PagesFreqUnbal",
            .menuCaption = TextKey("Frequency/Unbalance"),
            .menuPosition = 6,
            .seriesGroup = 1,
            .initialSeries = { 1, 1, 1, 0 },
            .restoresSeries = true,
            .drawing = PageDrawing::EverySwitch,
            .boxedKinds = KindPage::FreqUnbal,
            .maxMinMarks = MarkRule::MaxElseMin,
            .tab =
                [](const TabInputs& in) { return TabShownIf(in.hasBoxedOn(KindPage::FreqUnbal)); },
        },
        {
            .sheetName = "HojaPower",
            .caption = TextKey("Power"),
            .panel = 1,
            .chartTop = 22,
            .charts = 8,
            .layout = { 1, 0, 1, 1, 1, 0, 1, Z::State, 1, 0, 1, 1, 1, 0, 1, 0, 1 },
            .menuItem = "PagesPower",
            .menuCaption = TextKey("Power"),
            .menuPosition = 7,
            .seriesGroup = 2,
            .initialSeries = { 1, 1, 1, 0 },
            .restoresSeries = true,
            .exportsChannels = true,
            .controls = PowerControls,
            .maxMinMarks = MarkRule::MaxElseMin,
            .tab =
                [](const TabInputs& in) {
                    return TabShownIf(in.has({ CountPAparente, CountPActiva, CountPReactiva,
                        CountFactorPotencia, CountDFactorPotencia, CountCosenoPhi,
                        CountEfficiencyFactor, CountHarmDistortion, CountUnbalancePower,
                        CountHarmDist_IEEE, CountEffFactor_IEEE, CountUnbPower_IEEE }));
                },
        },
        {
            .sheetName = "HojaPowerUnbalance",
            .caption = TextKey("Power Unbalance"),
            .panel = 12,
            .chartTop = 44,
            .charts = 8,
            .layout = { 1, 0, 1, 1, 1, 0, 1, Z::State, 1, 0, 1, 1, 1, 0, 1, 0, 0 },
            .seriesGroup = 9,
            .initialSeries = { 1, 1, 1, 0 },
            .restoresSeries = true,
            .exportsChannels = true,
            .colors = { .firstSlot = 138,
                .title = "CadenaPowerUnbalance",
                .rows = PowerUnbalanceColors },
            .controls = PowerUnbalanceControls,
            .maxMinMarks = MarkRule::MaxElseMin,
            .tab = [](const TabInputs& in) { return TabShownIf(in.has(LoadUnbalanceCounters)); },
        },
        {
            .sheetName = "HojaEnergy",
            .caption = TextKey("Energy"),
            .panel = 5,
            .chartTop = 22,
            .charts = 8,
            .layout = { 1, 0, 1, 1, 1, 0, 1, Z::State, 1, 0, 1, 1, 1, 0, 1, 0, 1 },
            .menuItem = "PagesEnergy",
            .menuCaption = TextKey("Energy"),
            .menuPosition = 11,
            .seriesGroup = 6,
            .initialSeries = { 0, 1, 0, 0 },
            .exportsChannels = true,
            .controls = EnergyControls,
            .maxMinMarks = MarkRule::BothOnEnergy,
            .tab =
                [](const TabInputs& in) {
                    return TabShownIf(in.has({ CountEActiva, CountEReactiva, CountEAparente,
                        CountEForward, CountEReverse }));
                },
        },
        {
            .sheetName = "HojaEnergyLosses",
            .caption = TextKey("Energy Losses"),
            .panel = 13,
            .chartTop = 22,
            .charts = 8,
            .layout = { 1, 0, 1, 1, 0, 0, 0, Z::State, 1, 0, 1, 1, 1, 0, 1, 0, 1 },
            .menuItem = "PagesEnergyLosses",
            .menuCaption = TextKey("Energy Losses"),
            .menuPosition = 16,
            .seriesGroup = 10,
            .initialSeries = { 0, 1, 0, 0 },
            .exportsChannels = true,
            .colors = { .firstSlot = 168,
                .title = "LabelEnergyLossesColors",
                .rows = EnergyLossesColors },
            .controls = EnergyLossesControls,
            .maxMinMarks = MarkRule::BothOnValues,
            .tab = [](const TabInputs& in) { return TabShownIf(AnyLoss(in.counts)); },
        },
        {
            .sheetName = "HojaFlicker",
            .caption = TextKey("Flicker"),
            .panel = 2,
            .chartTop = 22,
            .charts = 8,
            .layout = { 1, 0, 1, 1, 1, 0, 1, Z::State, 1, 0, 1, 1, 1, 0, 1, 0, 1 },
            .menuItem = "PagesFlicker",
            .menuCaption = TextKey("Flicker"),
            .menuPosition = 8,
            .seriesGroup = 11,
            .initialSeries = { 1, 1, 1, 0 },
            .exportsChannels = true,
            .controls = FlickerControls,
            .maxMinMarks = MarkRule::Flicker,
            .tab =
                [](const TabInputs& in) {
                    return TabShownIf(
                        in.has({ CountDVV, CountPst, CountPlt, CountPst1min, CountPInst }));
                },
        },
        {
            .sheetName = "HojaRVC",
            .caption = TextKey("Rapid Voltage Changes"),
            .layout = { 1, 0, 1, 1, 0, 0, 0, Z::State, 0, 0, 0, 0, 0, 0, 1, 0, 1 },
            .menuItem = "PagesRVC",
            .menuCaption = TextKey("Rapid Voltage Changes"),
            .menuPosition = 12,
            .drawing = PageDrawing::EverySwitch,
            .tab = [](const TabInputs&) { return TabChoice::Hide; },
        },
        {
            .sheetName = "HojaMainsSign",
            .caption = TextKey("Mains Signaling"),
            .panel = 6,
            .chartTop = 22,
            .charts = 8,
            .layout = { 1, 0, 1, 1, 1, 0, 1, Z::State, 1, 0, 1, 1, 1, 0, 1, 0, 1 },
            .menuItem = "PagesMainsSign",
            .menuCaption = TextKey("Mains Signaling"),
            .menuPosition = 13,
            .seriesGroup = 3,
            .initialSeries = { 1, 1, 1, 0 },
            .restoresSeries = true,
            .exportsChannels = true,
            .colors = { .firstSlot = 186,
                .title = "CadenaMainsSignaling",
                .refreshed = true,
                .rows = MainsSignColors },
            .controls = MainsSignControls,
            .maxMinMarks = MarkRule::MaxElseMin,
            .tab =
                [](const TabInputs& in) {
                    return TabShownIf(
                        in.has({ CountMains2V3s, CountMains1, CountMains2, CountMains1V3s }));
                },
        },
        {
            .sheetName = "HojaPowerHarm",
            .caption = TextKey("Power Harmonics"),
            .panel = 3,
            .chartTop = 22,
            .charts = 8,
            .layout = { 1, 0, 1, 1, 1, 0, 1, Z::State, 0, 0, 1, 1, 0, 0, 1, 0, 1 },
            .menuItem = "PagesPowerHarm",
            .menuCaption = TextKey("Power Harmonics"),
            .menuPosition = 14,
            .seriesGroup = 4,
            .initialSeries = { 1, 1, 1, 0 },
            .restoresSeries = true,
            .drawing = PageDrawing::EverySwitch,
            .exportsChannels = true,
            .controls = PowerHarmControls,
            .tab =
                [](const TabInputs& in) {
                    return TabShownIf(
                        in.has({ CountTHDW_GF, CountTHDW, CountWHarm, CountTHDW_GR, CountTagc }));
                },
        },
        {
            .sheetName = "HojaWaveform",
            .caption = TextKey("Waveform"),
            .panel = 10,
            .charts = 1,
            .layout = { 0, 0, 1, 0, 1, 0, 1, Z::Waveform, 1, 1, 1, 1, 1, 0, 1, 0, 1 },
            .menuItem = "PagesWaveform",
            .menuCaption = TextKey("Waveform"),
            .menuPosition = 15,
            .drawing = PageDrawing::EverySwitch,
            .maxMinMarks = MarkRule::BothOnSamples,
            .tab = [](const TabInputs& in) { return TabShownIf(in.drawnWaveforms()); },
        },
        {
            .sheetName = "HojaInrush",
            .caption = TextKey("Inrush Current"),
            .panel = 8,
            .charts = 1,
            .layout = { 0, 0, 0, 1, 0, 1, 0, Z::Off, 1, 0, 1, 1, 1, 0, 1, 0, 1 },
            .menuItem = "PagesInrushCurrent",
            .menuCaption = TextKey("Inrush Current"),
            .menuPosition = 17,
            .seriesGroup = 7,
            .initialSeries = { 1, 0, 1, 0 },
            .restoresSeries = true,
            .drawing = PageDrawing::EverySwitch,
            .maxMinMarks = MarkRule::MaxElseMin,
            .tab = [](const TabInputs& in) { return TabShownIf(in.inrushCount != 0); },
        },
        {
            .sheetName = "HojaScreens",
            .caption = TextKey("Screens"),
            .layout = { 0, 0, 1, 0, 0, 1, 0, Z::Screens, 0, 0, 0, 0, 0, 0, 1, 0, 1 },
            .menuItem = "PagesScreens",
            .menuCaption = TextKey("Screens"),
            .menuPosition = 9,
            .drawing = PageDrawing::EverySwitch,
            .tab = [](const TabInputs& in) { return TabShownIf(in.screens); },
        },
        {
            .sheetName = "HojaNuevosArmonicos",
            .caption = TextKey("Harmonics"),
            .panel = 11,
            .chartTop = 22,
            .charts = 4,
            .layout = { 1, 0, 1, 1, 1, 0, 1, Z::State, 0, 0, 1, 1, 1, 0, 1, 0, 0 },
            .seriesGroup = 8,
            .initialSeries = { 1, 1, 1, 0 },
            .restoresSeries = true,
            .drawing = PageDrawing::EverySwitch,
            .exportsChannels = true,
            .controls = HarmonicsControls,
            .maxMinMarks = MarkRule::MaxElseMin,
            .tab =
                [](const TabInputs& in) {
                    return TabShownIf(in.has({ CountVHarm, CountAHarm, CountTHDV, CountTHDA,
                        CountInterVHarm, CountInterAHarm, CountKFactorA, CountTagAV, CountTagAA,
                        CountTagbV, CountTagbA, CountTHD_GFV, CountTHD_GFA, CountTHD_GRV,
                        CountTHD_GRA, CountTHD_SFV, CountTHD_SFA, CountTHD_SRV, CountTHD_SRA }));
                },
        },
        {
            .sheetName = "HojaWaveEvent",
            .caption = TextKey("Wave Event"),
            .panel = 14,
            .chartTop = 22,
            .charts = 1,
            .layout = { 0, 1, 0, 0, 1, 1, 1, Z::Waveform, 1, 1, 1, 1, 1, 0, 1, 0, 1 },
            .menuItem = "PagesWaveEvent",
            .menuCaption = TextKey("Wave Event"),
            .menuPosition = 18,
            .drawing = PageDrawing::EverySwitch,
            .tab = [](const TabInputs& in) { return TabShownIf(in.waveEvents); },
        },
    } };
}();

// The window's chart panels: one for each panel a page names.
inline constexpr int PanelCount = [] {
    int panels = 0;
    for (const PageInfo& page : Pages)
        panels = std::max(panels, page.panel + 1);
    return panels;
}();

// The pages' own Max, Avg, Min and Events choices.
inline constexpr int SeriesGroupCount = [] {
    int groups = 0;
    for (const PageInfo& page : Pages)
        groups += page.seriesGroup >= 0 ? 1 : 0;
    return groups;
}();

// Slots of the program's colour table: those the rows declare, after the ones the colour
// dialogs of prefs/core keep.
inline constexpr int ColorSlotCount = [] {
    int slots = 228;
    for (const PageInfo& page : Pages)
        if (page.colors.firstSlot >= 0)
            slots = std::max(slots, page.colors.firstSlot + page.colors.slotCount());
    return slots;
}();

// The pages whose charts select exported channels.
inline constexpr int ChannelExportPages = [] {
    int pages = 0;
    for (const PageInfo& page : Pages)
        pages += page.exportsChannels ? 1 : 0;
    return pages;
}();
// The items of View > Pages: one for each page with a place in it.
inline constexpr int PageMenuItemCount = [] {
    int items = 0;
    for (const PageInfo& page : Pages)
        items += page.menuPosition >= 0 ? 1 : 0;
    return items;
}();

// The pages with their own Max, Avg, Min and Events choice, in the order of their groups.
inline constexpr std::array<int, SeriesGroupCount> SeriesPages = [] {
    std::array<int, SeriesGroupCount> pages {};
    for (int p = 0; p < LogPage::Count; ++p)
        if (Pages[std::size_t(p)].seriesGroup >= 0)
            pages[std::size_t(Pages[std::size_t(p)].seriesGroup)] = p;
    return pages;
}();

// The pages of View > Pages in menu order.
inline constexpr std::array<int, PageMenuItemCount> PageMenuOrder = [] {
    std::array<int, PageMenuItemCount> pages {};
    for (int p = 0; p < LogPage::Count; ++p)
        if (Pages[std::size_t(p)].menuPosition >= 0)
            pages[std::size_t(Pages[std::size_t(p)].menuPosition)] = p;
    return pages;
}();

// The page's layout row; a page outside the table reads as the Summary page.
constexpr const PageLayoutRow& pageLayout(int page)
{
    return Pages[std::size_t(page < 0 || page >= LogPage::Count ? 0 : page)].layout;
}

// A page's option bar: its row's controls, then a box for each kind whose row gives it one on
// the page (model/KindFacts.cpp), in the boxes' order.
std::span<const PageControlSpec> ControlsOf(int page);
// Whether the records counted show and enable a control; none for a control its page decides.
std::optional<bool> ShownByRecords(const PageControlSpec& control, const RecordCountArray& counts);

using TabChoices = std::array<TabChoice, LogPage::Count>;

// Every page's tab by its rule.
TabChoices DecideTabs(const TabInputs& in);
