/*
 * Walks the records of a log once and gathers what the window needs to set itself up: counts per
 * kind, the channels each chart panel shows, scaling exponents, event ranges and lists, and the
 * nominal frequency. A table gives each record kind from 0 to 151 a rule; Walker::run() looks the
 * rule up and walk() sends the record to a method of its own or to the general channel loop, which
 * ends in finish() for the counters. The walk also writes to the log: it narrows channel masks in
 * the index, numbers captures and recomputes some THD averages, so it has to run before those are
 * read. The result holds pointers to profile and wave event records, which must stay alive as long
 * as it is used. CountersOfKind() reads the same table, so lookups and counts agree.
 */
#include "logwindow/RecordSurvey.h"

#include "model/Configuration.h"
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
    PerRecord, // no mask test
};

// How a record is counted. Own raises one counter if an examined channel is present; VoltCurrent
// has one counter for channels 0-3 and one for 4-7, and a record can raise both; PerRecord counts
// the record whatever its channels; the last does both of these.
enum class Tally : std::uint8_t { None, Own, VoltCurrent, PerRecord, PerRecordAndVoltCurrent };

// Which stored value is compared with the scaling exponent. Some records keep a value at its
// channel's number, others pack the values of the present channels together, and slotOf() finds
// the place in those.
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

// Kinds that leave the common path. Event to WaveEvent have walk methods of their own, Thd has one
// on a single instrument, Frequency is also summed in run(), and the others change details inside
// the channel loop.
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

// What the walk does with one kind of record. A counter or panel of -1 means none, and the
// defaults describe a kind that is passed over.
struct KindRule {
    Special special = Special::None;
    Channels channels = Channels::Skip;
    Tally tally = Tally::None;
    int counter = -1;
    // The counter for channels 4-7 when voltage and current are counted apart; `counter` then
    // holds the one for channels 0-3.
    int counterA = -1;
    int counterPerRecord = -1;
    int chartPanel = -1;
    // The panel whose exponents this kind raises, and the block within it. Kinds that share a
    // block share their scale.
    int expPanel = -1;
    int expBlock = 0;
    Value value = Value::None;
    // Compares the magnitude, so that a large negative value raises the exponent too.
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
    // Kinds not assigned below keep Channels::Skip, and run() passes them over.
    RuleTable t {};
    const auto perRecord = [](int counter) {
        return rule(Channels::PerRecord, Tally::PerRecord, counter);
    };

    // Voltage and current page (panel 0).
    t[0] = rule(Channels::All8, Tally::Own, CountRMSVoltPhN, 0, 0, 5, Value::MaxAtChannel);
    t[1] = rule(Channels::All8, Tally::Own, CountRMSVoltPhPh, 0, 0, 5, Value::MaxAtChannel);
    // These records hold currents only, so channel 4 has its value at position 0.
    t[2] =
        rule(Channels::Currents, Tally::Own, CountRMSCurrent, 0, 0, 5, Value::MaxAtChannelMinus4);
    t[3] = voltCurrent(CountMedidaPhiV, CountMedidaPhiA, 0, 0, 6, Value::MaxAtChannel);
    t[71] = voltCurrent(CountMedidaHalfCycleV, CountMedidaHalfCycleA, 0, 0, 2, Value::MaxAtChannel);
    t[74] =
        voltCurrent(CountMedidaCrestFactorV, CountMedidaCrestFactorA, 0, 0, 0, Value::MaxAtChannel);
    t[77] = special(Special::ClampMedida,
        voltCurrent(CountMedidaV, CountMedidaA, 0, 0, 5, Value::MaxAtChannel));
    t[81] = voltCurrent(CountMedidaPeakV, CountMedidaPeakA, 0, 0, 1, Value::MaxAtChannel);
    t[100] = voltCurrent(CountMedidaFundV, CountMedidaFundA, 0, 0, 4, Value::MaxAtChannel);
    t[109] = special(Special::ClampDC, voltCurrent(CountMedidaDCV, CountMedidaDCA, -1));
    // Narrowed after the helper has set all eight channels: only channels 0 and 4 are examined.
    // With no chart panel, the kind is counted and nothing else.
    t[109].channels = Channels::Bit0And4;
    t[127] = rule(Channels::All8, Tally::Own, CountVoltTol, 0, 0, 5, Value::MaxAtChannel);
    t[129] = rule(Channels::All8, Tally::Own, CountVoltMod, 0, 0, 5, Value::MaxAtChannel);
    t[144] = rule(Channels::Bit0, Tally::Own, CountVin, 0, 0, 0, Value::MaxFirst);
    t[145] = rule(Channels::Low4, Tally::Own, CountVout, 0, 0, 0, Value::MaxAtChannel);
    t[146] = rule(Channels::Bit4, Tally::Own, CountAin, 0, 0, 0, Value::MaxFirst);
    // Bits 4-7 are tested and charted, but the values start at position 0: channel 5 reads max[1].
    t[147] = rule(Channels::HighFromLow, Tally::Own, CountAout, 0, 0, 0, Value::MaxAtChannel);

