/*
 * Turns the chosen parameters into the header cells of a text export and the plan of which
 * channels, harmonic orders and cells each column holds. HeaderRows lays down a fixed table of
 * parameters, and PlanColumns walks it once, dropping what is unticked or not available in this
 * log and expanding the rest into columns. Titles, channel names and series words come from
 * ExportTexts, with the channel names looked up through Labeller. AppendCell frames the header
 * texts, so both headers follow the same grouping and separator options. EventsHeader builds the
 * separate header line for events. The table's order is the file's column order, so moving a row
 * there moves its data.
 */
#include "export/core/ExportColumns.h"

#include "model/ChannelMask.h"
#include "model/ChannelNames.h"
#include "model/Instrument.h"
#include "model/RecordKinds.h"
#include "model/RecordList.h"
#include "texts/PhaseLists.h"

#include <string>

namespace exportcore {

namespace {

// Chooses the branch in PlanColumns that decides which channel numbers a row gets and which name
// list they are labelled from.
enum class Shape : std::uint8_t {
    Channel, // four voltage or current channels, series
    PhaseVoltage, // phase-to-neutral or phase-to-phase voltages
    Single, // no channels
    Power, // three phases and the total
    MaskedPower, // as Power, channels of the first record of `maskKinds` only
    ChannelValue, // one value per channel, names of the voltage lists
    Mains, // three phases
};

// Decides the cells under each channel: Series follows the min, avg and max options, AvgOnly gives
// a cell only when avg is on, and Value gives one cell whatever those three options say. The
// status cell is added separately to any of them.
enum class Style : std::uint8_t { Series, AvgOnly, Value };

// Tells whether a row is one column or one column per harmonic order. Range takes both limits from
// the plan, PhaseAngles is fixed at 1 to 50, and PowerRange starts at 0 and shares the plan's end.
enum class Orders : std::uint8_t { None, Range, PhaseAngles, PowerRange };

// One entry of the header table, before the options and the log are applied. The helpers below
// fill its first fields by position, so reordering param, shape, page, currents or style changes
// what they set.
struct ColumnRow {
    Param param;
    Shape shape;
    // The chart whose channel selection filters this row. Single rows have no channels and ignore
    // it.
    ChartPage page = ChartPage::VoltsAmps;
    // Moves the Channel and ChannelValue shapes from channels 0 to 3 to channels 4 to 7.
    bool currents = false;
    Style style = Style::Series;
    Orders orders = Orders::None;
    // Title: label names joined (an empty name is skipped); by power mode where pm1/pm2 given.
    const char* title = nullptr;
    // Replaces the title in power mode 1, as titleIeee does in mode 2. Setting either one also
    // makes most rows with channels depend on a valid power mode, see PlanColumns.
    const char* titleClassic = nullptr;
    const char* titleIeee = nullptr;
    const char* suffix = nullptr; // fixed text after the title
    int lastChannel = 3; // channels above it (within the group of four) are never written
    bool phaseToPhase = false;
    bool loadUnbalance = false; // the MaskedPower kinds: load unbalance and losses, not cos phi
};

// Short names that keep the table below readable; they add no pages of their own.
constexpr ChartPage VA = ChartPage::VoltsAmps, PW = ChartPage::Power,
                    PU = ChartPage::PowerUnbalance, EN = ChartPage::Energy,
                    EL = ChartPage::EnergyLosses, FK = ChartPage::Flicker,
                    MS = ChartPage::MainsSign, PH = ChartPage::PowerHarm, HA = ChartPage::Harmonics;

ColumnRow ch(Param p, const char* title, ChartPage page, bool currents = false)
{
    ColumnRow r { p, Shape::Channel, page, currents };
    r.title = title;
    return r;
}
ColumnRow single(Param p, const char* title, const char* suffix = nullptr)
{
    ColumnRow r { p, Shape::Single };
    r.title = title;
    r.suffix = suffix;
    return r;
}
// The two optional titles stay null for quantities that read the same in every power mode. Such
// rows are written even when the log's power mode is unknown.
ColumnRow power(Param p, const char* title, const char* classic = nullptr,
    const char* ieee = nullptr, ChartPage page = PW)
{
    ColumnRow r { p, Shape::Power, page };
    r.title = title;
    r.titleClassic = classic;
    r.titleIeee = ieee;
    return r;
}
// The last argument picks which record kinds supply the channel mask. The cos phi row is the one
// that passes false.
ColumnRow masked(Param p, const char* title, ChartPage page, bool loadUnbalance = true)
{
    ColumnRow r { p, Shape::MaskedPower, page };
    r.title = title;
    r.loadUnbalance = loadUnbalance;
    return r;
}
// Value style: the cell text is title and channel name without a Min, Avg or Max word.
ColumnRow values(Param p, const char* title, ChartPage page, bool currents = false)
{
    ColumnRow r { p, Shape::ChannelValue, page, currents, Style::Value };
    r.title = title;
    return r;
}

// The header order, which is also the order of every row's cells.
std::vector<ColumnRow> HeaderRows(int appMode)
{
    // Every row needs a title, since joinedTitle builds a string_view from it and cannot take
    // null.
    std::vector<ColumnRow> rows;
    // Built once and placed in one of two spots: at the very front for app mode 1, otherwise right
    // after the plain frequency. The two conditions exclude each other, so the column cannot
    // appear twice.
    const ColumnRow freq10s = single(CBFrequency10s, "CadenaFrequency10s");
    if (appMode == 1)
        rows.push_back(freq10s);
    rows.push_back(ch(CBVoltage, "CadenaVoltage", VA));
    {
        ColumnRow r { CBVoltagePhN, Shape::PhaseVoltage, VA };
        r.title = "CadenaVrmsPhN";
        rows.push_back(r);
        // push_back has already copied the first row, so the same object can be altered and pushed
        // again for the phase-to-phase voltages.
        r.param = CBVoltagePhPh;
        r.title = "CadenaVrmsPhPh";
        r.phaseToPhase = true;
        rows.push_back(r);
    }
    ColumnRow half = ch(CBHalfCycleV, "CadenaHalfCycleVoltage", VA);
    // Suffixes are glued straight onto the title, so this one brings its own leading space.
    half.suffix = " V RMS";
    rows.push_back(half);
    rows.push_back(ch(CBPeakV, "CadenaPeakVoltage", VA));
    rows.push_back(ch(CBDCV, "CadenaVoltage|CadenaDC", VA));
    rows.push_back(ch(CBFundamentalV, "CadenaVoltage|CadenaFundamental", VA));
    rows.push_back(ch(CBVoltagePhi, "CadenaVoltagePhi", VA));
    rows.push_back(ch(CBCrestFactorV, "CadenaVoltage|CadenaCrestFactor", VA));
    rows.push_back(ch(CBCurrent, "CadenaCurrent", VA, true));
    ColumnRow halfA = ch(CBHalfCycleA, "CadenaHalfCycleCurrent", VA, true);
    halfA.suffix = " A RMS";
    rows.push_back(halfA);
    rows.push_back(ch(CBPeakA, "CadenaPeakCurrent", VA, true));
    rows.push_back(ch(CBDCA, "CadenaCurrent|CadenaDC", VA, true));
    rows.push_back(ch(CBFundamentalA, "CadenaCurrent|CadenaFundamental", VA, true));
    rows.push_back(ch(CBCurrentPhi, "CadenaCurrentPhi", VA, true));
    rows.push_back(ch(CBCrestFactorA, "CadenaCurrent|CadenaCrestFactor", VA, true));
    rows.push_back(single(CBFrequency, "CadenaFrequency"));
    if (appMode != 1)
        rows.push_back(freq10s);
    rows.push_back(single(CBUnbalVn, "CadenaUnbalance|CadenaVn"));
    rows.push_back(single(CBUnbalVz, "CadenaUnbalance|CadenaVz"));
    rows.push_back(single(CBUnbalAn, "CadenaUnbalance|CadenaAn"));
    rows.push_back(single(CBUnbalAz, "CadenaUnbalance|CadenaAz"));
    rows.push_back(single(CBUnbalVpos, "CadenaUnbalance|CadenaVpos"));
    rows.push_back(single(CBUnbalVneg, "CadenaUnbalance|CadenaVneg"));
    rows.push_back(single(CBUnbalVzero, "CadenaUnbalance|CadenaVzero"));
    rows.push_back(single(CBUnbalApos, "CadenaUnbalance|CadenaApos"));
    rows.push_back(single(CBUnbalAneg, "CadenaUnbalance|CadenaAneg"));
    rows.push_back(single(CBUnbalAzero, "CadenaUnbalance|CadenaAzero"));
    rows.push_back(power(CBActPower, "CadenaActivePower"));
    rows.push_back(power(CBWFund, "CadenaWFund", "CadenaWFundClassic", "CadenaWFundIEEE"));
    rows.push_back(
        power(CBAppPower, "CadenaApparentPower", "CadenaVAFullClassic", "CadenaVAFullIEEE"));
    rows.push_back(power(CBVAFund, "CadenaVAFund", "CadenaVAFundClassic", "CadenaVAFundIEEE"));
    rows.push_back(power(CBReactPower, "CadenaReactivePower", "CadenaVARClassic", "CadenaVARIEEE"));
    rows.push_back(power(CBPF, "CadenaPowerFactor", "CadenaPFClassic", "CadenaPF_IEEE"));
    rows.push_back(power(CBDPF, "CadenaDPF", "CadenaDPFClassic", "CadenaDPF_IEEE"));
    {
        // Cos phi is masked like the load unbalance rows but has titles by power mode like the
        // power rows, so both filters in PlanColumns apply to it.
        ColumnRow cos = masked(CBCosPhi, "CadenaCosPhi", PW, false);
        cos.titleClassic = "CadenaCosPhiClassic";
        cos.titleIeee = "CadenaCosPhiIEEE";
        rows.push_back(cos);
    }
    rows.push_back(power(CBPFPos, "CadenaPF_Pos"));
    rows.push_back(power(CBDistPower, "CadenaDistortionPower"));
    rows.push_back(power(
        CBHarmDistortion, "CadenaHarmonicPower", "CadenaHarmonicPower", "CadenaHarmDistIEEE"));
    rows.push_back(single(CBUnbalPower, "CadenaUnbalancePower|CadenaTotal"));
    // As a Single row this one is kept for any power mode; outside modes 1 and 2 it falls back to
    // the plain title.
    rows.back().titleClassic = "CadenaUnbalancePower|CadenaTotal";
    rows.back().titleIeee = "CadenaUnbPowerIEEE|CadenaTotal";
    rows.push_back(power(
        CBEffFactor, "CadenaEfficiencyFactor", "CadenaEfficiencyFactor", "CadenaEffFactorIEEE"));
    rows.push_back(power(CBHarmPollution, "CadenaHarmonicPollution"));
    const std::pair<Param, const char*> loadUnbalance[] = {
        { CBActLoadUnbal, "CadenaActLoadUnbal" },
        { CBActLoadUnbalAngle, "CadenaActLoadUnbalAngle" },
        { CBReactLoadUnbal, "CadenaReactLoadUnbal" },
        { CBReactLoadUnbalAngle, "CadenaReactLoadUnbalAngle" },
        { CBIndLoadUnbal, "CadenaIndLoadUnbal" },
        { CBIndLoadUnbalAngle, "CadenaIndLoadUnbalAngle" },
        { CBCapLoadUnbal, "CadenaCapLoadUnbal" },
        { CBCapLoadUnbalAngle, "CadenaCapLoadUnbalAngle" },
        { CBTotLoadUnbal, "CadenaTotLoadUnbal" }, { CBTotLoadUnbalAngle, "CadenaTotLoadUnbalAngle" }
    };
    for (auto [p, t] : loadUnbalance)
        rows.push_back(masked(p, t, PU));
    rows.push_back(power(CBActEnergy, "CadenaActiveEnergy", nullptr, nullptr, EN));
    rows.push_back(power(CBReactEnergy, "CadenaReactiveEnergy", nullptr, nullptr, EN));
    rows.push_back(power(CBAppEnergy, "CadenaApparentEnergy", nullptr, nullptr, EN));
    rows.push_back(power(CBWhForward, "CadenaWhForward", nullptr, nullptr, EN));
    // rows.back() is the row pushed just above, so these adjustments must stay directly after
    // their push.
    rows.back().style = Style::AvgOnly;
    rows.push_back(power(CBWhReverse, "CadenaWhReverse", nullptr, nullptr, EN));
    rows.back().style = Style::AvgOnly;
    const std::pair<Param, const char*> losses[] = { { CBLossAct, "CadenaLossAct" },
        { CBLossReact, "CadenaLossReact" }, { CBLossUnbal, "CadenaLossUnbal" },
        { CBLossHarm, "CadenaLossHarm" }, { CBLossNeutral, "CadenaLossNeutral" },
        { CBLossTotal, "CadenaLossTotal" }, { CBActualCostAct, "CadenaActualCostAct" },
        { CBActualCostReact, "CadenaActualCostReact" },
        { CBActualCostUnbal, "CadenaActualCostUnb" }, { CBActualCostHarm, "CadenaActualCostHarm" },
        { CBActualCostNeutral, "CadenaActualCostNeutral" },
        { CBActualCostTotal, "CadenaActualCostTot" }, { CBEnergyLossAct, "CadenaEnergyLossAct" },
        { CBEnergyLossReact, "CadenaEnergyLossReact" },
        { CBEnergyLossUnbal, "CadenaEnergyLossUnb" }, { CBEnergyLossHarm, "CadenaEnergyLossHarm" },
        { CBEnergyLossNeutral, "CadenaEnergyLossNeut" },
        { CBEnergyLossTotal, "CadenaEnergyLossTot" }, { CBCurrencyActCost, "CadenaCurrCostAct" },
        { CBCurrencyReactCost, "CadenaCurrCostReact" },
        { CBCurrencyUnbalCost, "CadenaCurrCostUnb" }, { CBCurrencyHarmCost, "CadenaCurrCostHarm" },
        { CBCurrencyNeutralCost, "CadenaCurrCostNeut" },
        { CBCurrencyTotalCost, "CadenaCurrCostTot" } };
    // These rows take the load-unbalance branch of firstMaskOf by default, which also covers the
    // loss and cost kinds.
    for (auto [p, t] : losses)
        rows.push_back(masked(p, t, EL));
    rows.push_back(ch(CBTHDV, "CadenaTHDV", HA));
    rows.push_back(ch(CBVoltsHarmDonar, "CadenaVoltsHarmonics", HA));
    rows.back().orders = Orders::Range;
    rows.push_back(values(CBVoltsHarmPhaseAngle, "CadenaVoltsHarmPhaseAngle", HA));
    rows.back().orders = Orders::PhaseAngles;
    rows.push_back(ch(CBVoltsInterharm, "CadenaVoltsInterHarmonics", HA));
    rows.back().orders = Orders::Range;
    rows.push_back(ch(CBTHDA, "CadenaTHDA", HA, true));
    rows.push_back(ch(CBKFactorA, "CadenaKFactorA", HA, true));
    rows.push_back(ch(CBAmpsHarmDonar, "CadenaAmpsHarmonics", HA, true));
    rows.back().orders = Orders::Range;
    // The values row reads current channels 4 to 7 from the chart, yet labels them by the voltage
    // names 0 to 3.
    rows.push_back(values(CBAmpsHarmPhaseAngle, "CadenaAmpsHarmPhaseAngle", HA, true));
    rows.back().orders = Orders::PhaseAngles;
    rows.push_back(ch(CBAmpsInterharm, "CadenaAmpsInterHarmonics", HA, true));
    rows.back().orders = Orders::Range;
    rows.push_back(ch(CBTHDW, "CadenaTHDW", PH));
    rows.push_back(ch(CBKFactorW, "CadenaKFactorW", PH));
    // Power harmonics carry three phases, no neutral.
    rows.push_back(ch(CBPowerHarmDonar, "CadenaPowerHarmonics", PH));
    rows.back().orders = Orders::PowerRange;
    rows.back().lastChannel = 2;
    rows.push_back(values(CBPowerHarmPhaseAngle, "CadenaPowerHarmPhaseAngle", PH));
    rows.back().orders = Orders::PowerRange;
    for (auto [p, t] : { std::pair { CBPst, "CadenaPst" }, std::pair { CBPlt, "CadenaPlt" },
             std::pair { CBPst1min, "CadenaPst1min" }, std::pair { CBPInst, "CadenaPInst" } }) {
        rows.push_back(values(p, t, FK));
        // The blank belongs to the header text: with the space added before a channel name, two
        // spaces stand between title and name.
        rows.back().suffix = " ";
    }
    rows.push_back(ch(CBDVV, "T_DVV", FK));
    rows.back().suffix = " ";
    for (auto [p, t] : { std::pair { CBMains1V3s, "CadenaMains1V3s" },
             std::pair { CBMains2V3s, "CadenaMains2V3s" }, std::pair { CBMains1, "CadenaMains1" },
             std::pair { CBMains2, "CadenaMains2" } }) {
        ColumnRow r { p, Shape::Mains, MS };
        r.title = t;
        rows.push_back(r);
    }
    rows.push_back(ch(CBVoltTol, "CadenaVTol", VA));
    rows.push_back(single(CBVoltImbal, "CadenaVImb"));
    rows.push_back(ch(CBVoltMod, "CadenaVMod", VA));
    rows.push_back(single(CBAmpImbal, "CadenaAImb"));
    rows.push_back(single(CBHzTol, "CadenaHzTol"));
    rows.push_back(single(CBHzTolPerc, "CadenaHzTolPerc"));
    rows.push_back(single(CBHzMod, "CadenaHzMod"));
    rows.push_back(single(CBHzModPerc, "CadenaHzModPerc"));
    // Inputs are one value set in slot 0; outputs three phases, average only, selected by
    // the voltage charts for both.
    rows.push_back(single(CBVin, "CadenaVIn"));
    rows.push_back(values(CBVout, "CadenaVOut", VA));
    rows.back().lastChannel = 2;
    rows.push_back(single(CBAin, "CadenaAIn"));
    rows.push_back(values(CBAout, "CadenaAOut", VA));
    rows.back().lastChannel = 2;
    rows.push_back(single(CBWin, "CadenaWIn"));
    rows.push_back(single(CBWout, "CadenaWOut"));
    return rows;
}

// Wiring codes for which PlanColumns leaves out channel 3 and channel 7, the last of each group of
// four, in Channel rows.
bool withoutNeutral(int wiring)
{
    return wiring == 1 || wiring == 4 || wiring == 6 || wiring == 8;
}

// Splits the names at each bar, looks up the caption of each and joins them with a space. With
// captions "Voltage" and "DC", "CadenaVoltage|CadenaDC" gives "Voltage DC". No space is added
// while the result is still empty, so an empty first caption leaves no leading blank.
std::string joinedTitle(const char* names, const ExportTexts& texts)
{
    std::string out;
    std::string_view rest(names);
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        const std::string_view name = rest.substr(0, bar);
        if (!out.empty())
            out += ' ';
        out += texts.caption(name);
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    }
    return out;
}

// The channel mask of the first record of the given kinds; the last record's when none has one.
std::uint8_t firstMaskOf(const qz::vector* records, bool loadUnbalance)
{
    // With no records the mask is 0, so a masked row ends up without channels.
    if (!records || records->IsEmpty())
        return 0;
    const std::uint32_t n = records->Count();
    // The loop stops one short because the last record's mask is returned whether or not its kind
    // matches. With three records and no match in the first two, the answer is the mask of record
    // 2.
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        const std::uint8_t k = records->Item(i).kindTag;
        const auto within = [k](std::uint8_t first, std::uint8_t last) {
            return k >= first && k <= last;
        };
        // The load-unbalance kinds and the losses and costs, whose tags run in blocks.
        const bool match = loadUnbalance
            ? (within(ActLoadUnbalance::KindTag, TotalLoadUnbalancePhase::KindTag) ||
                  within(LossActive::KindTag, EnergyLossHarmonic::KindTag) ||
                  within(EnergyLossNeutral::KindTag, CurrencyCostNeutral::KindTag) ||
                  k == CurrencyCostTotal::KindTag)
            : (k == CosenoPhi::KindTag || k == CosPhi_Classic::KindTag ||
                  k == CosPhi_IEEE::KindTag);
        if (match)
            return records->Item(i).channelMask;
    }
    return records->Item(n - 1).channelMask;
}

