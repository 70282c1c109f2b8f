#include "logview/RecordSurvey.h"

#include "model/ChannelNames.h"
#include "model/Configuration.h"
#include "model/KindFacts.h"
#include "model/MedidaRecords.h"
#include "model/RecordKinds.h"
#include "model/RecordList.h"
#include "model/RecordValues.h"
#include "model/Records.h"

#include <cmath>

namespace {

using Channels = SurveyChannels;
using Tally = SurveyTally;
using Value = SurveyValue;
using Special = SurveySpecial;
using KindRule = SurveyRule;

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

    RecordSurvey run(std::size_t screenCount, const std::function<void()>& pump)
    {
        const std::uint32_t count = records_.Count();
        double frequencySum = 0.0;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (pump && i % SurveyPumpRecords == SurveyPumpRecords - 1)
                pump();
            ItemInfo& item = writableItem(records_, i);
            const unsigned kind = item.kindTag;
            if (kind >= KindTagCount)
                continue;
            const KindRule& r = FactsOf(static_cast<std::uint8_t>(kind)).survey;
            if (r.channels == Channels::Skip)
                continue;
            if (r.special == Special::Frequency)
                frequencySum += static_cast<const UnbalanceVn*>(records_.Get(i))->avgValue;
            walk(static_cast<int>(i), item, r);
            // As the walk charted it: the record's own mask where its rule reads that one.
            s_.kindChannels[kind] |= r.recordMask ? records_.Get(i)->channelMask : item.channelMask;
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
        const unsigned mask = r.recordMask ? records_.Get(index)->channelMask : item.channelMask;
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
                    return finish(r, anyVolt, anyCurrent, firstPresent);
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
                    return finish(r, anyVolt, anyCurrent, firstPresent);
                bit = c + 4;
                chart = c + 4;
                break;
            case Channels::LowAsHigh:
                if (c > 3)
                    return finish(r, anyVolt, anyCurrent, firstPresent);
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
            // The chart of the channel whose values the record keeps at the bit.
            if (r.chartPanel >= 0)
                s_.panels[r.chartPanel].mark(ChannelOfPlace(instrument_, chart, std::uint8_t(mask)));
            if (r.expPanel >= 0)
                raiseFromRecord(r, chart, index);
        }
        finish(r, anyVolt, anyCurrent, firstPresent);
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

    void finish(const KindRule& r, bool anyVolt, bool anyCurrent, int firstPresent)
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
            auto& entries = s_.panels[r.expPanel].exponents[r.expBlock];
            const std::int32_t shared = entries[r.expEntry + firstPresent];
            for (int c = 0; c < 4; ++c)
                entries[r.expEntry + c] = shared;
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
        // Energy quantities share a block, each from its own first entry.
        raise(s_.panels[r.expPanel].exponents[r.expBlock][r.expEntry + chart], v);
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
        // The channel of the record's event cells, as its layout keeps them.
        const auto cells = EventCellsOf(*records_.Get(index));
        const int channel = cells ? ChannelOfInput(instrument_, cells->channel) : -1;
        // Channel numbers above 7 come from no reader; they mark nothing.
        if (channel >= 0 && channel < 8) {
            s_.channelPresent[channel] = 1;
            s_.eventChannels[channel] = 1;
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

    // The voltage harmonics a recorder THD record sums: the record after it, as the recorder
    // writes them, or else the voltage harmonics of its time among the records of that time
    // around it, on either side: files of older layouts, converted, and edited files order the
    // THD and the voltage and current harmonics of one time in any way. Another THD ends the
    // search on its side. None otherwise.
    const VHarm* harmonicsOfThd(int index) const
    {
        const auto at = static_cast<std::uint32_t>(index);
        const std::uint32_t count = records_.Count();
        if (at + 1 < count && records_.Item(at + 1).kindTag == VHarm::KindTag)
            return static_cast<const VHarm*>(records_.Get(at + 1));
        const std::uint8_t thd = records_.Item(at).kindTag;
        const double time = records_.Get(at)->time;
        // The harmonics of the THD's time on one side, stepping by `step` from the THD.
        const auto search = [&](std::int64_t step) -> const VHarm* {
            for (std::int64_t i = std::int64_t { at } + step; i >= 0 && i < count; i += step) {
                const auto position = static_cast<std::uint32_t>(i);
                const std::uint8_t tag = records_.Item(position).kindTag;
                if (tag == thd || records_.Get(position)->time != time)
                    return nullptr;
                if (tag == VHarm::KindTag)
                    return static_cast<const VHarm*>(records_.Get(position));
            }
            return nullptr;
        };
        if (const VHarm* after = search(1))
            return after;
        return search(-1);
    }

    // The THD average of a recorder is recomputed as the root of the sum of squares of its
    // voltage harmonics. A THD record without them cannot be recomputed and charts nothing for
    // the channels concerned.
    void recorderThd(int index, ItemInfo& item)
    {
        ++s_.counts[CountTHDV];
        auto* thd = static_cast<Medida*>(records_.Get(index));
        const VHarm* harmonics = harmonicsOfThd(index);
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

RecordSurvey SurveyRecords(const Configuration& config, qz::vector& records,
    std::size_t screenCount, const std::function<void()>& pump)
{
    return Walker(config, records).run(screenCount, pump);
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
    return FactsOf(kind).counters();
}
