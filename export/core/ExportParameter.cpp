/*
 * Works out which export parameters a log can offer, and supplies their captions and names. The
 * per-kind rows are inverted once into a table from parameter to the kinds that offer it.
 * OfferedParameters then walks the dialog's list and keeps a box when one of its kinds has records
 * in the log under the current power mode. A parameter therefore needs both an entry in the dialog
 * list and a kind row that names it.
 */
#include "export/core/ExportParameter.h"

#include "model/Instrument.h"
#include "model/KindFacts.h"

#include <algorithm>

namespace exportcore {

namespace {

// Expanded from the same list as Names, so one Param value indexes both tables.
constexpr std::array<std::string_view, ParamCount> Captions {
#define LUMARIX_EXPORT_PARAM_CAPTION(name, caption) caption,
    LUMARIX_EXPORT_PARAMETERS(LUMARIX_EXPORT_PARAM_CAPTION)
#undef LUMARIX_EXPORT_PARAM_CAPTION
};

constexpr std::array<std::string_view, ParamCount> Names {
#define LUMARIX_EXPORT_PARAM_NAME(name, caption) #name,
    LUMARIX_EXPORT_PARAMETERS(LUMARIX_EXPORT_PARAM_NAME)
#undef LUMARIX_EXPORT_PARAM_NAME
};

// The dialog's boxes in list order; which kinds' records offer each is in the kinds' rows.
struct Box {
    // The dialog list fills these members by position, so reordering them would change what its
    // true and false values mean.
    Param param;
    bool analyserOnly = false; // Q57/Q58 log stores only
    // Keeps the box when only the waveform is exported; boxes without it are then dropped,
    // whatever records exist.
    bool evenForWaveform = false;
};

// clang-format off
constexpr Box DialogOrder[] = {
    { CBVoltage }, { CBVoltagePhPh }, { CBVoltagePhN }, { CBHalfCycleV }, { CBPeakV }, { CBDCV },
    { CBFundamentalV }, { CBCrestFactorV }, { CBVoltagePhi }, { CBCurrent }, { CBHalfCycleA },
    { CBPeakA }, { CBDCA }, { CBFundamentalA }, { CBCrestFactorA }, { CBCurrentPhi },
    { CBFrequency }, { CBFrequency10s }, { CBUnbalVn }, { CBUnbalVz }, { CBUnbalAn },
    { CBUnbalAz }, { CBUnbalVpos }, { CBUnbalVneg }, { CBUnbalVzero }, { CBUnbalApos },
    { CBUnbalAneg }, { CBUnbalAzero }, { CBActPower }, { CBWFund }, { CBReactPower },
    { CBAppPower }, { CBVAFund }, { CBPF }, { CBPFPos }, { CBDPF }, { CBCosPhi }, { CBDistPower },
    { CBHarmPollution }, { CBUnbalPower }, { CBEffFactor }, { CBHarmDistortion },
    { CBActLoadUnbal }, { CBActLoadUnbalAngle }, { CBReactLoadUnbal }, { CBReactLoadUnbalAngle },
    { CBIndLoadUnbal }, { CBIndLoadUnbalAngle }, { CBCapLoadUnbal }, { CBCapLoadUnbalAngle },
    { CBTotLoadUnbal }, { CBTotLoadUnbalAngle }, { CBActEnergy }, { CBReactEnergy },
    { CBAppEnergy }, { CBWhForward }, { CBWhReverse }, { CBLossAct }, { CBLossReact },
    { CBLossUnbal }, { CBLossHarm }, { CBLossNeutral }, { CBLossTotal }, { CBActualCostAct },
    { CBActualCostReact }, { CBActualCostUnbal }, { CBActualCostHarm }, { CBActualCostNeutral },
    { CBActualCostTotal }, { CBEnergyLossAct }, { CBEnergyLossReact }, { CBEnergyLossUnbal },
    { CBEnergyLossHarm }, { CBEnergyLossNeutral }, { CBEnergyLossTotal }, { CBCurrencyActCost },
    { CBCurrencyReactCost }, { CBCurrencyUnbalCost }, { CBCurrencyHarmCost },
    { CBCurrencyNeutralCost }, { CBCurrencyTotalCost }, { CBTHDV }, { CBVoltsHarmDonar },
    { CBVoltsHarmPhaseAngle, true }, { CBVoltsInterharm, false, true }, { CBTHDA }, { CBKFactorA },
    { CBAmpsHarmDonar }, { CBAmpsHarmPhaseAngle, true }, { CBAmpsInterharm, false, true },
    { CBTHDW }, { CBKFactorW }, { CBPowerHarmDonar }, { CBPowerHarmPhaseAngle, true }, { CBPst },
    { CBPlt }, { CBPst1min }, { CBPInst }, { CBDVV }, { CBMains1V3s }, { CBMains2V3s },
    { CBMains1 }, { CBMains2 }, { CBVoltTol }, { CBVoltImbal }, { CBVoltMod }, { CBAmpImbal },
    { CBHzTol }, { CBHzTolPerc }, { CBHzMod }, { CBHzModPerc }, { CBVin }, { CBVout }, { CBAin },
    { CBAout }, { CBWin }, { CBWout },
};
// clang-format on

// How a kind's records offer a box: by all of them, by those with a voltage or with a current
// channel; in every power mode, or only in the classic (1, or wiring 3) or IEEE (2) one.
struct Offering {
    // Index into the log's record counts, which are kept per kind tag.
    std::uint8_t kind;
    enum class By : std::uint8_t { All, Voltage, Current } by;
    // Values other than 1 and 2 set no restriction.
    std::int8_t powerMode;
};

using Offerings = std::array<std::vector<Offering>, ParamCount>;

// Turns the rows around: each kind names its parameters, while the dialog asks for the kinds of
// one parameter. Kinds are appended in ascending tag order.
Offerings offeringsOfRows()
{
    Offerings offerings;
    for (int tag = 0; tag < KindTagCount; ++tag) {
        const KindFacts& facts = FactsOf(std::uint8_t(tag));
        const ExportCells& cells = facts.exportCells;
        // With a voltage counter, the kind's first parameter depends on the voltage count and its
        // second on the current count. A log with only voltage records of that kind thus offers
        // the first but not the second.
        const bool sided = facts.counters().voltage >= 0;
        const auto add = [&](Param p, Offering::By by) {
            // ParamCount stands for no parameter and would index past the end of the array.
            if (p < ParamCount)
                offerings[p].push_back({ std::uint8_t(tag), by, cells.powerMode });
        };
        if (cells.offersFilled) {
            add(cells.first, sided ? Offering::By::Voltage : Offering::By::All);
            add(cells.second, sided ? Offering::By::Current : Offering::By::All);
        }
        // Added even when offersFilled is off, and counted over all records of the kind, sided or
        // not.
        add(cells.alsoOffers, Offering::By::All);
    }
    return offerings;
}

const Offerings& offerings()
{
    // Built on the first call and then shared; the language makes this initialisation happen once
    // even with concurrent callers.
    static const Offerings table = offeringsOfRows();
    return table;
}

} // namespace

const std::array<RecorderItem, 7> RecorderRememberedItems { { { CBHalfCycleV, "HalfCycleV" },
    { CBFrequency, "Frequency" }, { CBTHDV, "THDV" }, { CBVoltsHarmDonar, "VoltsHarm" },
    { CBPst, "Pst" }, { CBPlt, "Plt" }, { CBDVV, "DVV" } } };

// ParamCount, the value for no parameter, yields an empty view instead of a read past the table.
std::string_view ParamCaption(Param p)
{
    return p < ParamCount ? Captions[p] : std::string_view();
}

std::string_view ParamName(Param p)
{
    return p < ParamCount ? Names[p] : std::string_view();
}

// The result follows the dialog list's order, not the order of kinds or records, and is empty when
// nothing matches.
std::vector<Param> OfferedParameters(const LogOffers& log, bool waveformOnly)
{
    std::vector<Param> offered;
    // Wiring 3 counts as classic in any power mode, so with power mode 2 and wiring 3 both flags
    // are true and offerings restricted to either mode pass.
    const bool classic = log.powerMode == 1 || log.wiring == 3;
    const bool ieee = log.powerMode == 2;
    const auto counted = [&](const Offering& o) {
        if ((o.powerMode == 1 && !classic) || (o.powerMode == 2 && !ieee))
            return false;
        const auto& counts = o.by == Offering::By::Voltage ? log.voltage
            : o.by == Offering::By::Current                ? log.current
                                                           : log.count;
        // A single record is enough.
        return counts[o.kind] != 0;
    };
    for (const Box& box : DialogOrder) {
        if (waveformOnly && !box.evenForWaveform)
            continue;
        if (box.analyserOnly && InstrumentFromCode(log.instrument) != Instrument::AnalyserLogStore)
            continue;
        const auto& kinds = offerings()[box.param];
        // One matching kind suffices, and several still add the box once; a parameter that no kind
        // offers has an empty list and is left out.
        if (std::any_of(kinds.begin(), kinds.end(), counted))
            offered.push_back(box.param);
    }
    return offered;
}

} // namespace exportcore
