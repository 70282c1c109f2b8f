#include "logview/RecordSurvey.h"

#include "model/Configuration.h"
#include "model/MedidaRecords.h"
#include "model/RecordKinds.h"
#include "model/RecordList.h"
#include "model/Records.h"

#include <cmath>

namespace {

// How a kind's row picks the channels it examines.
enum class Channels : std::uint8_t {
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

enum class Tally : std::uint8_t { None, Own, VoltCurrent, PerRecord, PerRecordAndVoltCurrent };

enum class Value : std::uint8_t {
    None,
    MaxAtChannel, // max[c]
    MaxAtChannelMinus4, // max[c-4]
    MaxFirst, // max[0]
    MaxAt3, // max[3]
    MaxAtSlot, // max[slot(c)]
    AvgAtSlot, // avg[slot(c)]
    SingleMax, // the one system value of an unbalance-layout record
};

enum class Special : std::uint8_t {
    None,
    ClampMedida,
    ClampDC,
    Logger, // spectrum kinds of the logger: channel 7 dropped
    Thd,
    Energy,
    Event,
    Profile,
    Transient,
    Inrush,
    Waveform,
    WaveEvent,
    Frequency,
};

struct KindRule {
    Special special = Special::None;
    Channels channels = Channels::Skip;
    Tally tally = Tally::None;
    int counter = -1;
    int counterA = -1;
    int counterPerRecord = -1;
    int chartPanel = -1;
    int expPanel = -1;
    int expBlock = 0;
    Value value = Value::None;
    bool absolute = false;
};

using RuleTable = std::array<KindRule, 152>;

KindRule rule(Channels ch, Tally tally, int counter, int chartPanel = -1, int expPanel = -1,
    int expBlock = 0, Value value = Value::None, bool absolute = false)
{
    KindRule r;
    r.channels = ch;
    r.tally = tally;
    r.counter = counter;
    r.chartPanel = chartPanel;
    r.expPanel = expPanel;
    r.expBlock = expBlock;
    r.value = value;
    r.absolute = absolute;
    return r;
}

KindRule voltCurrent(int counterV, int counterA, int chartPanel, int expPanel = -1,
    int expBlock = 0, Value value = Value::None)
{
    KindRule r =
        rule(Channels::All8, Tally::VoltCurrent, counterV, chartPanel, expPanel, expBlock, value);
    r.counterA = counterA;
    return r;
}

KindRule special(Special s, KindRule r)
{
    r.special = s;
    return r;
}

RuleTable buildRules()
{
    RuleTable t {};
    const auto perRecord = [](int counter) {
        return rule(Channels::PerRecord, Tally::PerRecord, counter);
    };

    // Voltage and current page (panel 0).
    t[RMSVoltPhN::KindTag] =
        rule(Channels::All8, Tally::Own, CountRMSVoltPhN, 0, 0, 5, Value::MaxAtChannel);
    t[RMSVoltPhPh::KindTag] =
        rule(Channels::All8, Tally::Own, CountRMSVoltPhPh, 0, 0, 5, Value::MaxAtChannel);
    t[RMSCurrent::KindTag] =
        rule(Channels::Currents, Tally::Own, CountRMSCurrent, 0, 0, 5, Value::MaxAtChannelMinus4);
    t[MedidaPhi::KindTag] =
        voltCurrent(CountMedidaPhiV, CountMedidaPhiA, 0, 0, 6, Value::MaxAtChannel);
    t[MedidaHalfCycle::KindTag] =
        voltCurrent(CountMedidaHalfCycleV, CountMedidaHalfCycleA, 0, 0, 2, Value::MaxAtChannel);
    t[MedidaCrestFactor::KindTag] =
        voltCurrent(CountMedidaCrestFactorV, CountMedidaCrestFactorA, 0, 0, 0, Value::MaxAtChannel);
    t[Medida::KindTag] = special(Special::ClampMedida,
        voltCurrent(CountMedidaV, CountMedidaA, 0, 0, 5, Value::MaxAtChannel));
    t[MedidaPeak::KindTag] =
        voltCurrent(CountMedidaPeakV, CountMedidaPeakA, 0, 0, 1, Value::MaxAtChannel);
    t[MedidaFund::KindTag] =
        voltCurrent(CountMedidaFundV, CountMedidaFundA, 0, 0, 4, Value::MaxAtChannel);
    t[MedidaDC::KindTag] =
        special(Special::ClampDC, voltCurrent(CountMedidaDCV, CountMedidaDCA, -1));
    t[MedidaDC::KindTag].channels = Channels::Bit0And4;
    t[VoltTol::KindTag] =
        rule(Channels::All8, Tally::Own, CountVoltTol, 0, 0, 5, Value::MaxAtChannel);
    t[VoltMod::KindTag] =
        rule(Channels::All8, Tally::Own, CountVoltMod, 0, 0, 5, Value::MaxAtChannel);
    t[Vin::KindTag] = rule(Channels::Bit0, Tally::Own, CountVin, 0, 0, 0, Value::MaxFirst);
    t[Vout::KindTag] = rule(Channels::Low4, Tally::Own, CountVout, 0, 0, 0, Value::MaxAtChannel);
    t[Ain::KindTag] = rule(Channels::Bit4, Tally::Own, CountAin, 0, 0, 0, Value::MaxFirst);
    t[Aout::KindTag] =
        rule(Channels::HighFromLow, Tally::Own, CountAout, 0, 0, 0, Value::MaxAtChannel);

    // Power page (panel 1).
    const std::pair<int, int> absPower[] = { { WFund::KindTag, CountWFund },
        { WFundClassic::KindTag, CountWFundClassic }, { WFundIEEE::KindTag, CountWFundIEEE },
        { VAPos::KindTag, CountVAPos }, { VAFundClassic::KindTag, CountVAFundClassic },
        { HarmDistortion::KindTag, CountHarmDistortion }, { VARFund::KindTag, CountVARFund },
        { PF_Classic::KindTag, CountPF_Classic }, { DPF_Classic::KindTag, CountDPF_Classic },
        { CosPhi_Classic::KindTag, CountCosPhi_Classic },
        { VAFullClassic::KindTag, CountVAFullClassic }, { PF_Pos::KindTag, CountPF_Pos },
        { VAFullIEEE::KindTag, CountVAFullIEEE }, { VAFundIEEE::KindTag, CountVAFundIEEE },
        { VARFundIEEE::KindTag, CountVARFundIEEE }, { PF_IEEE::KindTag, CountPF_IEEE },
        { DPF_IEEE::KindTag, CountDPF_IEEE }, { CosPhi_IEEE::KindTag, CountCosPhi_IEEE },
        { HarmDist_IEEE::KindTag, CountHarmDist_IEEE }, { PReactiva::KindTag, CountPReactiva },
        { PActiva::KindTag, CountPActiva } };
    for (auto [kind, counter] : absPower)
        t[kind] = rule(Channels::Low4, Tally::Own, counter, 1, 1, 0, Value::MaxAtSlot, true);
    t[PAparente::KindTag] =
        rule(Channels::Low4, Tally::Own, CountPAparente, 1, 1, 0, Value::MaxAtSlot);
    t[DPotencia::KindTag] =
        rule(Channels::Low4, Tally::Own, CountDPotencia, 1, 1, 0, Value::MaxAtSlot);
    t[FactorPotencia::KindTag] = rule(Channels::Low4, Tally::Own, CountFactorPotencia, 1);
    t[DFactorPotencia::KindTag] = rule(Channels::Low4, Tally::Own, CountDFactorPotencia, 1);
    t[CosenoPhi::KindTag] = rule(Channels::Low4, Tally::Own, CountCosenoPhi, 1);
    t[UnbalancePower::KindTag] = rule(Channels::PerRecord, Tally::PerRecord, CountUnbalancePower, 1,
        1, 1, Value::SingleMax, true);
    t[UnbPower_IEEE::KindTag] = rule(
        Channels::PerRecord, Tally::PerRecord, CountUnbPower_IEEE, 1, 1, 1, Value::SingleMax, true);
    t[EfficiencyFactor::KindTag] =
        rule(Channels::Low4, Tally::Own, CountEfficiencyFactor, 1, 1, 2, Value::MaxAtSlot, true);
    t[HarmPollution::KindTag] =
        rule(Channels::Low4, Tally::Own, CountHarmPollution, 1, 1, 2, Value::MaxAtSlot, true);
    t[EffFactor_IEEE::KindTag] =
        rule(Channels::Low4, Tally::Own, CountEffFactor_IEEE, 1, 1, 2, Value::MaxAtSlot, true);
    t[Win::KindTag] = rule(Channels::Bit3, Tally::Own, CountWin, 1, 1, 0, Value::MaxAt3);
    t[Wout::KindTag] = rule(Channels::Bit3, Tally::Own, CountWout, 1, 1, 0, Value::MaxAt3);

    // Flicker (panel 2).
    t[PInst::KindTag] = rule(Channels::All8, Tally::Own, CountPInst, 2);
    t[Pst::KindTag] = rule(Channels::All8, Tally::Own, CountPst, 2);
    t[Plt::KindTag] = rule(Channels::All8, Tally::Own, CountPlt, 2);
    t[Pst1min::KindTag] = rule(Channels::All8, Tally::Own, CountPst1min, 2);
    t[DVV::KindTag] = rule(Channels::Low4, Tally::Own, CountDVV, 2, 2, 0, Value::MaxAtSlot, true);

    // Power harmonics (panel 3).
    // One chart per phase, 0-3: some instruments keep the power of phase c at bit c+4.
    t[KFactorW::KindTag] = rule(Channels::Phases4, Tally::Own, CountKFactorW, 3);
    t[EspectroW::KindTag] = rule(Channels::Phases4, Tally::Own, CountTaga, 3);
    t[EspectroFW::KindTag] = rule(Channels::Phases4, Tally::Own, CountTagc, 3);
    t[THDW::KindTag] = rule(Channels::Phases4, Tally::Own, CountTHDW, 3);
    t[THDW_GF::KindTag] = rule(Channels::Phases4, Tally::Own, CountTHDW_GF, 3);
    t[THDW_GR::KindTag] = rule(Channels::Phases4, Tally::Own, CountTHDW_GR, 3);
    t[WHarm::KindTag] = rule(Channels::Low4, Tally::Own, CountWHarm, 3);

    // Energy (panel 5); the exponent entries are per quantity, see energyGroup().
    const std::pair<int, int> energy[] = { { EAparente::KindTag, CountEAparente },
        { EReactiva::KindTag, CountEReactiva }, { EActiva::KindTag, CountEActiva },
        { EForward::KindTag, CountEForward }, { EReverse::KindTag, CountEReverse } };
    for (auto [kind, counter] : energy)
        t[kind] = special(
            Special::Energy, rule(Channels::Low4, Tally::Own, counter, 5, 5, 0, Value::AvgAtSlot));

    // Mains signalling (panel 6).
    t[Mains1::KindTag] = rule(Channels::Low4, Tally::Own, CountMains1, 6);
    t[Mains2::KindTag] = rule(Channels::Low4, Tally::Own, CountMains2, 6);
    t[Mains1V3s::KindTag] =
        rule(Channels::Low4, Tally::Own, CountMains1V3s, 6, 6, 0, Value::MaxAtChannel);
    t[Mains2V3s::KindTag] =
        rule(Channels::Low4, Tally::Own, CountMains2V3s, 6, 6, 0, Value::MaxAtChannel);

    // Frequency, unbalance and sequence: counted only.
    const std::pair<int, int> frequency[] = { { Frecuencia10s::KindTag, CountFrecuencia10s },
        { SequenceAzero::KindTag, CountSequenceAzero }, { Frecuencia::KindTag, CountFrecuencia },
        { UnbalanceVn::KindTag, CountUnbalanceVn }, { SequenceVzero::KindTag, CountSequenceVzero },
        { SequenceVpos::KindTag, CountSequenceVpos }, { SequenceVneg::KindTag, CountSequenceVneg },
        { UnbalanceAz::KindTag, CountUnbalanceAz }, { UnbalanceVz::KindTag, CountUnbalanceVz },
        { UnbalanceAn::KindTag, CountUnbalanceAn }, { SequenceApos::KindTag, CountSequenceApos },
        { SequenceAneg::KindTag, CountSequenceAneg }, { VoltImbal::KindTag, CountVoltImbal },
        { AmpImbal::KindTag, CountAmpImbal }, { FrecTol::KindTag, CountFrecTol },
        { FrecTolPerc::KindTag, CountFrecTolPerc }, { FrecMod::KindTag, CountFrecMod },
        { FrecModPerc::KindTag, CountFrecModPerc } };
    for (auto [kind, counter] : frequency)
        t[kind] = perRecord(counter);
    t[Frecuencia::KindTag].special = Special::Frequency;

    // Harmonics (panel 11).
    t[KFactorA::KindTag] = rule(Channels::All8, Tally::Own, CountKFactorA, 11);
    t[Espectro::KindTag] = special(Special::Logger, voltCurrent(CountTagAV, CountTagAA, 11));
    t[EspectroF::KindTag] = special(Special::Logger, voltCurrent(CountTagbV, CountTagbA, 11));
    t[InterEspectro::KindTag] =
        special(Special::Logger, rule(Channels::All8, Tally::Own, CountTagi, 11));
    t[THD::KindTag] = special(Special::Thd, voltCurrent(CountTHDV, CountTHDA, 11));
    const std::array<int, 3> thdGroups[] = { { THD_GF::KindTag, CountTHD_GFV, CountTHD_GFA },
        { THD_GR::KindTag, CountTHD_GRV, CountTHD_GRA },
        { THD_SF::KindTag, CountTHD_SFV, CountTHD_SFA },
        { THD_SR::KindTag, CountTHD_SRV, CountTHD_SRA } };
    const int thdOwn[] = { CountTHD_GF, CountTHD_GR, CountTHD_SF, CountTHD_SR };
    for (int i = 0; i < 4; ++i) {
        KindRule r = voltCurrent(thdGroups[i][1], thdGroups[i][2], 11);
        r.tally = Tally::PerRecordAndVoltCurrent;
        r.counterPerRecord = thdOwn[i];
        t[thdGroups[i][0]] = r;
    }
    t[VHarm::KindTag] = rule(Channels::Low4, Tally::Own, CountVHarm, 11);
    t[InterVHarm::KindTag] = rule(Channels::Low4, Tally::Own, CountInterVHarm, 11);
    t[AHarm::KindTag] = rule(Channels::LowAsHigh, Tally::Own, CountAHarm, 11);
    t[InterAHarm::KindTag] = rule(Channels::LowAsHigh, Tally::Own, CountInterAHarm, 11);

    // Load unbalance (panel 12).
    const std::pair<int, int> loadUnbalance[] = { { ActLoadUnbalance::KindTag,
                                                      CountActLoadUnbalance },
        { ReactLoadUnbalance::KindTag, CountReactLoadUnbalance },
        { InducLoadUnbalance::KindTag, CountInducLoadUnbalance },
        { CapacLoadUnbalance::KindTag, CountCapacLoadUnbalance },
        { TotalLoadUnbalance::KindTag, CountTotalLoadUnbalance } };
    for (auto [kind, counter] : loadUnbalance)
        t[kind] = rule(Channels::Bit3, Tally::Own, counter, 12, 12, 0, Value::MaxAtSlot, true);
    const std::pair<int, int> loadAngles[] = { { ActLoadUnbalancePhase::KindTag,
                                                   CountActLoadUnbalancePhase },
        { ReactLoadUnbalancePhase::KindTag, CountReactLoadUnbalancePhase },
        { InducLoadUnbalancePhase::KindTag, CountInducLoadUnbalancePhase },
        { CapacLoadUnbalancePhase::KindTag, CountCapacLoadUnbalancePhase },
        { TotalLoadUnbalancePhase::KindTag, CountTotalLoadUnbalancePhase } };
    for (auto [kind, counter] : loadAngles)
        t[kind] = perRecord(counter);

    // Losses and costs (panel 13).
    const std::pair<int, int> losses[] = { { LossActive::KindTag, CountLossActive },
        { LossReactive::KindTag, CountLossReactive },
        { LossUnbalance::KindTag, CountLossUnbalance },
        { LossHarmonic::KindTag, CountLossHarmonic }, { LossNeutral::KindTag, CountLossNeutral },
        { LossTotal::KindTag, CountLossTotal },
        { ActualCostActive::KindTag, CountActualCostActive },
        { ActualCostReactive::KindTag, CountActualCostReactive },
        { ActualCostUnbalance::KindTag, CountActualCostUnbalance },
        { ActualCostHarmonic::KindTag, CountActualCostHarmonic },
        { ActualCostNeutral::KindTag, CountActualCostNeutral },
        { ActualCostTotal::KindTag, CountActualCostTotal },
        { EnergyLossActive::KindTag, CountEnergyLossActive },
        { EnergyLossReactive::KindTag, CountEnergyLossReactive },
        { EnergyLossUnbalance::KindTag, CountEnergyLossUnbalance },
        { EnergyLossHarmonic::KindTag, CountEnergyLossHarmonic },
        { EnergyLossNeutral::KindTag, CountEnergyLossNeutral },
        { EnergyLossTotal::KindTag, CountEnergyLossTotal },
        { CurrencyCostActive::KindTag, CountCurrencyCostActive },
        { CurrencyCostReactive::KindTag, CountCurrencyCostReactive },
        { CurrencyCostUnbalance::KindTag, CountCurrencyCostUnbalance },
        { CurrencyCostHarmonic::KindTag, CountCurrencyCostHarmonic },
        { CurrencyCostNeutral::KindTag, CountCurrencyCostNeutral },
        { CurrencyCostTotal::KindTag, CountCurrencyCostTotal } };
    for (auto [kind, counter] : losses)
        t[kind] = rule(Channels::Low4, Tally::Own, counter, 13, 13, 0, Value::MaxAtChannel);

    // Events and captures.
    t[SinMedidas::KindTag] = perRecord(CountSinMedidas);
    t[Dip::KindTag] = special(Special::Event, perRecord(CountDip));
    t[Interrupcion::KindTag] = special(Special::Event, perRecord(CountInterrupcion));
    t[Swell::KindTag] = special(Special::Event, perRecord(CountSwell));
    t[VRT::KindTag] = special(Special::Event, perRecord(CountVRT));
    t[PerfilRMS::KindTag] = special(Special::Profile, rule(Channels::PerRecord, Tally::None, -1));
    t[Transitorio::KindTag] =
        special(Special::Transient, rule(Channels::PerRecord, Tally::None, -1));
    t[InrushCurrent::KindTag] =
        special(Special::Inrush, rule(Channels::PerRecord, Tally::None, -1));
    t[Waveform::KindTag] = special(Special::Waveform, rule(Channels::All8, Tally::None, -1));
    t[EventoVelka::KindTag] =
        special(Special::WaveEvent, rule(Channels::PerRecord, Tally::None, -1));
    return t;
}

const RuleTable& rules()
{
    static const RuleTable table = buildRules();
    return table;
}

bool bitSet(unsigned mask, int bit)
{
    return (mask >> bit) & 1U;
}

int slotOf(int channel, unsigned mask)
{
    int slot = -1;
    for (int i = 0; i <= channel && i < 8; ++i)
        slot += bitSet(mask, i) ? 1 : 0;
    return slot;
}

// 10^(e+3) for the exponents e = 0, 3, 6 ... that a double can hold; above them the bound is
// infinite, which no value exceeds.
const std::array<double, 104>& NextDecadeBounds()
{
    static const auto bounds = [] {
        std::array<double, 104> b {};
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = std::pow(10.0, 3.0 * static_cast<double>(i + 1));
        return b;
    }();
    return bounds;
}

// One step per record: a value decades above the exponent takes several records to reach.
// Comparisons with NaN are false and the bounds end at infinity, so no value runs it away.
void raise(std::int32_t& exponent, double value)
{
    const auto& bounds = NextDecadeBounds();
    const auto step = static_cast<std::size_t>(exponent / 3);
    const double bound = step < bounds.size() ? bounds[step] : HUGE_VAL;
    if (bound < value)
        exponent += 3;
}

// Exponent entries of each energy quantity on the energy panel: block and first entry.
std::pair<int, int> energyGroup(int kind)
{
    switch (kind) {
    case EAparente::KindTag:
        return { 7, 0 };
    case EReactiva::KindTag:
        return { 7, 4 };
    case EActiva::KindTag:
        return { 8, 0 };
    case EForward::KindTag:
        return { 8, 4 };
    default:
        return { 9, 0 };
    }
}

constexpr float NoMeasurement = -666.0F;

// The walk narrows the channel masks of some index entries (channels that must not be
// charted). The list keeps its index in a plain vector, so writing through the entry it hands
// out is well defined.
ItemInfo& writableItem(qz::vector& records, std::uint32_t index)
{
    return const_cast<ItemInfo&>(records.Item(index));
}

class Walker {
public:
    Walker(const Configuration& config, qz::vector& records) : config_(config), records_(records)
    {
        instrument_ = config.instrumentType;
        loggerDropsChannel7_ =
            instrument_ == Instrument::Logger6280 && (config.Topol == 4 || config.Topol == 1);
    }

