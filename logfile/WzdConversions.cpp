/*
 * Rebuilds today's records from entries that older wzd files lay out differently. Version 1.0
 * entries go straight into the list. Spectra and input/output pairs arrive as several entries that
 * belong together, so PendingGroups keeps their records aside, fills them entry by entry and adds
 * them at a flush. Once the list is filled, correctRecorderTimeStamps moves certain records of one
 * recorder to earlier times and merges the list back into order. Records come from the list's own
 * arena, whether they join it or not.
 */
#include "logfile/WzdConversions.h"

#include "logfile/BinaryCursor.h"
#include "logfile/ImpossibleTime.h"
#include "logfile/WzdBodyReader.h"
#include "logfile/WzdLayout.h"
#include "logfile/WzdRefusal.h"
#include "logfile/WzdTexts.h"
#include "model/ChannelMask.h"
#include "model/Configuration.h"
#include "model/DateTime.h"
#include "model/EventKinds.h"
#include "model/RecordKinds.h"
#include "model/RecordList.h"

#include <array>
#include <bit>
#include <cmath>

namespace logfile::wzd {

namespace {

constexpr double kMinute = 1.0 / 1440; // days

// Refuses a bad stamp as soon as it is read, before the rest of the entry is used.
double entryTime(BinaryCursor& in)
{
    const double time = in.f64();
    if (!IsRecordTime(time))
        throw ImpossibleTimeError(TimedEntry::Record, time);
    return time;
}

// The cast is unchecked: the pointer must not be null, and T must be the record's class or a base
// of it.
template<class T> T& as(RecordPtr& p)
{
    return static_cast<T&>(*p);
}

// A record of the log placed in its arena, joining the list later or dropped.
template<class T> RecordPtr place(qz::vector& records)
{
    return RecordPtr(records.Arena().New<T>());
}

void add(qz::vector& records, RecordPtr& record)
{
    // A null pointer is passed over, so the flushes can offer every member without asking which
    // were filled.
    if (record)
        records.Add(std::move(record));
}

// One legacy spectrum entry: per channel its values (at most 51).
struct Spectrum {
    double time = 0;
    std::array<bool, 8> present {};
    std::array<std::uint32_t, 8> counts {};
    std::array<std::array<float, kMaxOrders>, 8> values {};
    std::uint32_t lastCount = 0; // the count of the last present channel: the order count
};

// Values keep their position in the entry. The arrays start as zeros, so absent channels have a
// count of 0. If no channel is present, lastCount is 0 too and no orders are stored.
Spectrum readSpectrum(BinaryCursor& in)
{
    Spectrum s;
    s.time = entryTime(in);
    const std::uint32_t n = countWithin(in, kMaxChannels, Excess::Channels);
    for (unsigned i = 0; i < n; ++i) {
        s.present[i] = in.u8() != 0;
        if (!s.present[i])
            continue;
        const std::uint32_t m = countWithin(in, kMaxOrders, Excess::Orders);
        in.readArray(s.values[i].data(), m);
        s.counts[i] = m;
        s.lastCount = m;
    }
    return s;
}

// A magnitude entry fills the average magnitude of each order, a phase entry its average
// phase; maximum and minimum become 0. `shift` takes order q from value q + 1.
void storeChannel(const Spectrum& s, unsigned entryChannel, VHarm& target, unsigned channel,
    bool phase, bool keepCount, unsigned shift)
{
    target.statusFlags[channel] = 0;
    // An absent channel leaves its mask bit and orders alone, so what the other entry of the pair
    // stored there survives.
    if (!s.present[entryChannel])
        return;
    SetChannelBit(target.channelMask, channel, true);
    if (!keepCount)
        target.orders[channel].resize(s.lastCount);
    for (std::uint32_t q = 0; q < s.lastCount; ++q) {
        const std::uint32_t from = q + shift;
        // With shift 1 and 40 values, order 0 takes value 1 and order 38 takes value 39; order 39
        // would need value 40, which does not exist, and is left as it was.
        if (from >= s.counts[entryChannel]) // a shorter channel has nothing for this order
            continue;
        ArmMaxMedMin& element = target.orders[channel][q];
        HarmonicValue& max = element.maximum;
        HarmonicValue& avg = element.average;
        HarmonicValue& min = element.minimum;
        const float value = s.values[entryChannel][from];
        if (phase)
            max.phase = 0, avg.phase = value, min.phase = 0;
        else
            max.magnitude = 0, avg.magnitude = value, min.magnitude = 0;
    }
}

} // namespace

// An entry is a time and three doubles for one channel, followed by a count of events with three
// doubles each. The events become records of their own, placed after the period they came with.
void readVersion10Entries(BinaryCursor& in, qz::vector& records)
{
    const std::uint32_t n = in.u32();
    for (std::uint32_t e = 0; e < n; ++e) {
        auto period = records.Arena().New<Medida>();
        SetChannelBit(period->channelMask, 0, true);
        period->time = entryTime(in);
        period->minValues[0] = static_cast<float>(in.f64());
        period->maxValues[0] = static_cast<float>(in.f64());
        period->avgValues[0] = static_cast<float>(in.f64());
        Medida* added = period.get();
        records.Add(std::move(period));
        const std::uint32_t events = in.u32();
        for (std::uint32_t k = 0; k < events; ++k) {
            // An entry of exactly 0 / 0.5 / 0 marks an interruption, told by its first event.
            if (added && records.Last() == added && added->maxValues[0] == 0.5f &&
                added->minValues[0] == 0 && added->avgValues[0] == 0) {
                records.RemoveLast();
                // RemoveLast only takes the record off the list; it must be destroyed separately.
                // Clearing the pointer then keeps the remaining events from testing a dead record,
                // and they are read as dips.
                DeleteRecord(added);
                added = nullptr;
                auto cut = records.Arena().New<Interrupcion>();
                // The extreme value, which an interruption does not keep. It is read so that time
                // and duration line up as they do for a dip.
                in.f64();
                cut->time = entryTime(in);
                cut->duration = in.f64();
                cut->channel = 0;
                records.Add(std::move(cut));
                continue;
            }
            auto dip = records.Arena().New<Dip>();
            dip->extremeValue = static_cast<float>(in.f64());
            dip->channel = 0;
            // Not read through entryTime, because 0 is allowed here: it stands for the time of the
            // record added last. The check follows once that time is filled in.
            dip->time = in.f64();
            if (dip->time == 0 && !records.IsEmpty())
                dip->time = records.Last()->time;
            if (!IsRecordTime(dip->time)) // as for the entries of every later version
                throw ImpossibleTimeError(TimedEntry::Record, dip->time);
            dip->duration = in.f64();
            records.Add(std::move(dip));
        }
    }
}

void PendingGroups::readHarmonicSpectrum(BodyContext& c, std::uint8_t code)
{
    const bool phase = code == 98;
    // New records are begun unless the other half of the pair has been read. A magnitude entry
    // followed by a phase entry thus fills the same two records, as does the reverse order.
    if ((!phase && !phases_) || (phase && !magnitudes_)) {
        vharm_ = place<VHarm>(records_);
        aharm_ = place<AHarm>(records_);
        thd_.reset();
        if (c.instrumentType == Instrument::Recorder6250 &&
            (records_.IsEmpty() || records_.Last()->kindTag != 'H'))
            thd_ = place<THD>(records_);
    }
    const Spectrum s = readSpectrum(c.in);
    VHarm& volts = as<VHarm>(vharm_);
    // The current record is filled through its VHarm part, so storeChannel serves both.
    VHarm& amps = as<VHarm>(aharm_);
    volts.time = amps.time = s.time;
    // For this instrument the voltage phases start one value late, so value 0 is skipped.
    // Magnitudes and currents are taken from value 0.
    const unsigned shift = phase && c.instrumentType == Instrument::AnalyserLogStore ? 1 : 0;
    for (unsigned j = 0; j < 4; ++j) {
        // Positions 0 to 3 of the entry are the voltage channels, 4 to 7 the current channels,
        // which become channels 0 to 3 of their own record.
        storeChannel(s, j, volts, j, phase, phases_, shift);
        storeChannel(s, j + 4, amps, j, phase, phases_, 0);
    }
    if (thd_) {
        THD& thd = as<THD>(thd_);
        thd.time = s.time;
        for (unsigned ch = 0; ch < 8; ++ch)
            SetChannelBit(thd.channelMask, ch, s.present[ch]);
        // Only the voltage channels have harmonics to sum; values go by slot.
        for (unsigned ch = 0; ch < 4; ++ch) {
            if (!s.present[ch])
                continue;
            // The mask must be complete before this, since the slot depends on which channels are
            // present. The value is the root of the summed squares: average magnitudes of 3 and 4
            // give 5.
            const int slot = ChannelSlot(static_cast<int>(ch), thd.channelMask);
            double sum = 0;
            for (const ArmMaxMedMin& order : volts.orders[ch])
                sum += double(order.average.magnitude) * order.average.magnitude;
            thd.statusFlags[slot] = 0;
            thd.avgValues[slot] = static_cast<float>(std::sqrt(sum));
        }
    }
    (phase ? phases_ : magnitudes_) = true;
}

void PendingGroups::readPowerSpectrum(BodyContext& c, std::uint8_t code)
{
    const bool phase = code == 99;
    // The same pairing as in readHarmonicSpectrum, with flags of its own, so power and
    // voltage/current entries may come interleaved.
    if ((!phase && !powerPhases_) || (phase && !powerMagnitudes_))
        wharm_ = place<WHarm>(records_);
    const Spectrum s = readSpectrum(c.in);
    VHarm& power = as<VHarm>(wharm_);
    power.time = s.time;
    // Power uses the first four positions only; readSpectrum has already read past any others.
    for (unsigned i = 0; i < 4; ++i)
        storeChannel(s, i, power, i, phase, powerPhases_, 0);
    (phase ? powerPhases_ : powerMagnitudes_) = true;
}

// Must run once a group is complete, and before the list is used, or its records stay out. The
// list receives voltage, current, distortion and power in that order, and the cleared flags make
// the next entry begin new records.
void PendingGroups::flushSpectra()
{
    if (magnitudes_ || phases_) {
        add(records_, vharm_);
        add(records_, aharm_);
        magnitudes_ = phases_ = false;
    }
    add(records_, thd_);
    if (powerMagnitudes_ || powerPhases_) {
        add(records_, wharm_);
        powerMagnitudes_ = powerPhases_ = false;
    }
}

void PendingGroups::readInOut(BodyContext& c, std::uint8_t code)
{
    RecordPtr input, output;
    if (code == 0)
        input = place<Vin>(records_), output = place<Vout>(records_);
    else if (code == 2)
        input = place<Ain>(records_), output = place<Aout>(records_);
    else
        input = place<Win>(records_), output = place<Wout>(records_);
    Medida& in = as<Medida>(input);
    Medida& out = as<Medida>(output);
    // One bit a channel, input then output. For voltages 0x01 gives the input one slot and 0x07
    // gives the output three.
    static constexpr std::uint8_t masks[3][2] = { { 0x01, 0x07 }, { 0x10, 0x77 }, { 0x08, 0x08 } };
    const int row = code == 0 ? 0 : code == 2 ? 1 : 2;
    in.channelMask = masks[row][0];
    out.channelMask = masks[row][1];
    for (Medida* r : { &in, &out }) {
        // The arrays are sized from the mask before any value is stored, because the loop below
        // writes to slots directly.
        r->channelCount = std::popcount(r->channelMask);
        r->sizeArrays(r->channelCount);
    }
    in.time = out.time = entryTime(c.in);
    const std::uint32_t n = countWithin(c.in, kMaxChannels, Excess::Channels);
    for (unsigned i = 0; i < n; ++i) {
        const bool present = c.in.u8() != 0;
        c.in.u32(); // status word: present in every version, never kept
        if (!present)
            continue;
        const float min = c.in.f32(), max = c.in.f32(), avg = c.in.f32();
        auto full = [&](Medida& r) {
            r.maxValues[0] = max;
            r.avgValues[0] = avg;
            r.minValues[0] = min;
        };
        // Code 87 has the input at position 2 and the output at position 3. The other codes have
        // three output values first and the input at position 3.
        if (code == 87) {
            if (i == 2)
                full(in);
            else if (i == 3)
                full(out);
        } else if (i < 3) {
            // Only the average of an output value is kept; its minimum and maximum are read but
            // stored as 0.
            out.avgValues[i] = avg;
            out.maxValues[i] = out.minValues[i] = 0;
        } else if (i == 3) {
            full(in);
        }
    }
    if (code == 0)
        vin_ = std::move(input), vout_ = std::move(output);
    else if (code == 2)
        ain_ = std::move(input), aout_ = std::move(output);
    else
        win_ = std::move(input), wout_ = std::move(output), powerPair_ = true;
}

void PendingGroups::flushInOut()
{
    // The power pair decides for the whole group: without it, the voltage and current pairs are
    // not added but dropped by the resets below. Outputs and inputs join the list in the order
    // written here.
    if (powerPair_) {
        for (RecordPtr* r : { &wout_, &win_, &vout_, &aout_, &vin_, &ain_ })
            add(records_, *r);
        powerPair_ = false;
    }
    for (RecordPtr* r : { &wout_, &win_, &vout_, &aout_, &vin_, &ain_ })
        r->reset();
}

namespace {

// 'K' records from index i on while their time does not pass record i's time.
int countPstAt(const qz::vector& records, std::uint32_t i)
{
    // The caller asks at the first record of a group, before any shift, so the limit is the
    // group's original time.
    const double limit = records.Get(i)->time;
    int count = 0;
    for (std::uint32_t j = i; j < records.Count() && records.Get(j)->time <= limit; ++j)
        count += records.Item(j).kindTag == 'K';
    return count;
}

// Walks the list in the same groups as countPstAt, each ending before the first record later than
// its first one.
bool hasGroupWithTwoPst(const qz::vector& records)
{
    std::uint32_t position = 0;
    while (position < records.Count()) {
        const double limit = records.Get(position)->time;
        int count = 0;
        std::uint32_t j = position;
        for (; j < records.Count() && records.Get(j)->time <= limit; ++j)
            count += records.Item(j).kindTag == 'K';
        if (count >= 2)
            return true;
        // Past the last record of the group; a time that does not compare (NaN) makes a
        // group of none.
        position = (j > position ? j : position + 1);
    }
    return false;
}

int minuteOfInterval(double interval)
{
    // The interval is in days. 15 minutes is about 0.0104167, which rounds to 900000 ms and gives
    // 15. Rounding to milliseconds first keeps a fraction just below the exact value from giving
    // 14. Whole hours are dropped, so 1 h 15 min gives 15 as well.
    const double fraction = interval - std::floor(interval);
    const auto ms = static_cast<long long>(std::llround(fraction * 86400000.0));
    return static_cast<int>((ms / 60000) % 60);
}

} // namespace

void correctRecorderTimeStamps(qz::vector& records, const Configuration& config, int version)
{
    const int minute = minuteOfInterval(config.interval);
    if (config.instrumentType != Instrument::Recorder6250 || version >= 41 ||
        (minute != 15 && minute != 20) || records.IsDelegating() || !hasGroupWithTwoPst(records))
        return;

    // Shifting breaks the order between records, so they are sorted into two lists and merged at
    // the end. The first takes every record of a kind that may shift, even one that kept its time.
    std::vector<Base*> moved, unchanged;
    double reference = 0;
    double plt = 0; // how far the group's 'L' record moves
    int pstCount = 0;
    std::array<bool, 5> done {}; // once per group: 'H', 'K', 'L', '\\', ']'
    auto once = [&done](std::uint8_t tag) -> bool& {
        switch (tag) {
        case 'H':
            return done[0];
        case 'K':
            return done[1];
        case 'L':
            return done[2];
        case '\\':
            return done[3];
        default:
            return done[4];
        }
    };
    for (std::uint32_t i = 0; i < records.Count(); ++i) {
        Base* r = records.Get(i);
        const bool event = IsEventRelatedTag(r->kindTag);
        if (!event && r->time > reference) {
            // Holds the time from before any shift, so later records of the group, still at that
            // time, do not begin another one.
            reference = r->time;
            pstCount = countPstAt(records, i);
            done = {};
        }
        // A group at 12:15 with two 'K' records has a shift of 10 minutes: the first goes to
        // 12:05, the second stays. With none, or more than two, nothing moves.
        const double shift = pstCount == 1 ? 5 * kMinute : pstCount == 2 ? 10 * kMinute : 0;
        switch (r->kindTag) {
        case 'H':
        case '\\':
        case ']':
            // In version 2.0 logs these three kinds keep their times; only 'K' and 'L' are
            // corrected.
            if (version == 20) {
                unchanged.push_back(r);
                break;
            }
            if (!event && !once(r->kindTag) && shift > 0) {
                r->time -= shift;
                once(r->kindTag) = true;
            }
            moved.push_back(r);
            break;
        case 'K':
            if (!once('K') && !event && shift > 0) {
                r->time -= shift;
                // Remembered for an 'L' that follows. A second 'K' sets it back to 0, so the 'L'
                // moves as far as the 'K' last seen before it.
                plt = shift;
                once('K') = true;
            } else {
                plt = 0;
            }
            moved.push_back(r);
            break;
        case 'L':
            if (!once('L') && !event) {
                r->time -= plt;
                once('L') = true;
            }
            moved.push_back(r);
            break;
        default:
            unchanged.push_back(r);
        }
    }
    // Empties the list without destroying the records, which the two vectors still point to; the
    // merge puts them back.
    while (!records.IsEmpty())
        records.RemoveLast();
    // The list that starts earlier goes first, and the unshifted one when both start together. The
    // tests for empty lists come first because front() needs an element.
    if (moved.empty() || (!unchanged.empty() && unchanged.front()->time <= moved.front()->time))
        MergeByTime(unchanged, moved, records);
    else
        MergeByTime(moved, unchanged, records);
}

} // namespace logfile::wzd