    // Power page (panel 1).
    const std::pair<int, int> absPower[] = { { 7, CountWFund }, { 8, CountWFundClassic },
        { 9, CountWFundIEEE }, { 10, CountVAPos }, { 11, CountVAFundClassic },
        { 12, CountHarmDistortion }, { 14, CountVARFund }, { 15, CountPF_Classic },
        { 16, CountDPF_Classic }, { 17, CountCosPhi_Classic }, { 96, CountVAFullClassic },
        { 126, CountPF_Pos }, { 135, CountVAFullIEEE }, { 136, CountVAFundIEEE },
        { 137, CountVARFundIEEE }, { 138, CountPF_IEEE }, { 139, CountDPF_IEEE },
        { 140, CountCosPhi_IEEE }, { 141, CountHarmDist_IEEE }, { 86, CountPReactiva },
        { 87, CountPActiva } };
    for (auto [kind, counter] : absPower)
        t[kind] = rule(Channels::Low4, Tally::Own, counter, 1, 1, 0, Value::MaxAtSlot, true);
    t[67] = rule(Channels::Low4, Tally::Own, CountPAparente, 1, 1, 0, Value::MaxAtSlot);
    t[101] = rule(Channels::Low4, Tally::Own, CountDPotencia, 1, 1, 0, Value::MaxAtSlot);
    // Without an exponent panel, this kind and the next two are charted but raise no scale.
    t[49] = rule(Channels::Low4, Tally::Own, CountFactorPotencia, 1);
    t[50] = rule(Channels::Low4, Tally::Own, CountDFactorPotencia, 1);
    t[51] = rule(Channels::Low4, Tally::Own, CountCosenoPhi, 1);
    // One value for the whole system: walk() charts it as channel 3 and raises entry 3.
    t[13] = rule(Channels::PerRecord, Tally::PerRecord, CountUnbalancePower, 1, 1, 1,
        Value::SingleMax, true);
    t[142] = rule(
        Channels::PerRecord, Tally::PerRecord, CountUnbPower_IEEE, 1, 1, 1, Value::SingleMax, true);
    t[18] =
        rule(Channels::Low4, Tally::Own, CountEfficiencyFactor, 1, 1, 2, Value::MaxAtSlot, true);
    t[19] = rule(Channels::Low4, Tally::Own, CountHarmPollution, 1, 1, 2, Value::MaxAtSlot, true);
    t[143] = rule(Channels::Low4, Tally::Own, CountEffFactor_IEEE, 1, 1, 2, Value::MaxAtSlot, true);
    t[148] = rule(Channels::Bit3, Tally::Own, CountWin, 1, 1, 0, Value::MaxAt3);
    t[149] = rule(Channels::Bit3, Tally::Own, CountWout, 1, 1, 0, Value::MaxAt3);

    // Flicker (panel 2).
    t[53] = rule(Channels::All8, Tally::Own, CountPInst, 2);
    t[75] = rule(Channels::All8, Tally::Own, CountPst, 2);
    t[76] = rule(Channels::All8, Tally::Own, CountPlt, 2);
    t[107] = rule(Channels::All8, Tally::Own, CountPst1min, 2);
    t[151] = rule(Channels::Low4, Tally::Own, CountDVV, 2, 2, 0, Value::MaxAtSlot, true);

