#include "sheet/core/PrintLines.h"

#include "model/ChannelMask.h"
#include "model/Dip.h"
#include "model/Espectro.h"
#include "model/Interrupcion.h"
#include "model/KindFacts.h"
#include "model/Medida.h"
#include "model/Pst.h"
#include "model/RecordKinds.h"
#include "model/RecordOperations.h"
#include "model/UnbalanceVn.h"
#include "model/VRT.h"
#include "platform/core/FormatFloat.h"
#include "sheet/core/RowWriters.h"

#include <array>
#include <cmath>
#include <optional>

namespace sheet {

namespace {

enum class Family : std::uint8_t {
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

enum class Cells : std::uint8_t {
    All,
    AvgOnly,
    OneInAvg, // the channel's single value
    OneInMax,
    SpectrumInAvg, // element 1 of the channel's spectrum
    ByInstrument, // energies: the columns an instrument fills
};

enum class Unit : std::uint8_t {
    None,
    Class, // the unit kind's class text with the record's own status word
    Channel, // the unit kind's value text: V/A by channel, marks of the value's slot
    Slot, // the value text called with the slot
    Currency, // " ", the log's currency and "/h"
};

enum class Chart : std::uint8_t {
    None,
    PerChannel, // chart c of the spec's page
    AnyVoltsAmpsOrPower, // one of the sixteen charts of both pages
    Frequency,
};

enum class Empty : std::uint8_t { None, Factor, CosPhi, Crest };

enum class Special : std::uint8_t {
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

struct LineSpec {
    Family family = Family::None;
    const char* caption = nullptr; // main-window text name
    const char* caption2 = nullptr; // current line, or joined after a blank
    const char* prefix = ""; // fixed text before the caption
    const char* suffix = ""; // fixed text after it
    bool controlCaption = false; // the caption is a log-window control's
    std::uint8_t first = 0, last = 3; // channels
    std::uint8_t groupBase = 0; // group of channel c is c - groupBase
    bool hasTotal = false; // channel 3 is the total
    TotalRule total;
    Chart chart = Chart::None;
    ChartPage chartPage = ChartPage::VoltsAmps;
    bool scaled = false;
    ChartPage scalePage = ChartPage::VoltsAmps;
    std::uint8_t block = 0;
    std::int8_t chartOffset = 0; // exponent of chart c + offset; -1 .. fixed chart 3 below
    bool fixedChart3 = false;
    std::uint8_t unitKind = 0;
    Unit unit = Unit::None;
    bool blankBeforeUnit = false;
    Cells cells = Cells::All;
    Empty empty = Empty::None;
    Special special = Special::None;
    bool atTotal = false; // single sets: the total position, else the L1 group
    const char* lastUnit = "ms."; // events' durations
};

using Table = std::array<LineSpec, KindTagCount>;

struct Captioned {
    std::uint8_t kind;
    const char* caption;
};

constexpr std::uint16_t Wirings(std::initializer_list<int> codes)
{
    std::uint16_t bits = 0;
    for (int c : codes)
        bits = std::uint16_t(bits | (1u << c));
    return bits;
}

const TotalRule ClassicTotal { Wirings({ 1, 4, 5 }), "F5" };
const TotalRule IeeeTotal { Wirings({ 1, 4, 5 }), "*", true };
const TotalRule AnyNeutralTotal { Wirings({ 1, 4, 5 }), "*" };

LineSpec channels(const char* caption, std::uint8_t unitKind, Unit unit)
{
    LineSpec s;
    s.family = Family::Channels;
    s.caption = caption;
    s.unitKind = unitKind;
    s.unit = unit;
    return s;
}

LineSpec scaledBy(LineSpec s, ChartPage page, std::uint8_t block, std::int8_t offset = 0)
{
    s.scaled = true;
    s.scalePage = page;
    s.block = block;
    s.chartOffset = offset;
    return s;
}

LineSpec shownOn(LineSpec s, ChartPage page)
{
    s.chart = Chart::PerChannel;
    s.chartPage = page;
    return s;
}

LineSpec withTotal(LineSpec s, TotalRule rule)
{
    s.hasTotal = true;
    s.total = rule;
    return s;
}

// A power of the Power page: scaled by block 0 of its charts, the total by `rule`.
LineSpec power(const char* caption, std::uint8_t unitKind, TotalRule rule, std::uint8_t block = 0)
{
    return withTotal(
        shownOn(scaledBy(channels(caption, unitKind, Unit::Class), ChartPage::Power, block),
            ChartPage::Power),
        rule);
}

LineSpec factor(const char* caption, TotalRule rule, Empty empty)
{
    LineSpec s = withTotal(shownOn(channels(caption, 0, Unit::None), ChartPage::Power), rule);
    s.empty = empty;
    return s;
}

LineSpec twoLine(const char* voltage, const char* current, std::uint8_t unitKind, Unit unit)
{
    LineSpec s = channels(voltage, unitKind, unit);
    s.family = Family::TwoLine;
    s.caption2 = current;
    return s;
}

LineSpec single(const char* caption, std::uint8_t unitKind, Unit unit, bool atTotal,
    const char* second = nullptr)
{
    LineSpec s;
    s.family = Family::Single;
    s.caption = caption;
    s.caption2 = second;
    s.unitKind = unitKind;
    s.unit = unit;
    s.atTotal = atTotal;
    s.chart = Chart::AnyVoltsAmpsOrPower;
    return s;
}

LineSpec onePerChannel(const char* caption, Cells cells, ChartPage page, std::uint8_t last)
{
    LineSpec s = shownOn(channels(caption, 0, Unit::None), page);
    s.cells = cells;
    s.last = last;
    return s;
}

Table makeTable()
{
    Table t {};
    using P = ChartPage;

    // RMS values, inputs and outputs.
    t[RMSVoltPhN::KindTag] =
        scaledBy(channels("CadenaVrmsPhN", RMSVoltPhN::KindTag, Unit::Channel), P::VoltsAmps, 5);
    t[RMSVoltPhPh::KindTag] =
        scaledBy(channels("CadenaVrmsPhPh", RMSVoltPhPh::KindTag, Unit::Channel), P::VoltsAmps, 5);
    t[RMSCurrent::KindTag] =
        scaledBy(channels("CadenaARms", RMSCurrent::KindTag, Unit::Class), P::VoltsAmps, 5);
    t[RMSCurrent::KindTag].first = 4;
    t[RMSCurrent::KindTag].last = 7;
    t[RMSCurrent::KindTag].groupBase = 4;
    t[Vin::KindTag] =
        scaledBy(channels("CadenaVIn", RMSVoltPhN::KindTag, Unit::Slot), P::VoltsAmps, 5);
    t[Vin::KindTag].last = 0;
    t[Ain::KindTag] =
        scaledBy(channels("CadenaAIn", RMSCurrent::KindTag, Unit::Slot), P::VoltsAmps, 5);
    t[Ain::KindTag].first = t[Ain::KindTag].last = t[Ain::KindTag].groupBase = 4;
    t[Vout::KindTag] =
        scaledBy(channels("CadenaVOut", RMSVoltPhN::KindTag, Unit::Slot), P::VoltsAmps, 5);
    t[Vout::KindTag].cells = Cells::AvgOnly;
    t[Aout::KindTag] = t[Vout::KindTag];
    t[Aout::KindTag].caption = "CadenaAOut";
    t[Aout::KindTag].unitKind = RMSCurrent::KindTag;
    for (auto [k, caption] :
        { Captioned { Win::KindTag, "CadenaWIn" }, Captioned { Wout::KindTag, "CadenaWOut" } }) {
        t[k] = power(caption, PActiva::KindTag, ClassicTotal);
        t[k].first = 3;
        t[k].atTotal = true; // whatever the boxes
        t[k].fixedChart3 = true;
    }

    // Powers and factors of the classic and IEEE methods.
    t[WFund::KindTag] = power("CadenaWFund", PActiva::KindTag, ClassicTotal);
    t[WFundClassic::KindTag] = power("CadenaWFundClassic", PActiva::KindTag, ClassicTotal);
    t[VAPos::KindTag] = power("CadenaVAFund", VAPos::KindTag, ClassicTotal);
    t[VAFundClassic::KindTag] = power("CadenaVAFundClassic", PActiva::KindTag, ClassicTotal);
    t[HarmDistortion::KindTag] =
        power("CadenaHarmonicPower", HarmDistortion::KindTag, ClassicTotal);
    t[VARFund::KindTag] = power("CadenaVARClassic", PActiva::KindTag, ClassicTotal);
    t[VAFullClassic::KindTag] = power("CadenaVAFullClassic", PActiva::KindTag, ClassicTotal);
    t[EfficiencyFactor::KindTag] =
        power("CadenaEfficiencyFactor", EfficiencyFactor::KindTag, ClassicTotal, 2);
    t[HarmPollution::KindTag] =
        power("CadenaHarmonicPollution", EfficiencyFactor::KindTag, ClassicTotal, 2);
    t[WFundIEEE::KindTag] = power("CadenaWFundIEEE", PActiva::KindTag, IeeeTotal);
    t[VAFullIEEE::KindTag] = power("CadenaVAFullIEEE", PActiva::KindTag, IeeeTotal);
    t[VAFundIEEE::KindTag] = power("CadenaVAFundIEEE", PActiva::KindTag, IeeeTotal);
    t[VARFundIEEE::KindTag] = power("CadenaVARIEEE", PActiva::KindTag, IeeeTotal);
    t[HarmDist_IEEE::KindTag] = power("CadenaHarmDistIEEE", HarmDistortion::KindTag, IeeeTotal);
    t[EffFactor_IEEE::KindTag] =
        power("CadenaEffFactorIEEE", EfficiencyFactor::KindTag, AnyNeutralTotal, 2);
    t[PF_IEEE::KindTag] = factor("CadenaPFIEEE", IeeeTotal, Empty::Factor);
    t[DPF_IEEE::KindTag] = factor("CadenaDPFIEEE", IeeeTotal, Empty::Factor);
    t[CosPhi_IEEE::KindTag] = factor("CadenaCosPhiIEEE", IeeeTotal, Empty::CosPhi);
    t[PF_Classic::KindTag] = factor("CadenaPFClassic", ClassicTotal, Empty::Factor);
    t[DPF_Classic::KindTag] = factor("CadenaDPFClassic", ClassicTotal, Empty::Factor);
    t[CosPhi_Classic::KindTag] =
        factor("CadenaCosPhiClassic", { Wirings({ 1, 4 }), "F5" }, Empty::CosPhi);
    t[PAparente::KindTag] = power("CadenaApparentPower", PAparente::KindTag, ClassicTotal);
    t[PReactiva::KindTag] = power("CadenaReactivePower", PReactiva::KindTag, ClassicTotal);
    t[PActiva::KindTag] = power("CadenaActivePower", PActiva::KindTag, ClassicTotal);
    t[FactorPotencia::KindTag] = factor("CheckPF", ClassicTotal, Empty::Factor);
    t[FactorPotencia::KindTag].controlCaption = true;
    t[DFactorPotencia::KindTag] = factor("CheckDPF", { Wirings({ 1, 4, 5 }), "F" }, Empty::Factor);
    t[DFactorPotencia::KindTag].controlCaption = true;
    t[CosenoPhi::KindTag] = factor("CadenaCosPhi", { Wirings({ 1, 4 }), "F5" }, Empty::CosPhi);
    t[DPotencia::KindTag] =
        power("CadenaDistortionPower", DPotencia::KindTag, { Wirings({ 1, 4, 5 }), "F" });
    t[DVV::KindTag] =
        withTotal(shownOn(scaledBy(channels("CadenaDVV", DVV::KindTag, Unit::Class), P::Flicker, 0),
                      P::Flicker),
            ClassicTotal);

    // Energies, tolerances and the positive-sequence factor.
    const auto energy = [](const char* caption, std::uint8_t unitKind, Unit unit, TotalRule rule,
                            std::uint8_t block, std::int8_t offset) {
        LineSpec s =
            withTotal(shownOn(scaledBy(channels(caption, unitKind, unit), P::Energy, block, offset),
                          P::Energy),
                rule);
        s.cells = Cells::ByInstrument;
        return s;
    };
    t[EAparente::KindTag] =
        energy("CadenaApparentEnergy", EAparente::KindTag, Unit::Class, ClassicTotal, 7, 0);
    t[EReactiva::KindTag] =
        energy("CadenaReactiveEnergy", EReactiva::KindTag, Unit::Class, ClassicTotal, 7, 4);
    t[EActiva::KindTag] =
        energy("CadenaActiveEnergy", EActiva::KindTag, Unit::Class, ClassicTotal, 8, 0);
    t[EForward::KindTag] =
        energy("CadenaWhForward", EForward::KindTag, Unit::Slot, AnyNeutralTotal, 8, 4);
    t[EReverse::KindTag] =
        energy("CadenaWhReverse", EReverse::KindTag, Unit::Slot, AnyNeutralTotal, 9, 0);
    t[PF_Pos::KindTag] = energy("CadenaPF_Pos", 0, Unit::None, AnyNeutralTotal, 0, 0);
    t[PF_Pos::KindTag].scaled = false;
    t[VoltTol::KindTag] = withTotal(
        shownOn(scaledBy(channels("CadenaVTol", Medida::KindTag, Unit::Class), P::VoltsAmps, 0),
            P::VoltsAmps),
        AnyNeutralTotal);
    t[VoltMod::KindTag] = t[VoltTol::KindTag];
    t[VoltMod::KindTag].caption = "CadenaVMod";

    // Harmonics, K-factors, flicker and mains signalling.
    t[KFactorA::KindTag] = shownOn(
        scaledBy(channels("CadenaKFactorA", KFactorA::KindTag, Unit::Channel), P::Harmonics, 0),
        P::Harmonics);
    t[KFactorA::KindTag].first = 4;
    t[KFactorA::KindTag].last = 7;
    t[KFactorA::KindTag].groupBase = 4;
    t[KFactorW::KindTag] =
        shownOn(scaledBy(channels("CadenaKFactorW", KFactorW::KindTag, Unit::Channel),
                    P::PowerHarmonics, 0),
            P::PowerHarmonics);
    t[KFactorW::KindTag].special = Special::SkipAfterPhase3;
    t[THDW::KindTag] = channels("CadenaTHDW", THDW::KindTag, Unit::Class);
    t[THDW_GF::KindTag] = channels("CadenaTHDW", THD_GF::KindTag, Unit::Channel);
    t[THDW_GR::KindTag] = t[THDW_GF::KindTag];
    t[PInst::KindTag] = onePerChannel("CadenaPInst", Cells::OneInMax, P::Flicker, 4);
    t[Pst1min::KindTag] = onePerChannel("CadenaPst1min", Cells::OneInAvg, P::Flicker, 4);
    t[Pst::KindTag] = onePerChannel("CadenaPst", Cells::OneInAvg, P::Flicker, 4);
    t[Pst::KindTag].suffix = " ";
    t[Plt::KindTag] = t[Pst::KindTag];
    t[Plt::KindTag].caption = "CadenaPlt";
    t[EspectroFW::KindTag] =
        onePerChannel("CadenaPowerHarmPhase", Cells::SpectrumInAvg, P::PowerHarmonics, 3);
    const auto mains = [](const char* caption, std::uint8_t unitKind) {
        LineSpec s =
            shownOn(scaledBy(channels(caption, unitKind, Unit::Class), P::MainsSignaling, 0),
                P::MainsSignaling);
        s.special = Special::SkipAfterPhase3IfChecked;
        return s;
    };
    t[Mains1::KindTag] = mains("CadenaMains1", Mains1::KindTag);
    t[Mains1V3s::KindTag] = mains("CadenaSignaling", Mains1V3s::KindTag);
    t[Mains1V3s::KindTag].caption2 = "Cadena1V3s";
    t[Mains2::KindTag] = mains("CadenaMains2", Mains1::KindTag);
    t[Mains2V3s::KindTag] = mains("CadenaSignaling", Mains1V3s::KindTag);
    t[Mains2V3s::KindTag].caption2 = "Cadena2V3s";

    // Two-line measurement kinds.
    t[Medida::KindTag] = scaledBy(
        twoLine("CadenaVoltage", "CadenaCurrent", Medida::KindTag, Unit::Channel), P::VoltsAmps, 5);
    t[Medida::KindTag].special = Special::Clamp666;
    t[MedidaHalfCycle::KindTag] = scaledBy(
        twoLine("CadenaHalfCycleVoltage", "CadenaHalfCycleCurrent", Medida::KindTag, Unit::Channel),
        P::VoltsAmps, 2);
    t[MedidaHalfCycle::KindTag].special = Special::HalfCycle;
    t[MedidaPeak::KindTag] =
        scaledBy(twoLine("CadenaPeakVoltage", "CadenaPeakCurrent", Medida::KindTag, Unit::Channel),
            P::VoltsAmps, 1);
    t[MedidaCrestFactor::KindTag] =
        scaledBy(twoLine("CadenaCrestFactor", "CadenaCrestFactor", Medida::KindTag, Unit::Class),
            P::VoltsAmps, 0);
    t[MedidaCrestFactor::KindTag].empty = Empty::Crest;
    t[THD::KindTag] = twoLine("CadenaTHDV", "CadenaTHDA", THD::KindTag, Unit::Class);
    t[THD::KindTag].special = Special::RecorderAvgLine1;
    t[MedidaFund::KindTag] =
        scaledBy(twoLine("CadenaFundVoltage", "CadenaFundCurrent", Medida::KindTag, Unit::Channel),
            P::VoltsAmps, 4);
    t[MedidaDC::KindTag] =
        scaledBy(twoLine("CadenaDCVoltage", "CadenaDCCurrent", Medida::KindTag, Unit::Channel),
            P::VoltsAmps, 0);
    t[MedidaDC::KindTag].special = Special::Clamp666;
    for (int k : { THD_GF::KindTag, THD_GR::KindTag, THD_SF::KindTag, THD_SR::KindTag }) {
        t[k] = shownOn(
            twoLine("CadenaTHDV", "CadenaTHDA", THD_GF::KindTag, Unit::Channel), P::Harmonics);
        t[k].special = Special::RecorderAvgLine1;
    }

    // Single sets: frequencies on the L1 group, the rest at the total position.
    t[Frecuencia::KindTag] = single("CadenaFrequency", Frecuencia::KindTag, Unit::Class, false);
    t[Frecuencia::KindTag].chart = Chart::Frequency;
    t[Frecuencia10s::KindTag] = single("CadenaFrequency10s", FrecTol::KindTag, Unit::Class, false);
    t[Frecuencia10s::KindTag].chart = Chart::None;
    t[FrecTol::KindTag] = single("CadenaHzTol", FrecTol::KindTag, Unit::Class, false);
    t[FrecTol::KindTag].chart = Chart::None;
    t[FrecTolPerc::KindTag] = single("CadenaHzTolPerc", FrecTol::KindTag, Unit::Class, false);
    t[FrecMod::KindTag] = single("CadenaHzMod", FrecTol::KindTag, Unit::Class, false);
    t[FrecModPerc::KindTag] = single("CadenaHzModPerc", FrecTol::KindTag, Unit::Class, false);
    t[UnbalanceVn::KindTag] =
        single("CadenaUnbalance", UnbalanceVn::KindTag, Unit::Class, true, "CadenaVn");
    t[SequenceVzero::KindTag] =
        single("CadenaUnbalance", SequenceVzero::KindTag, Unit::Class, true, "CadenaVzero");
    t[SequenceVpos::KindTag] =
        single("CadenaUnbalance", SequenceVzero::KindTag, Unit::Class, true, "CadenaVpos");
    t[SequenceVneg::KindTag] =
        single("CadenaUnbalance", SequenceVzero::KindTag, Unit::Class, true, "CadenaVneg");
    t[UnbalanceVz::KindTag] =
        single("CadenaUnbalance", UnbalanceVn::KindTag, Unit::Class, true, "CadenaVz");
    t[UnbalanceAz::KindTag] =
        single("CadenaUnbalance", UnbalanceVn::KindTag, Unit::Class, true, "CadenaAz");
    t[VoltImbal::KindTag] = single("CadenaVImb", UnbalanceVn::KindTag, Unit::Class, true);
    t[AmpImbal::KindTag] = single("CadenaAImb", AmpImbal::KindTag, Unit::Class, true);
    t[SequenceAzero::KindTag] =
        single("CadenaUnbalance", SequenceAzero::KindTag, Unit::Class, true, "CadenaAzero");
    t[UnbalanceAn::KindTag] =
        single("CadenaUnbalance", UnbalanceVn::KindTag, Unit::Class, true, "CadenaAn");
    t[SequenceApos::KindTag] =
        single("CadenaUnbalance", SequenceAzero::KindTag, Unit::Class, true, "CadenaApos");
    t[SequenceAneg::KindTag] =
        single("CadenaUnbalance", SequenceAzero::KindTag, Unit::Class, true, "CadenaAneg");
    t[UnbPower_IEEE::KindTag] =
        single("CadenaUnbPowerIEEE", UnbalancePower::KindTag, Unit::Class, true);
    t[UnbalancePower::KindTag] = scaledBy(
        single("CadenaUnbalancePower", UnbalancePower::KindTag, Unit::Class, true), P::Power, 1);
    t[UnbalancePower::KindTag].fixedChart3 = true;
    // Inductive and capacitive unbalances are shown in the units of the reactive one.
    const struct {
        std::uint8_t kind, unitKind;
        const char* caption;
    } loadUnbalance[] = { { ActLoadUnbalance::KindTag, ActLoadUnbalance::KindTag,
                              "CadenaActLoadUnbal" },
        { ActLoadUnbalancePhase::KindTag, ActLoadUnbalancePhase::KindTag,
            "CadenaActLoadUnbalAngle" },
        { ReactLoadUnbalance::KindTag, ReactLoadUnbalance::KindTag, "CadenaReactLoadUnbal" },
        { ReactLoadUnbalancePhase::KindTag, ReactLoadUnbalancePhase::KindTag,
            "CadenaReactLoadUnbalAngle" },
        { InducLoadUnbalance::KindTag, ReactLoadUnbalance::KindTag, "CadenaIndLoadUnbal" },
        { InducLoadUnbalancePhase::KindTag, ReactLoadUnbalancePhase::KindTag,
            "CadenaIndLoadUnbalAngle" },
        { CapacLoadUnbalance::KindTag, ReactLoadUnbalance::KindTag, "CadenaCapLoadUnbal" },
        { CapacLoadUnbalancePhase::KindTag, ReactLoadUnbalancePhase::KindTag,
            "CadenaCapLoadUnbalAngle" },
        { TotalLoadUnbalance::KindTag, TotalLoadUnbalance::KindTag, "CadenaTotLoadUnbal" },
        { TotalLoadUnbalancePhase::KindTag, ReactLoadUnbalancePhase::KindTag,
            "CadenaTotLoadUnbalAngle" } };
    for (auto [kind, unitKind, caption] : loadUnbalance)
        t[kind] = single(caption, unitKind, Unit::Class, true);
    const std::uint8_t losses[] = { LossActive::KindTag, LossReactive::KindTag,
        LossUnbalance::KindTag, LossHarmonic::KindTag, LossNeutral::KindTag, LossTotal::KindTag };
    for (std::uint8_t kind : losses)
        t[kind] = single(FactsOf(kind).nameKey, ActLoadUnbalance::KindTag, Unit::Class, true);
    const std::uint8_t actualCosts[] = { ActualCostActive::KindTag, ActualCostReactive::KindTag,
        ActualCostUnbalance::KindTag, ActualCostHarmonic::KindTag, ActualCostNeutral::KindTag,
        ActualCostTotal::KindTag };
    for (std::uint8_t kind : actualCosts)
        t[kind] = single(FactsOf(kind).nameKey, 0, Unit::None, true);
    const std::uint8_t energyLosses[] = { EnergyLossActive::KindTag, EnergyLossReactive::KindTag,
        EnergyLossUnbalance::KindTag, EnergyLossHarmonic::KindTag, EnergyLossNeutral::KindTag,
        EnergyLossTotal::KindTag };
    for (std::uint8_t kind : energyLosses)
        t[kind] = single(FactsOf(kind).nameKey, kind, Unit::Slot, true);
    const std::uint8_t accumulated[] = { CurrencyCostActive::KindTag, CurrencyCostReactive::KindTag,
        CurrencyCostUnbalance::KindTag, CurrencyCostHarmonic::KindTag, CurrencyCostNeutral::KindTag,
        CurrencyCostTotal::KindTag };
    for (std::uint8_t kind : accumulated)
        t[kind] = single(FactsOf(kind).nameKey, 0, Unit::Currency, true);

    // Events.
    t[Dip::KindTag].family = Family::Event;
    t[Dip::KindTag].caption = "CadenaDip";
    t[Dip::KindTag].caption2 = "Low Current";
    t[Dip::KindTag].lastUnit = "ms. ";
    t[Swell::KindTag].family = Family::Event;
    t[Swell::KindTag].caption = "CadenaSwell";
    t[Swell::KindTag].caption2 = "High Current";
    t[Interrupcion::KindTag].family = Family::Event;
    t[Interrupcion::KindTag].caption = "CadenaInterruption";
    t[EventoVelka::KindTag].family = Family::WaveEvent;
    t[EventoVelka::KindTag].caption = "CadenaDip";
    t[VRT::KindTag].family = Family::RapidChange;
    t[VRT::KindTag].caption = "CadenaRapidVoltageChange";
    t[Transitorio::KindTag].family = Family::Transient;
    t[Transitorio::KindTag].caption = "CadenaTransient";
    t[SinMedidas::KindTag].family = Family::NoMeasurements;
    t[SinMedidas::KindTag].caption = "CadenaNoMeasurements";
    return t;
}

const Table& table()
{
    static const Table t = makeTable();
    return t;
}

struct Triple {
    float min, avg, max;
};

std::optional<Triple> medidaSlot(const Base& record, int slot)
{
    if (LayoutOf(record.kindTag) != RecordLayout::Medida)
        return std::nullopt;
    const auto& m = static_cast<const Medida&>(record);
    const auto in = [slot](const auto& values) {
        return slot >= 0 && std::size_t(slot) < values.size();
    };
    if (slot >= m.channelCount || !in(m.minValues) || !in(m.avgValues) || !in(m.maxValues))
        return std::nullopt;
    const auto s = std::size_t(slot);
    return Triple { m.minValues[s], m.avgValues[s], m.maxValues[s] };
}

class Line {
public:
    Line(PrintPage& page, const Base& record)
        : page_(page), log_(page.log), settings_(page.log.settings()), record_(record),
          spec_(table()[record.kindTag]), c_(page.columns.width),
          number_("0.###", settings_.formats.decimalSeparator)
    {
    }