    RecordSurvey run(std::size_t screenCount)
    {
        const std::uint32_t count = records_.Count();
        double frequencySum = 0.0;
        for (std::uint32_t i = 0; i < count; ++i) {
            ItemInfo& item = writableItem(records_, i);
            const unsigned kind = item.kindTag;
            if (kind >= KindTagCount)
                continue;
            const KindRule& r = rules()[kind];
            if (r.channels == Channels::Skip)
                continue;
            if (r.special == Special::Frequency)
                frequencySum += static_cast<const UnbalanceVn*>(records_.Get(i))->avgValue;
            walk(static_cast<int>(i), item, r);
        }
        s_.counts[CountScreens] = static_cast<std::int32_t>(screenCount);
        if (instrument_ != Instrument::AnalyserQ56)
            s_.nominalFrequency =
                NominalFrequencyFromMean(frequencySum, s_.counts[CountFrecuencia]);
        return std::move(s_);
    }

private:
    void walk(int index, ItemInfo& item, const KindRule& r)
    {
        switch (r.special) {
        case Special::Event:
            return event(index, r);
        case Special::Profile:
            return profile(index);
        case Special::Transient:
            return transient(index);
        case Special::Inrush:
            return inrush(index);
        case Special::WaveEvent:
            return waveEvent(index);
        case Special::Waveform:
            return waveform(item);
        case Special::Thd:
            if (instrument_ == Instrument::Recorder6250)
                return recorderThd(index, item);
            break;
        default:
            break;
        }
        if (r.channels == Channels::PerRecord) {
            if (r.counter >= 0)
                ++s_.counts[r.counter];
            if (r.chartPanel >= 0)
                s_.panels[r.chartPanel].mark(3);
            if (r.expPanel >= 0)
                raiseFromRecord(r, 3, index);
            return;
        }
        channels(index, item, r);
    }