    // Power harmonics (panel 3).
    t[54] = rule(Channels::All8, Tally::Own, CountKFactorW, 3);
    t[97] = rule(Channels::All8, Tally::Own, CountTaga, 3);
    t[99] = rule(Channels::All8, Tally::Own, CountTagc, 3);
    t[104] = rule(Channels::All8, Tally::Own, CountTHDW, 3);
    t[124] = rule(Channels::All8, Tally::Own, CountTHDW_GF, 3);
    t[125] = rule(Channels::All8, Tally::Own, CountTHDW_GR, 3);
    t[94] = rule(Channels::Low4, Tally::Own, CountWHarm, 3);

    // Energy (panel 5); the exponent entries are per quantity, see energyGroup().
    const std::pair<int, int> energy[] = { { 56, CountEAparente }, { 118, CountEReactiva },
        { 119, CountEActiva }, { 30, CountEForward }, { 31, CountEReverse } };
    // Panel 5 given as exponent panel only switches the raising on; the block and entry come from
    // energyGroup(), and the block of 0 here goes unused.
    for (auto [kind, counter] : energy)
        t[kind] = special(
            Special::Energy, rule(Channels::Low4, Tally::Own, counter, 5, 5, 0, Value::AvgAtSlot));

    // Mains signalling (panel 6).
    t[78] = rule(Channels::Low4, Tally::Own, CountMains1, 6);
    t[110] = rule(Channels::Low4, Tally::Own, CountMains2, 6);
    t[79] = rule(Channels::Low4, Tally::Own, CountMains1V3s, 6, 6, 0, Value::MaxAtChannel);
    t[111] = rule(Channels::Low4, Tally::Own, CountMains2V3s, 6, 6, 0, Value::MaxAtChannel);

    // Frequency, unbalance and sequence: counted only.
    const std::pair<int, int> frequency[] = { { 6, CountFrecuencia10s }, { 57, CountSequenceAzero },
        { 70, CountFrecuencia }, { 85, CountUnbalanceVn }, { 88, CountSequenceVzero },
        { 89, CountSequenceVpos }, { 90, CountSequenceVneg }, { 116, CountUnbalanceAz },
        { 117, CountUnbalanceVz }, { 120, CountUnbalanceAn }, { 121, CountSequenceApos },
        { 122, CountSequenceAneg }, { 128, CountVoltImbal }, { 130, CountAmpImbal },
        { 131, CountFrecTol }, { 132, CountFrecTolPerc }, { 133, CountFrecMod },
        { 134, CountFrecModPerc } };
    for (auto [kind, counter] : frequency)
        t[kind] = perRecord(counter);
    // Set after the loop, which assigns the whole rule and would wipe it out.
    t[70].special = Special::Frequency;

    // Harmonics (panel 11).
    t[52] = rule(Channels::All8, Tally::Own, CountKFactorA, 11);
    // Logger marks the kinds that lose channel 7 on some logger set-ups; see loggerDropsChannel7_.
    // The Thd kind loses it as well.
    t[65] = special(Special::Logger, voltCurrent(CountTagAV, CountTagAA, 11));
    t[98] = special(Special::Logger, voltCurrent(CountTagbV, CountTagbA, 11));
    t[105] = special(Special::Logger, rule(Channels::All8, Tally::Own, CountTagi, 11));
    t[72] = special(Special::Thd, voltCurrent(CountTHDV, CountTHDA, 11));
    const std::array<int, 3> thdGroups[] = { { 113, CountTHD_GFV, CountTHD_GFA },
        { 114, CountTHD_GRV, CountTHD_GRA }, { 115, CountTHD_SFV, CountTHD_SFA },
        { 123, CountTHD_SRV, CountTHD_SRA } };
    const int thdOwn[] = { CountTHD_GF, CountTHD_GR, CountTHD_SF, CountTHD_SR };
    for (int i = 0; i < 4; ++i) {
        // These kinds are counted three ways: once per record, and once for each of the voltage
        // and current groups present.
        KindRule r = voltCurrent(thdGroups[i][1], thdGroups[i][2], 11);
        r.tally = Tally::PerRecordAndVoltCurrent;
        r.counterPerRecord = thdOwn[i];
        t[thdGroups[i][0]] = r;
    }
    t[92] = rule(Channels::Low4, Tally::Own, CountVHarm, 11);
    t[102] = rule(Channels::Low4, Tally::Own, CountInterVHarm, 11);
    // Bits 0-3 of these records stand for currents, so they are charted as channels 4-7, beside
    // the voltages of the kinds above.
    t[93] = rule(Channels::LowAsHigh, Tally::Own, CountAHarm, 11);
    t[103] = rule(Channels::LowAsHigh, Tally::Own, CountInterAHarm, 11);