    void print();

private:
    char instrument() const { return InstrumentCode(settings_.instrument); }
    bool group(int g) const { return g >= 0 && g < 5 && page_.flags.groups[std::size_t(g)]; }
    int firstValue(bool hasDuration = false) const
    {
        return page_.columns.firstValue(page_.flags.duration, hasDuration);
    }
    int totalPosition() const { return firstValue() + 3 * c_ * page_.flags.checkedPhaseGroups(); }
    void cell(int x, const std::string& text) { page_.canvas.textOut(x, page_.y, text); }
    void startLine(const std::string& caption)
    {
        cell(page_.columns.time, TimeCellText(record_.time, settings_));
        cell(page_.columns.caption, caption);
    }
    void endLine() { page_.y += page_.lineHeight; }
    std::string caption(const char* name) const;
    std::string mainCaption() const;
    bool anyVoltsAmpsOrPowerChart() const;
    bool chartTest(int c) const;
    int totalMove() const;
    std::string unitText(int channel, int slot) const;
    std::string valueText(float value, int channel, int slot) const;
    void triple(int x, const Triple& v, int channel, int slot, bool min, bool avg, bool max);

    bool printChannel(int x, int c, int slot, int line);
    void channelLoop(int first, int last, int groupBase, int line);
    void channelLine();
    void twoLines();
    void singleSet();
    void event();
    void rapidChange();
    void transient();
    void noMeasurements();