    void channels(int index, ItemInfo& item, const KindRule& r)
    {
        bool anyVolt = false;
        bool anyCurrent = false;
        int firstPresent = -1;
        // Active and reactive power go by the record's own mask.
        const unsigned mask =
            (item.kindTag == PReactiva::KindTag || item.kindTag == PActiva::KindTag)
            ? records_.Get(index)->channelMask
            : item.channelMask;
        const bool dropChannel7 =
            loggerDropsChannel7_ && (r.special == Special::Logger || r.special == Special::Thd);
        for (int c = 0; c < 8; ++c) {
            int bit = c;
            int chart = c;
            switch (r.channels) {
            case Channels::All8:
                break;
            case Channels::Low4:
                if (c > 3)
                    return finish(r, anyVolt, anyCurrent, firstPresent, item.kindTag);
                break;
            case Channels::Currents:
                if (c < 4)
                    continue;
                break;
            case Channels::Bit0:
                if (c != 0)
                    continue;
                break;
            case Channels::Bit3:
                if (c != 3)
                    continue;
                break;
            case Channels::Bit4:
                if (c != 4)
                    continue;
                break;
            case Channels::Bit0And4:
                if (c != 0 && c != 4)
                    continue;
                break;
            case Channels::HighFromLow:
                if (c > 3)
                    return finish(r, anyVolt, anyCurrent, firstPresent, item.kindTag);
                bit = c + 4;
                chart = c + 4;
                break;
            case Channels::LowAsHigh:
                if (c > 3)
                    return finish(r, anyVolt, anyCurrent, firstPresent, item.kindTag);
                chart = c + 4;
                break;
            case Channels::Phases4:
                chart = c % 4;
                break;
            default:
                return;
            }
            if (dropChannel7 && c == 7) {
                item.channelMask &= 0x7F;
                break;
            }
            if (!bitSet(mask, bit))
                continue;
            if (isClampGap(r, index, c)) {
                if (r.special == Special::ClampMedida)
                    s_.panels[0].unmark(c);
                continue;
            }
            (chart < 4 ? anyVolt : anyCurrent) = true;
            if (firstPresent < 0)
                firstPresent = chart;
            if (r.chartPanel >= 0)
                s_.panels[r.chartPanel].mark(chart);
            if (r.expPanel >= 0)
                raiseFromRecord(r, chart, index);
        }
        finish(r, anyVolt, anyCurrent, firstPresent, item.kindTag);
    }