// Channels named as every view of the log names them (model/ChannelNames.h).
struct Labeller {
    // Both are references, so a Labeller must not outlive the log view and texts it was made from.
    const ExportLogView& log;
    const ExportTexts& texts;
    std::string name(ChannelNameLine line) const
    {
        // The leading colons are needed because the member named texts hides the namespace of the
        // same name.
        return texts.line(::texts::phaseListName(line.list, log.naming), line.line);
    }
    std::string channel(int c, ChannelQuantity quantity = ChannelQuantity::Measured) const
    {
        return name(ChannelNameOf(InstrumentFromCode(log.instrument), log.wiring, c, quantity));
    }
};

} // namespace

// Writes one cell with the grouping text on both sides and the separator after it. With grouping '
// and separator ; the text Vrms becomes 'Vrms'; and an empty grouping adds nothing. The separator
// follows the last cell of a line too, so rows that must line up with the header should use this
// same function.
void AppendCell(std::string& out, std::string_view text, const ExportOptions& options)
{
    out += options.grouping;
    out += text;
    out += options.grouping;
    out += options.separator;
}

// Builds the columns in table order and, per parameter, the indexes of its columns. Each column
// carries its own finished piece of header text, without a line end, so joining the pieces in
// order gives the header line.
ColumnPlan PlanColumns(
    const ExportOptions& options, const ExportLogView& log, const ExportTexts& texts)
{
    ColumnPlan plan;
    const Labeller labels { log, texts };
    const bool noNeutral = withoutNeutral(log.wiring);
    const ParamSet& p = options.params;
    // Two instruments have their own order range, the end being exclusive: 0 to 40 for the
    // ClampMeter582 and 1 to 25 for the Logger6280. Others keep the defaults of ColumnPlan.
    if (p[CBVoltsHarmDonar] || p[CBVoltsInterharm] || p[CBAmpsHarmDonar] || p[CBAmpsInterharm]) {
        if (InstrumentFromCode(log.instrument) == Instrument::ClampMeter582) {
            plan.firstOrder = 0;
            plan.endOrder = 41;
        } else if (InstrumentFromCode(log.instrument) == Instrument::Logger6280) {
            plan.firstOrder = 1;
            plan.endOrder = 26;
        }
    }
    // Indexed by the number of the CellRole further down, so Min, Avg and Max must stay 0, 1 and 2
    // in that enum.
    const std::string seriesWords[3] = { texts.caption("CadenaMin"), texts.caption("CadenaAvg"),
        texts.caption("CadenaMax") };
    const std::string statusWord = texts.caption("CadenaStatus");

    for (const ColumnRow& row : HeaderRows(log.appMode)) {
        if (!p[row.param])
            continue;
        const bool powerTitled = row.titleClassic || row.titleIeee;
        // Rows whose title depends on the power mode are skipped when the mode is outside 0 to 2.
        // Single rows, harmonic distortion and the efficiency factor are exempt and then use their
        // plain title.
        if (powerTitled && row.shape != Shape::Single && row.param != CBHarmDistortion &&
            row.param != CBEffFactor && (log.powerMode < 0 || log.powerMode > 2))
            continue;
        const char* titleNames = row.title;
        if (log.powerMode == 1 && row.titleClassic)
            titleNames = row.titleClassic;
        if (log.powerMode == 2 && row.titleIeee)
            titleNames = row.titleIeee;
        std::string title = joinedTitle(titleNames, texts);
        if (row.suffix)
            title += row.suffix;

        // Channels and cells are worked out once here; every order of the row then starts from a
        // copy.
        Column base;
        base.param = row.param;
        // Channels and their names.
        std::vector<std::string> names;
        const ChannelSelection& flags = log.chart(row.page);
        const int b = row.currents ? 4 : 0;
        switch (row.shape) {
        case Shape::Channel:
            // A row can end its group early: power harmonics with lastChannel 2 cover channels 0
            // to 2, while an ordinary current row covers 4 to 7.
            for (int c = b; c <= b + row.lastChannel; ++c) {
                if (!flags[std::size_t(c)])
                    continue;
                // In recorder logs the two half-cycle boxes switch voltage channels 0 and 3 for
                // every Channel row that is not a current, not just the half-cycle one. With
                // halfCycleCh1 off, channel 0 is dropped and channels 1 and 2 are unaffected.
                if (log.recorder() && !row.currents &&
                    ((c == 0 && !options.halfCycleCh1) || (c == 3 && !options.halfCycleCh2)))
                    continue;
                // Leaving the loop is enough, because 3 and 7 are the last channels of their
                // groups.
                if (noNeutral && (c == 3 || c == 7))
                    break;
                base.channels.push_back(c);
                names.push_back(labels.channel(c));
            }
            break;
        case Shape::PhaseVoltage:
            for (int c = 0; c <= 3; ++c) {
                // There are only three phase-to-phase voltages, so channel 3 is left out even when
                // the chart has it ticked.
                if (row.phaseToPhase && c == 3)
                    break;
                if (!flags[std::size_t(c)])
                    continue;
                base.channels.push_back(c);
                // Phase-to-phase values are named from the delta list by position. The others use
                // phase-to-neutral names if the log asks for them, or else the usual channel name.
                names.push_back(row.phaseToPhase
                        ? labels.name({ ::texts::PhaseList::DeltaVoltages, c })
                        : log.rmsPhaseToNeutralNames
                        ? labels.name(PhaseToNeutralNameOf(c, ChannelQuantity::Measured))
                        : labels.channel(c));
            }
            break;
        case Shape::Single:
            // Channel -1 marks a value without a channel. The empty name keeps the two lists equal
            // in length and makes the header skip the channel part.
            base.channels.push_back(-1);
            names.emplace_back();
            break;
        case Shape::Power:
        case Shape::MaskedPower: {
            // A masked row needs both the chart's tick and the record's bit. For plain power rows
            // 0xFF lets every channel through, so the tick alone decides.
            const std::uint8_t mask = row.shape == Shape::MaskedPower
                ? firstMaskOf(log.records, row.loadUnbalance)
                : 0xFF;
            for (int c = 0; c <= 3; ++c) {
                if (!flags[std::size_t(c)] || !TestChannelBit(unsigned(c), mask))
                    continue;
                base.channels.push_back(c);
                names.push_back(labels.channel(c, ChannelQuantity::Power));
            }
            break;
        }
        case Shape::ChannelValue:
            for (int c = b; c <= b + row.lastChannel; ++c) {
                if (!flags[std::size_t(c)])
                    continue;
                base.channels.push_back(c);
                // The remainder brings current channels back to the voltage names: channel 5 is
                // labelled as channel 1.
                names.push_back(labels.channel(c % 4));
            }
            break;
        case Shape::Mains:
            for (int c = 0; c <= 2; ++c) {
                if (!flags[std::size_t(c)])
                    continue;
                base.channels.push_back(c);
                names.push_back(labels.channel(c % 4));
            }
            break;
        }
        // Cells per channel.
        switch (row.style) {
        case Style::Series:
            if (options.min)
                base.cells.push_back(CellRole::Min);
            if (options.avg)
                base.cells.push_back(CellRole::Avg);
            if (options.max)
                base.cells.push_back(CellRole::Max);
            break;
        case Style::AvgOnly:
            if (options.avg)
                base.cells.push_back(CellRole::Avg);
            break;
        case Style::Value:
            base.cells.push_back(CellRole::Value);
            break;
        }
        // Status comes last under each channel, and it is there for AvgOnly rows even when avg is
        // off.
        if (options.status)
            base.cells.push_back(CellRole::Status);

        // A start of -1 means the row has no orders and gives exactly one column.
        int from = -1, to = 0;
        switch (row.orders) {
        case Orders::None:
            break;
        case Orders::Range:
            from = plan.firstOrder;
            to = plan.endOrder;
            break;
        case Orders::PhaseAngles:
            from = 1;
            to = 51;
            break;
        case Orders::PowerRange:
            from = 0;
            to = plan.endOrder;
            break;
        }
        // The bound becomes 0 for rows without orders, so the body runs once with order -1.
        // Otherwise it runs from the first order up to, but not including, the end.
        for (int order = from; order < (from < 0 ? 0 : to); ++order) {
            Column column = base;
            column.order = order;
            std::string named = title;
            // The number follows the title directly, so any gap has to come from the caption
            // itself. With title "H", order 5, channel "L1" and the word "Max", the cell reads "H5
            // L1 Max".
            if (order >= 0)
                named += std::to_string(order);
            // Cells are grouped by channel, not by series: all of one channel, then all of the
            // next. Two channels with min, avg, max and status give eight cells. If no channel is
            // left the header stays empty, but the column is still added.
            for (std::size_t g = 0; g < column.channels.size(); ++g) {
                std::string head = named;
                if (!names[g].empty()) {
                    head += ' ';
                    head += names[g];
                }
                for (CellRole role : column.cells) {
                    std::string text = head;
                    // A single value needs no word after the channel name, so its text stays as it
                    // is.
                    if (role == CellRole::Value) {
                    } else if (role == CellRole::Status) {
                        text += ' ';
                        text += statusWord;
                    } else {
                        text += ' ';
                        text += seriesWords[int(role)];
                    }
                    AppendCell(column.header, text, options);
                }
            }
            // The index is taken before the column is added, so it points at the new one. If seven
            // columns exist and a parameter spans orders 0 to 40, it gets the indexes 7 to 47.
            plan.byParam[row.param].push_back(int(plan.columns.size()));
            plan.columns.push_back(std::move(column));
            if (from < 0)
                break;
        }
    }
    return plan;
}

// Builds the complete header line of the event list: type, date, time and duration, then one cell
// per channel flagged in eventChannels. Unlike PlanColumns it applies no wiring or recorder
// filter, so the flags alone decide, and it adds the line end itself.
std::string EventsHeader(
    const ExportOptions& options, const ExportLogView& log, const ExportTexts& texts)
{
    std::string out;
    AppendCell(out, texts.caption("CadenaType"), options);
    AppendCell(out, texts.caption("CadenaDate"), options);
    AppendCell(out, texts.caption("CadenaTime"), options);
    AppendCell(out, texts.caption("CadenaDuration"), options);
    const Labeller labels { log, texts };
    // Voltages 0 to 3 come before currents 4 to 7, so event rows have to write their channel
    // values in that order.
    for (int c = 0; c < 8; ++c) {
        if (!log.eventChannels[std::size_t(c)])
            continue;
        AppendCell(out, labels.channel(c), options);
    }
    out += "\r\n";
    return out;
}

} // namespace exportcore