    // Load unbalance (panel 12).
    const std::pair<int, int> loadUnbalance[] = { { 20, CountActLoadUnbalance },
        { 22, CountReactLoadUnbalance }, { 24, CountInducLoadUnbalance },
        { 26, CountCapacLoadUnbalance }, { 28, CountTotalLoadUnbalance } };
    // Only channel 3 is examined, and its value sits behind those of the other present channels,
    // hence the slot.
    for (auto [kind, counter] : loadUnbalance)
        t[kind] = rule(Channels::Bit3, Tally::Own, counter, 12, 12, 0, Value::MaxAtSlot, true);
    const std::pair<int, int> loadAngles[] = { { 21, CountActLoadUnbalancePhase },
        { 23, CountReactLoadUnbalancePhase }, { 25, CountInducLoadUnbalancePhase },
        { 27, CountCapacLoadUnbalancePhase }, { 29, CountTotalLoadUnbalancePhase } };
    for (auto [kind, counter] : loadAngles)
        t[kind] = perRecord(counter);

    // Losses and costs (panel 13).
    const std::pair<int, int> losses[] = { { 32, CountLossActive }, { 33, CountLossReactive },
        { 34, CountLossUnbalance }, { 35, CountLossHarmonic }, { 36, CountLossNeutral },
        { 37, CountLossTotal }, { 38, CountActualCostActive }, { 39, CountActualCostReactive },
        { 40, CountActualCostUnbalance }, { 41, CountActualCostHarmonic },
        { 42, CountActualCostNeutral }, { 43, CountActualCostTotal }, { 44, CountEnergyLossActive },
        { 45, CountEnergyLossReactive }, { 46, CountEnergyLossUnbalance },
        { 47, CountEnergyLossHarmonic }, { 58, CountEnergyLossNeutral },
        { 59, CountEnergyLossTotal }, { 60, CountCurrencyCostActive },
        { 61, CountCurrencyCostReactive }, { 62, CountCurrencyCostUnbalance },
        { 63, CountCurrencyCostHarmonic }, { 64, CountCurrencyCostNeutral },
        { 91, CountCurrencyCostTotal } };
    for (auto [kind, counter] : losses)
        t[kind] = rule(Channels::Low4, Tally::Own, counter, 13, 13, 0, Value::MaxAtChannel);

    // Events and captures.
    t[106] = perRecord(CountSinMedidas);
    t[68] = special(Special::Event, perRecord(CountDip));
    t[73] = special(Special::Event, perRecord(CountInterrupcion));
    t[80] = special(Special::Event, perRecord(CountSwell));
    t[83] = special(Special::Event, perRecord(CountVRT));
    // No tally for this kind and the ones below: their walk methods do the bookkeeping. The
    // channel choice still matters, since a rule left at Skip would never reach them.
    t[82] = special(Special::Profile, rule(Channels::PerRecord, Tally::None, -1));
    t[84] = special(Special::Transient, rule(Channels::PerRecord, Tally::None, -1));
    t[48] = special(Special::Inrush, rule(Channels::PerRecord, Tally::None, -1));
    t[55] = special(Special::Waveform, rule(Channels::All8, Tally::None, -1));
    t[95] = special(Special::WaveEvent, rule(Channels::PerRecord, Tally::None, -1));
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

// The place of a channel's value in a record that stores only the present channels. With mask 1011
// (bits 0, 1 and 3) channel 3 is at slot 2. The channel's own bit has to be set: if it is clear,
// the result is the slot of the channel before it, or -1 when there is none.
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
    // Entry 0 is 10^3 and entry 101 is 10^306; the last two overflow to infinity.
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
    // Steps a scale exponent up by 3 when the value is beyond its range. From exponent 0, a value
    // of 2,500,000 gives 3 at the first record (above 10^3) and 6 at the second (above 10^6), then
    // stays. A value of exactly 1000 stays at 0. The exponent must be a multiple of 3 and not
    // negative for the division to find its bound.
    const auto& bounds = NextDecadeBounds();
    const auto step = static_cast<std::size_t>(exponent / 3);
    const double bound = step < bounds.size() ? bounds[step] : HUGE_VAL;
    if (bound < value)
        exponent += 3;
}