    // Clamp-meter logs mark an input without a measurement with -666 in all three value sets:
    // the voltage in slot 0, the current in slot 1.
    bool isClampGap(const KindRule& r, int index, int channel) const
    {
        if (instrument_ != Instrument::ClampMeter582 || (channel != 0 && channel != 4))
            return false;
        if (r.special != Special::ClampMedida && r.special != Special::ClampDC &&
            r.special != Special::Thd)
            return false;
        const auto* m = static_cast<const Medida*>(records_.Get(index));
        const int slot = channel == 0 ? 0 : 1;
        if (static_cast<unsigned>(slot) >= m->maxValues.size())
            return false;
        return m->maxValues[slot] == NoMeasurement && m->avgValues[slot] == NoMeasurement &&
            m->minValues[slot] == NoMeasurement;
    }

    void finish(const KindRule& r, bool anyVolt, bool anyCurrent, int firstPresent, unsigned kind)
    {
        switch (r.tally) {
        case Tally::Own:
            if (anyVolt || anyCurrent)
                ++s_.counts[r.counter];
            break;
        case Tally::PerRecordAndVoltCurrent:
            ++s_.counts[r.counterPerRecord];
            [[fallthrough]];
        case Tally::VoltCurrent:
            if (anyVolt)
                ++s_.counts[r.counter];
            if (anyCurrent)
                ++s_.counts[r.counterA];
            break;
        default:
            break;
        }
        if (r.special == Special::Energy && firstPresent >= 0) {
            auto [block, first] = energyGroup(static_cast<int>(kind));
            auto& entries = s_.panels[5].exponents[block];
            const std::int32_t shared = entries[first + firstPresent];
            for (int c = 0; c < 4; ++c)
                entries[first + c] = shared;
        }
    }