    PrintPage& page_;
    const SheetPrintLog& log_;
    const SheetLog& settings_;
    const Base& record_;
    const LineSpec& spec_;
    int c_;
    platform::FloatFormat number_;
};

std::string Line::caption(const char* name) const
{
    return spec_.controlCaption ? log_.controlCaption(name) : settings_.caption(name);
}

std::string Line::mainCaption() const
{
    std::string text = spec_.prefix + caption(spec_.caption) + spec_.suffix;
    if (spec_.caption2 && spec_.family != Family::TwoLine && spec_.family != Family::Event) {
        text += ' ';
        text += caption(spec_.caption2);
    }
    return text;
}

bool Line::anyVoltsAmpsOrPowerChart() const
{
    for (int c = 0; c < 8; ++c)
        if (log_.chartShown(ChartPage::VoltsAmps, c) || log_.chartShown(ChartPage::Power, c))
            return true;
    return false;
}

bool Line::chartTest(int c) const
{
    switch (spec_.chart) {
    case Chart::None:
        return true;
    case Chart::PerChannel:
        return log_.chartShown(spec_.chartPage, c);
    case Chart::AnyVoltsAmpsOrPower:
        return anyVoltsAmpsOrPowerChart();
    case Chart::Frequency:
        for (int k = 0; k < 8; ++k) {
            const bool clampCurrent = k == 4 && settings_.instrument == Instrument::ClampMeter582;
            if (log_.chartShown(ChartPage::VoltsAmps, k) ||
                (!clampCurrent && log_.chartShown(ChartPage::Power, k)))
                return true;
        }
        return false;
    }
    return false;
}

int Line::totalMove() const
{
    const int n = page_.flags.checkedPhaseGroups();
    const int wiring = settings_.wiring;
    if (spec_.total.ieee && wiring == 2) {
        static constexpr int columns[] = { 0, 1, 3, 6, 9 };
        return columns[n] * c_;
    }
    if (wiring >= 0 && wiring < 16 && (spec_.total.countWirings >> wiring & 1u))
        return 3 * n * c_;
    const std::string_view types(spec_.total.neutralTypes);
    const bool typeMoves = types == "*" || types.find(instrument()) != std::string_view::npos;
    if ((wiring == 0 || wiring == 3) && group(3) && typeMoves)
        return 3 * c_;
    return 0;
}

std::string Line::unitText(int channel, int slot) const
{
    switch (spec_.unit) {
    case Unit::None:
        return {};
    case Unit::Class:
        return UnitTextOf(spec_.unitKind, true, record_, channel, slot, settings_.instrument);
    case Unit::Channel:
        return UnitTextOf(spec_.unitKind, false, record_, channel, slot, settings_.instrument);
    case Unit::Slot:
        return UnitTextOf(spec_.unitKind, false, record_, slot, slot, settings_.instrument);
    case Unit::Currency:
        return " " + settings_.currency + settings_.caption("CadenaPerHour");
    }
    return {};
}

std::string Line::valueText(float value, int channel, int slot) const
{
    std::string text;
    if (spec_.scaled) {
        const int chart = spec_.fixedChart3 ? 3 : channel + spec_.chartOffset;
        const int e = log_.exponent(spec_.scalePage, spec_.block, chart);
        text = number_(value / std::pow(10.0, e));
        text += UnitPrefix(e);
    } else {
        text = number_(value);
    }
    if (spec_.blankBeforeUnit)
        text += ' ';
    return text + unitText(channel, slot);
}

void Line::triple(int x, const Triple& v, int channel, int slot, bool min, bool avg, bool max)
{
    static const char* const factorMarker[3] = { "99", "0", "0" };
    static const char* const cosPhiMarker[3] = { "99.01", "0.01", "0.01" };
    static const char* const crestMarker[3] = { "327.67", "327.67", "327.67" };
    const bool markerInstrument = settings_.instrument == Instrument::AnalyserLogStore;
    const char* const(*marker)[3] = spec_.empty == Empty::Factor ? &factorMarker
        : spec_.empty == Empty::CosPhi                           ? &cosPhiMarker
        : spec_.empty == Empty::Crest                            ? &crestMarker
                                                                 : nullptr;
    if (marker && markerInstrument && ValuesRead(v.min, v.avg, v.max, "0.###", *marker)) {
        for (int s = 0; s < 3; ++s)
            cell(x + s * c_, "--");
        return;
    }
    if (min)
        cell(x, valueText(v.min, channel, slot));
    if (avg)
        cell(x + c_, valueText(v.avg, channel, slot));
    if (max)
        cell(x + 2 * c_, valueText(v.max, channel, slot));
}

// Checked groups keep their columns whether or not the record has a value for them, so every
// value stands under its own heads; the total moves by the kind's rule from where the printed
// phases would end.
void Line::channelLoop(int first, int last, int groupBase, int line)
{
    const unsigned char mask = record_.channelMask;
    const Instrument type = settings_.instrument;
    int x = firstValue();
    int printedEnd = x; // where x would stand with only the printed phases counted
    if (spec_.cells == Cells::OneInMax)
        x += c_;
    for (int c = first; c <= last; ++c) {
        const int g = c - groupBase;
        const bool isTotal = spec_.hasTotal && c == 3;
        bool selected = group(isTotal ? 4 : g);
        if (spec_.special == Special::HalfCycle && line == 0 && c == 1 && !selected)
            selected = group(3);
        if (spec_.special == Special::HalfCycle && line == 1 && type == Instrument::Recorder6250) {
            if (c == 5 && group(1))
                x += 6 * c_;
            if (c == 6 && group(2))
                x += 3 * c_;
            if (c == 7 && group(3))
                return;
        }
        if (!selected)
            continue;
        if (isTotal)
            x = printedEnd + totalMove();
        const int slot = TestChannelBit(unsigned(c), mask) ? ChannelSlot(c, mask) : -1;
        const bool shown = chartTest(c);
        bool printed = false;
        if (slot >= 0 && shown) {
            if (spec_.special == Special::Clamp666 && type == Instrument::ClampMeter582 &&
                c == first) {
                const auto v = medidaSlot(record_, slot);
                if (v && v->min == -666.0f && v->avg == -666.0f && v->max == -666.0f)
                    return;
            }
            printed = printChannel(x, c, slot, line);
        }
        x += 3 * c_;
        if (printed)
            printedEnd += 3 * c_;
        const bool skip = spec_.special == Special::SkipAfterPhase3 ||
            (spec_.special == Special::SkipAfterPhase3IfChecked && group(2));
        if (c == 2 && skip) {
            x += 3 * c_;
            printedEnd += 3 * c_;
        }
    }
}

bool Line::printChannel(int x, int c, int slot, int line)
{
    const Instrument type = settings_.instrument;
    switch (spec_.cells) {
    case Cells::OneInAvg:
    case Cells::OneInMax:
        if (LayoutOf(record_.kindTag) == RecordLayout::Pst) {
            const auto& p = static_cast<const Pst&>(record_);
            if (std::size_t(slot) >= p.values.size())
                return false;
            cell(x + c_, number_(p.values[std::size_t(slot)]));
            return true;
        }
        return false;
    case Cells::SpectrumInAvg:
        if (LayoutOf(record_.kindTag) == RecordLayout::Espectro) {
            const auto& spectrum = static_cast<const Espectro&>(record_).spectra[std::size_t(c)];
            if (spectrum.size() < 2)
                return false;
            cell(x + c_, number_(spectrum[1]));
            return true;
        }
        return false;
    default:
        break;
    }
    const auto v = medidaSlot(record_, slot);
    if (!v)
        return false;
    bool min = true, avg = true, max = true;
    if (spec_.cells == Cells::AvgOnly)
        min = max = false;
    if (spec_.cells == Cells::ByInstrument) {
        min = type != Instrument::Logger6280 && type != Instrument::AnalyserLogStore &&
            type != Instrument::ClampMeter582;
        avg = type != Instrument::ClampMeter582;
        max = type != Instrument::Logger6280 && type != Instrument::AnalyserLogStore;
    }
    if (spec_.special == Special::RecorderAvgLine1 && line == 0 && type == Instrument::Recorder6250)
        min = max = false;
    triple(x, *v, c, slot, min, avg, max);
    return true;
}

void Line::channelLine()
{
    startLine(mainCaption());
    if (spec_.atTotal) {
        // Inputs and outputs of power: channel 3 at the total position, whatever the boxes.
        const unsigned char mask = record_.channelMask;
        const auto v =
            TestChannelBit(3, mask) ? medidaSlot(record_, ChannelSlot(3, mask)) : std::nullopt;
        if (v && log_.chartShown(ChartPage::Power, 3))
            triple(totalPosition(), *v, 3, ChannelSlot(3, mask), true, true, true);
    } else {
        channelLoop(spec_.first, spec_.last, spec_.groupBase, 0);
    }
    endLine();
}

void Line::twoLines()
{
    const std::uint8_t kind = record_.kindTag;
    if (log_.voltageRecords(kind) != 0) {
        startLine(spec_.prefix + std::string(kind == MedidaCrestFactor::KindTag ? "V " : "") +
            caption(spec_.caption));
        channelLoop(0, 3, 0, 0);
        endLine();
    }
    if (log_.currentRecords(kind) != 0) {
        startLine(
            std::string(kind == MedidaCrestFactor::KindTag ? "A " : "") + caption(spec_.caption2));
        channelLoop(4, 7, 4, 1);
        endLine();
    }
}

void Line::singleSet()
{
    startLine(mainCaption());
    std::optional<Triple> v;
    if (LayoutOf(record_.kindTag) == RecordLayout::UnbalanceVn) {
        const auto& u = static_cast<const UnbalanceVn&>(record_);
        v = Triple { u.minValue, u.avgValue, u.maxValue };
    } else {
        v = medidaSlot(record_, 0);
    }
    const bool placed = spec_.atTotal || group(0);
    if (v && placed && chartTest(0)) {
        const int x = spec_.atTotal ? totalPosition() : firstValue();
        triple(x, *v, 3, 0, true, true, true);
    }
    endLine();
}

void Line::event()
{
    const std::uint8_t kind = record_.kindTag;
    double duration = 0;
    int k = 0;
    float value = 0;
    if (LayoutOf(kind) == RecordLayout::Dip) {
        const auto& d = static_cast<const Dip&>(record_);
        duration = d.duration;
        k = d.channel;
        value = d.extremeValue;
    } else if (LayoutOf(kind) == RecordLayout::Interrupcion) {
        const auto& r = static_cast<const Interrupcion&>(record_);
        duration = r.duration;
        k = r.channel;
    } else {
        return;
    }
    // No page has a flag for a channel beyond 7: such a record is left out.
    if (k > 7 || !log_.eventChannel(k))
        return;
    startLine(k <= 3 || !spec_.caption2 ? caption(spec_.caption) : std::string(spec_.caption2));
    if (page_.flags.duration)
        cell(page_.columns.duration, PrintDurationText(duration, spec_.lastUnit));
    int x = firstValue(true);
    for (int j = 0; j < k; ++j)
        if (log_.eventChannel(j))
            x += 3 * c_;
    if (kind == Interrupcion::KindTag) {
        const int cells = settings_.instrument == Instrument::Recorder6250 ? 6 : 3;
        for (int s = 0; s < cells; ++s)
            cell(x + s * c_, "0");
    } else {
        const std::string text =
            number_(value) + " " + UnitTextOf(kind, false, record_, k, 0, settings_.instrument);
        cell(kind == Swell::KindTag ? x + 2 * c_ : x, text);
    }
    endLine();
}

void Line::rapidChange()
{
    startLine(mainCaption());
    if (LayoutOf(record_.kindTag) == RecordLayout::VRT) {
        const auto& v = static_cast<const VRT&>(record_);
        if (v.channel <= 3)
            cell(firstValue(), number_(v.value) + UnitText(record_, settings_.instrument));
    }
    endLine();
}

void Line::transient()
{
    startLine(mainCaption());
    int x = firstValue();
    for (int g = 0; g < 5; ++g) {
        if (!group(g))
            continue;
        if (log_.chartCreated(g))
            cell(x + c_, caption(spec_.caption));
        x += 3 * c_;
    }
    endLine();
}

void Line::noMeasurements()
{
    startLine(mainCaption());
    if (page_.flags.duration && LayoutOf(record_.kindTag) == RecordLayout::Interrupcion)
        cell(page_.columns.duration,
            PrintDurationText(static_cast<const Interrupcion&>(record_).duration, "ms."));
    endLine();
}

void Line::print()
{
    switch (spec_.family) {
    case Family::None:
        return;
    case Family::Channels:
        return channelLine();
    case Family::TwoLine:
        return twoLines();
    case Family::Single:
        return singleSet();
    case Family::Event:
        return event();
    case Family::RapidChange:
        return rapidChange();
    case Family::Transient:
        return transient();
    case Family::NoMeasurements:
        return noMeasurements();
    case Family::WaveEvent:
        // The wave event holds no channel, duration or value of its own.
        startLine(caption(spec_.caption));
        return endLine();
    }
}

} // namespace

bool HasPrintLine(std::uint8_t kind)
{
    return kind < KindTagCount && table()[kind].family != Family::None;
}

void PrintRecordLines(PrintPage& page, const Base& record)
{
    if (!HasPrintLine(record.kindTag))
        return;
    Line(page, record).print();
}

std::string PrintDurationText(double days, std::string_view lastUnit)
{
    const DurationParts s = SplitDuration(days);
    const std::int64_t hours = s.days * 24 + s.hours;
    using std::to_string;
    if (hours > 0)
        return to_string(hours) + "h. " + to_string(s.minutes) + "m. " + to_string(s.seconds) +
            "s. ";
    return to_string(s.minutes) + "m. " + to_string(s.seconds) + "s. " + to_string(s.ms) +
        std::string(lastUnit);
}

} // namespace sheet