// Exponent entries of each energy quantity on the energy panel: block and first entry.
std::pair<int, int> energyGroup(int kind)
{
    // Each quantity has four entries in a row, one for each of channels 0-3, so a block holds two
    // quantities. The default serves kind 31, the one energy kind not named.
    switch (kind) {
    case 56:
        return { 7, 0 };
    case 118:
        return { 7, 4 };
    case 119:
        return { 8, 0 };
    case 30:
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

// Holds the state of one pass over the log. run() moves the result out at its end, so a walker
// serves for a single run.
class Walker {
public:
    Walker(const Configuration& config, qz::vector& records) : config_(config), records_(records)
    {
        instrument_ = config.instrumentType;
        // Worked out once for the whole walk; channels() applies it to the Logger and Thd kinds
        // only.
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
            // The table has entries for kinds 0 to 151, so a higher tag must not index it.
            if (kind > 151)
                continue;
            const KindRule& r = rules()[kind];
            if (r.channels == Channels::Skip)
                continue;
            // Summed here because the walk only counts these records. Each of them is counted in
            // CountFrecuencia, so sum and count at the end cover the same records.
            if (r.special == Special::Frequency)
                frequencySum += static_cast<const UnbalanceVn*>(records_.Get(i))->avgValue;
            walk(static_cast<int>(i), item, r);
        }
        // Screens are not part of this record list, so their number comes from the caller.
        s_.counts[CountScreens] = static_cast<std::int32_t>(screenCount);
        // For the Q56 analyser the nominal frequency is left as the survey starts with it.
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
            // Only this instrument has its THD averages recomputed; the others go through the
            // channel loop like any other kind.
            if (instrument_ == Instrument::Recorder6250)
                return recorderThd(index, item);
            break;
        default:
            break;
        }
        // Records with one value for the whole system: their chart place and exponent entry are
        // those of channel 3.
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
        const unsigned mask = (item.kindTag == 86 || item.kindTag == 87)
            ? records_.Get(index)->channelMask
            : item.channelMask;
        // Applies to spectrum and THD kinds; other kinds of the same log keep channel 7.
        const bool dropChannel7 =
            loggerDropsChannel7_ && (r.special == Special::Logger || r.special == Special::Thd);
        // `c` runs over the rule's channels, `bit` is the mask bit tested and `chart` the channel
        // marked. For LowAsHigh, c = 1 tests bit 1 and marks channel 5; for HighFromLow, c = 1
        // tests bit 5 and marks 5.
        for (int c = 0; c < 8; ++c) {
            int bit = c;
            int chart = c;
            switch (r.channels) {
            case Channels::All8:
                break;
            case Channels::Low4:
                // Returns through finish() because a break here would leave only the switch, and
                // the counters have to be raised on the way out.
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
            default:
                return;
            }
            if (dropChannel7 && c == 7) {
                // Cleared in the index entry too, so that later readers of the index do not see
                // the channel. The break leaves the loop, channel 7 being the last, and finish()
                // still runs.
                item.channelMask &= 0x7F;
                break;
            }
            if (!bitSet(mask, bit))
                continue;
            // A gap counts as an absent channel: it raises neither a counter nor an exponent.
            if (isClampGap(r, index, c)) {
                if (r.special == Special::ClampMedida)
                    s_.panels[0].unmark(c);
                continue;
            }
            (chart < 4 ? anyVolt : anyCurrent) = true;
            // Remembered for finish(), which spreads this channel's energy exponent over the
            // others.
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
        // Only channels 0 and 4 can be gaps, and only on the clamp meter.
        if (instrument_ != Instrument::ClampMeter582 || (channel != 0 && channel != 4))
            return false;
        if (r.special != Special::ClampMedida && r.special != Special::ClampDC &&
            r.special != Special::Thd)
            return false;
        const auto* m = static_cast<const Medida*>(records_.Get(index));
        const int slot = channel == 0 ? 0 : 1;
        // A record too short to hold the slot is not taken for a gap.
        if (static_cast<unsigned>(slot) >= m->maxValues.size())
            return false;
        // Comparing floats for equality works here because -666 has an exact float representation.
        // All three sets must hold it, so a single real reading of -666 is not mistaken for a gap.
        return m->maxValues[slot] == NoMeasurement && m->avgValues[slot] == NoMeasurement &&
            m->minValues[slot] == NoMeasurement;
    }

    void finish(const KindRule& r, bool anyVolt, bool anyCurrent, int firstPresent, unsigned kind)
    {
        switch (r.tally) {
        case Tally::Own:
            // A record whose examined channels are all absent is not counted.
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
        // All four channels of an energy quantity get the scale of the first one present. For kind
        // 118 with channels 1 and 3 present, entry 4 + 1 = 5 of block 7 is copied to entries 4 to
        // 7, so what channel 3 raised on its own is replaced.
        if (r.special == Special::Energy && firstPresent >= 0) {
            auto [block, first] = energyGroup(static_cast<int>(kind));
            auto& entries = s_.panels[5].exponents[block];
            const std::int32_t shared = entries[first + firstPresent];
            for (int c = 0; c < 4; ++c)
                entries[first + c] = shared;
        }
    }

    // Finds the value the rule names in the record and lets it raise the exponent of `chart`. The
    // channel's bit must have been tested before, because slotOf() relies on it.
    void raiseFromRecord(const KindRule& r, int chart, int index)
    {
        const Base* record = records_.Get(index);
        double v = 0.0;
        // These records have a single maximum in a layout of their own and must not be read as a
        // Medida.
        if (r.value == Value::SingleMax) {
            v = static_cast<const UnbalanceVn*>(record)->maxValue;
        } else {
            const auto* m = static_cast<const Medida*>(record);
            int position = 0;
            bool fromAverage = false;
            switch (r.value) {
            case Value::MaxAtChannel:
                // For HighFromLow, channel 6 has its value at position 2.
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
                // Uses the record's own mask and not the index entry's: the walk can clear bits in
                // the index, while the stored values keep their places.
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
            // The range check above looks at the maxima only, so a record must hold as many
            // averages as maxima.
            v = fromAverage ? m->avgValues[position] : m->maxValues[position];
        }
        if (r.absolute)
            v = std::fabs(v);
        if (r.special == Special::Energy) {
            // Each energy quantity has its own entries, so the rule's block is not used.
            auto [block, first] = energyGroup(record->kindTag);
            raise(s_.panels[5].exponents[block][first + chart], v);
            return;
        }
        raise(s_.panels[r.expPanel].exponents[r.expBlock][chart], v);
    }

    void noteEvent(int index)
    {
        // Records are visited in rising order, so the first index stays and the last one moves on;
        // -1 means none yet.
        if (s_.firstEvent < 0)
            s_.firstEvent = index;
        s_.lastEvent = index;
    }

    void event(int index, const KindRule& r)
    {
        // Counted even when the channel number turns out to be unusable below.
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
        // The kind tag decides which record type the pointer is cast to; dips and swells share
        // one.
        switch (record->kindTag) {
        case 68:
        case 80:
            return static_cast<const Dip*>(record)->channel;
        case 73:
            return static_cast<const Interrupcion*>(record)->channel;
        case 83:
            return static_cast<const VRT*>(record)->channel;
        default:
            return -1;
        }
    }

    void profile(int index)
    {
        // A profile extends the event range like any other event, so that range covers both.
        auto* p = static_cast<PerfilRMS*>(records_.Get(index));
        if (s_.firstEvent < 0)
            s_.firstEvent = index;
        // A profile's number is its position in the profile list; the record has no field
        // for it.
        s_.profiles.push_back(p);
        // Goes by the profile's own mask and not by the channel mask in the index.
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
        // Raised before use, so the first transient is number 1. The number is written into the
        // record, where it can be read without the survey.
        const std::int32_t number = ++s_.counts[CountTransitorio];
        static_cast<Transitorio*>(records_.Get(index))->extra1 = number;
        // One mark on channel 0 serves the whole panel, whatever channels the transient has.
        s_.panels[9].mark(0);
    }

    void inrush(int index)
    {
        noteEvent(index);
        if (s_.firstInrush < 0)
            s_.firstInrush = index;
        s_.lastInrush = index;
        // Numbered from 1 like the transients, but with a counter outside the counts array.
        const std::int32_t number = ++s_.inrushCount;
        static_cast<InrushCurrent*>(records_.Get(index))->extra1 = number;
        s_.panels[8].mark(0);
        s_.eventChannels[0] = 1;
    }

    void waveEvent(int index)
    {
        auto* w = static_cast<EventoVelka*>(records_.Get(index));
        // Taken before the record is appended, so it is the record's position in waveEvents,
        // starting at 0, unlike the numbers of transients and inrushes. Wave events leave the
        // event range alone.
        w->extra = static_cast<std::uint32_t>(s_.waveEvents.size());
        s_.waveEvents.push_back(w);
        s_.waveEventChecked.fill(1);
        s_.waveEventsPresent = true;
    }

    void waveform(const ItemInfo& item)
    {
        // Gathers the channels over all waveform records: one present in a single record is
        // offered for the whole log. No counter is raised.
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
        // Counted even if no average can be recomputed.
        ++s_.counts[CountTHDV];
        const std::uint32_t next = static_cast<std::uint32_t>(index) + 1;
        // The range test has to come first, so that the last record does not ask for an entry past
        // the end.
        const bool hasHarmonics = next < records_.Count() && records_.Item(next).kindTag == 92;
        auto* thd = static_cast<Medida*>(records_.Get(index));
        const auto* harmonics =
            hasHarmonics ? static_cast<const VHarm*>(records_.Get(next)) : nullptr;
        for (int c = 0; c < 8; ++c) {
            // The harmonics record holds channels 0-3 only.
            if (bitSet(item.channelMask, c) && harmonics && c < 4) {
                const auto& orders = harmonics->orders[c];
                // Takes no more orders than the format defines and no more than the record holds.
                const unsigned n = std::min<unsigned>(orders.size(), VHarm::OrderCount);
                double sum = 0.0;
                for (unsigned k = 0; k < n; ++k) {
                    const double a = orders[k].average.magnitude;
                    // Magnitudes of 3 and 4 add up to 25, which gives an average of 5.
                    sum += a * a;
                }
                // A record without a place for this channel's average keeps its values, and the
                // channel stays in the mask.
                if (static_cast<unsigned>(c) < thd->avgValues.size())
                    thd->avgValues[c] = static_cast<float>(std::sqrt(sum));
            } else {
                // Takes the channel out of the index entry, so that later readers pass it over
                // too. For channel 2 the mask is ANDed with 0xFB; a bit already clear stays clear.
                item.channelMask &= static_cast<std::uint8_t>(~(1U << c));
            }
            if (bitSet(item.channelMask, c))
                s_.panels[11].mark(c);
            else
                s_.panels[11].unmark(c);
        }
    }

    const Configuration& config_;
    // Not const because the walk writes into index entries and records.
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
    // Without records there is no mean to take, and a sum of zero means the records carry no
    // frequency; in both cases the result is empty and not a guess.
    if (count == 0 || frequencySum == 0.0)
        return std::nullopt;
    // Halfway between 50 and 60 Hz in the quadratic sense: sqrt((50^2 + 60^2) / 2).
    const double threshold = std::sqrt((50.0 * 50.0 + 60.0 * 60.0) / 2.0);
    // The threshold is about 55.23 Hz: two records summing to 119.9 have a mean of 59.95 and give
    // 60, while a mean of 55.2 still gives 50.
    return frequencySum / count > threshold ? 60.0F : 50.0F;
}

KindCounters CountersOfKind(std::uint8_t kind)
{
    KindCounters c;
    // The kind is a byte and can be up to 255, while the table ends at 151. An unknown kind gets
    // the defaults of KindCounters.
    if (kind >= rules().size())
        return c;
    const KindRule& r = rules()[kind];
    switch (r.tally) {
    // Also the answer for kinds with walk methods of their own, such as transients, although the
    // survey counts those itself.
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
    // Kind 113, for example, gives CountTHD_GF for all records, CountTHD_GFV for voltage and
    // CountTHD_GFA for current.
    case Tally::PerRecordAndVoltCurrent:
        c.all = r.counterPerRecord;
        c.voltage = r.counter;
        c.current = r.counterA;
        break;
    }
    return c;
}