    void raiseFromRecord(const KindRule& r, int chart, int index)
    {
        const Base* record = records_.Get(index);
        double v = 0.0;
        if (r.value == Value::SingleMax) {
            v = static_cast<const UnbalanceVn*>(record)->maxValue;
        } else {
            const auto* m = static_cast<const Medida*>(record);
            int position = 0;
            bool fromAverage = false;
            switch (r.value) {
            case Value::MaxAtChannel:
                position = (r.channels == Channels::HighFromLow) ? chart - 4 : chart;
                break;
            case Value::MaxAtChannelMinus4:
                position = chart - 4;
                break;
            case Value::MaxFirst:
                position = 0;
                break;
            case Value::MaxAt3:
                position = 3;
                break;
            case Value::MaxAtSlot:
                position = slotOf(chart, record->channelMask);
                break;
            case Value::AvgAtSlot:
                position = slotOf(chart, record->channelMask);
                fromAverage = true;
                break;
            default:
                return;
            }
            // A value position the record does not hold raises nothing.
            if (position < 0 || static_cast<unsigned>(position) >= m->maxValues.size())
                return;
            v = fromAverage ? m->avgValues[position] : m->maxValues[position];
        }
        if (r.absolute)
            v = std::fabs(v);
        if (r.special == Special::Energy) {
            auto [block, first] = energyGroup(record->kindTag);
            raise(s_.panels[5].exponents[block][first + chart], v);
            return;
        }
        raise(s_.panels[r.expPanel].exponents[r.expBlock][chart], v);
    }

    void noteEvent(int index)
    {
        if (s_.firstEvent < 0)
            s_.firstEvent = index;
        s_.lastEvent = index;
    }

    void event(int index, const KindRule& r)
    {
        ++s_.counts[r.counter];
        noteEvent(index);
        const int channel = eventChannel(records_.Get(index));
        // Channel numbers above 7 come from no reader; they mark nothing.
        if (channel >= 0 && channel < 8) {
            s_.channelPresent[channel] = 1;
            s_.eventChannels[channel] = 1;
        }
    }

    static int eventChannel(const Base* record)
    {
        switch (record->kindTag) {
        case Dip::KindTag:
        case Swell::KindTag:
            return static_cast<const Dip*>(record)->channel;
        case Interrupcion::KindTag:
            return static_cast<const Interrupcion*>(record)->channel;
        case VRT::KindTag:
            return static_cast<const VRT*>(record)->channel;
        default:
            return -1;
        }
    }

    void profile(int index)
    {
        auto* p = static_cast<PerfilRMS*>(records_.Get(index));
        if (s_.firstEvent < 0)
            s_.firstEvent = index;
        // A profile's number is its position in the profile list; the record has no field
        // for it.
        s_.profiles.push_back(p);
        for (int c = 0; c < 8; ++c) {
            if (bitSet(p->profileMask, c)) {
                s_.panels[4].mark(c);
                s_.eventChannels[c] = 1;
            }
        }
        s_.lastEvent = index;
    }

    void transient(int index)
    {
        noteEvent(index);
        if (s_.firstTransient < 0)
            s_.firstTransient = index;
        s_.lastTransient = index;
        const std::int32_t number = ++s_.counts[CountTransitorio];
        static_cast<Transitorio*>(records_.Get(index))->extra1 = number;
        s_.panels[9].mark(0);
    }

    void inrush(int index)
    {
        noteEvent(index);
        if (s_.firstInrush < 0)
            s_.firstInrush = index;
        s_.lastInrush = index;
        const std::int32_t number = ++s_.inrushCount;
        static_cast<InrushCurrent*>(records_.Get(index))->extra1 = number;
        s_.panels[8].mark(0);
        s_.eventChannels[0] = 1;
    }

    void waveEvent(int index)
    {
        auto* w = static_cast<EventoVelka*>(records_.Get(index));
        w->extra = static_cast<std::uint32_t>(s_.waveEvents.size());
        s_.waveEvents.push_back(w);
        s_.waveEventChecked.fill(1);
        s_.waveEventsPresent = true;
    }

    void waveform(const ItemInfo& item)
    {
        for (int c = 0; c < 8; ++c) {
            if (bitSet(item.channelMask, c)) {
                s_.channelPresent[c] = 1;
                s_.waveformChecked[c] = 1;
                s_.waveformPresent[c] = 1;
            }
        }
        s_.panels[10].mark(0);
    }

    // The recorder writes a voltage-harmonics record after each THD record; the THD average is
    // recomputed as the root of the sum of squares of those harmonics. A THD record without
    // such a follower (last record, or another kind next) cannot be recomputed and charts
    // nothing for the channels concerned.
    void recorderThd(int index, ItemInfo& item)
    {
        ++s_.counts[CountTHDV];
        const std::uint32_t next = static_cast<std::uint32_t>(index) + 1;
        const bool hasHarmonics =
            next < records_.Count() && records_.Item(next).kindTag == VHarm::KindTag;
        auto* thd = static_cast<Medida*>(records_.Get(index));
        const auto* harmonics =
            hasHarmonics ? static_cast<const VHarm*>(records_.Get(next)) : nullptr;
        for (int c = 0; c < 8; ++c) {
            // The harmonics record holds channels 0-3 only.
            if (bitSet(item.channelMask, c) && harmonics && c < 4) {
                const auto& orders = harmonics->orders[c];
                const unsigned n = std::min<unsigned>(orders.size(), VHarm::OrderCount);
                double sum = 0.0;
                for (unsigned k = 0; k < n; ++k) {
                    const double a = orders[k].average.magnitude;
                    sum += a * a;
                }
                if (static_cast<unsigned>(c) < thd->avgValues.size())
                    thd->avgValues[c] = static_cast<float>(std::sqrt(sum));
            } else {
                item.channelMask &= static_cast<std::uint8_t>(~(1U << c));
            }
            if (bitSet(item.channelMask, c))
                s_.panels[11].mark(c);
            else
                s_.panels[11].unmark(c);
        }
    }

    const Configuration& config_;
    qz::vector& records_;
    Instrument instrument_ = Instrument::Unknown;
    bool loggerDropsChannel7_ = false;
    RecordSurvey s_;
};

} // namespace

RecordSurvey SurveyRecords(
    const Configuration& config, qz::vector& records, std::size_t screenCount)
{
    return Walker(config, records).run(screenCount);
}

std::optional<float> NominalFrequencyFromMean(double frequencySum, std::int32_t count)
{
    if (count == 0 || frequencySum == 0.0)
        return std::nullopt;
    const double mean = frequencySum / count;
    // A 400 Hz network stays one: its wave events are laid out for 400 Hz.
    if (mean > (60.0 + 400.0) / 2.0)
        return 400.0F;
    // Halfway between 50 and 60 Hz in the quadratic sense: sqrt((50^2 + 60^2) / 2).
    const double threshold = std::sqrt((50.0 * 50.0 + 60.0 * 60.0) / 2.0);
    return mean > threshold ? 60.0F : 50.0F;
}

std::optional<float> RecorderNominalVoltage(const qz::vector& records)
{
    struct Mean {
        long double sum = 0;
        std::uint32_t count = 0;
    };
    Mean halfCycle;
    Mean rms;
    for (std::uint32_t i = 0; i < records.Count(); ++i) {
        const std::uint8_t kind = records.Item(i).kindTag;
        Mean* into = nullptr;
        if (kind == MedidaHalfCycle::KindTag)
            into = &halfCycle;
        else if (kind == Medida::KindTag)
            into = &rms;
        if (!into)
            continue;
        const auto* m = static_cast<const Medida*>(records.Get(i));
        // A record without channels has no first-channel value to read.
        if (m->avgValues.size() == 0)
            continue;
        into->sum += m->avgValues[0];
        ++into->count;
    }
    const Mean& used = halfCycle.count > 0 ? halfCycle : rms;
    if (used.count == 0)
        return std::nullopt;
    const auto mean = static_cast<float>(used.sum / used.count);
    if (mean < 166.0F)
        return 120.0F;
    return std::nullopt;
}

KindCounters CountersOfKind(std::uint8_t kind)
{
    KindCounters c;
    if (kind >= rules().size())
        return c;
    const KindRule& r = rules()[kind];
    switch (r.tally) {
    case Tally::None:
        break;
    case Tally::Own:
    case Tally::PerRecord:
        c.all = r.counter;
        break;
    case Tally::VoltCurrent:
        c.voltage = r.counter;
        c.current = r.counterA;
        break;
    case Tally::PerRecordAndVoltCurrent:
        c.all = r.counterPerRecord;
        c.voltage = r.counter;
        c.current = r.counterA;
        break;
    }
    return c;
}
