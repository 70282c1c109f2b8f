#include "decoders/RecorderMemoryDecoder.h"

#include "model/ChannelMask.h"
#include "model/DateTime.h"
#include "model/Interrupcion.h"
#include "model/MedidaRecords.h"
#include "model/Pst.h"
#include "model/RecordOperations.h"
#include "model/Transitorio.h"
#include "model/UnbalanceVn.h"
#include "model/VHarm.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr double SecondsPerDay = 86400.0;
constexpr std::size_t RecordSize = PackedRecord::extent;
constexpr int FirstNewFirmware = 126;
constexpr unsigned ChannelCount = 8;
constexpr int PstPerPlt = 12;
constexpr double GapTolerance = 0.001 / SecondsPerDay;
// The recorder's flicker interval, where the download told none: a flicker and THD set every
// 10 minutes whatever the recording interval.
constexpr double StandardFlickerInterval = 600 / SecondsPerDay;
// Flicker sets a flicker interval apart, give or take the clock's rounding.
constexpr double SetTimeTolerance = 2 / SecondsPerDay;

enum RecordType : std::uint8_t {
    Harmonics = 1,
    RelativeChange = 2,
    VoltageDip = 4,
    MainStamp = 6,
    FlickerStamp = 7,
    InterruptionStart = 9,
    InterruptionEnd = 10,
    ShortTermFlicker = 11,
    VoltageSwell = 16,
    HalfCycle = 18,
    TransientSamples = 20,
    TransientStart = 21,
    Frequency = 23,
};

// "1.26" gives 126; anything else 0.
int firmwareNumber(const std::string& text)
{
    if (text.size() < 4)
        return 0;
    const char digits[3] = { text[0], text[2], text[3] };
    int number = 0;
    const auto [end, error] = std::from_chars(digits, digits + 3, number);
    return error == std::errc() && end == digits + 3 ? number : 0;
}

double transientScale(const Configuration& configuration)
{
    const double pt = configuration.PT;
    const double st = configuration.ST;
    switch (InstrumentCode(configuration.instrumentType)) {
    case InstrumentCode(Instrument::Recorder6250):
        return pt * 2500.0 / st;
    case InstrumentCode(Instrument::RecorderTypeT):
        return pt * 1000.0 / st;
    default:
        return configuration.ST == 0
            ? 0.0
            : static_cast<double>(std::int64_t { configuration.PT } * 8000 / configuration.ST);
    }
}

// Where THD and flicker sets of older firmware go: alternately one and the other period
// before the value that preceded them. After a gap it is unknown whether a value came since the
// last set, and, where the periods differ, which of them is next: the gap may have held any
// number of turns.
struct SetTiming {
    double period = 0;
    bool afterValue = false;
    bool afterValueKnown = true;
    bool turnKnown = true;
};

// The time of a new THD or flicker set, none where the image gives it none; unproven where a
// gap may have changed what it would be.
struct SetTime {
    std::optional<double> time;
    bool unproven = false;
};

class RecorderDecode {
public:
    RecorderDecode(Configuration& configuration, RecordArena& arena, double offset,
        const platform::RegionalFormats& formats)
        : configuration_(configuration), arena_(arena), formats_(formats), offset_(offset),
          interval_(configuration.interval),
          newFirmware_(firmwareNumber(configuration.firmware) >= FirstNewFirmware),
          flickerInterval_(configuration.secondInterval > 0 && configuration.secondInterval <= 1
                  ? configuration.secondInterval
                  : StandardFlickerInterval),
          transientScale_(transientScale(configuration))
    {
        const long totalSeconds = std::lround(interval_ * SecondsPerDay);
        intervalMinutes_ = static_cast<int>(totalSeconds / 60 % 60);
        if (intervalMinutes_ == 15) {
            firstPeriod_ = 5 * 60 / SecondsPerDay;
            secondPeriod_ = 10 * 60 / SecondsPerDay;
        } else if (intervalMinutes_ == 20) {
            firstPeriod_ = secondPeriod_ = 10 * 60 / SecondsPerDay;
        } else {
            firstPeriod_ = secondPeriod_ = 1 / SecondsPerDay;
        }
        thd_.period = pst_.period = firstPeriod_;
        // Older firmware places a set of a longer interval by alternating periods, whose turn
        // after a gap depends on what the gap held.
        setTimesOwn_ = newFirmware_ || intervalMinutes_ <= 10;
    }

    // `number`: the record's place in the memory, from 0, which gaps do not move.
    void Take(PackedRecord p, std::uint32_t number)
    {
        number_ = number;
        const std::uint8_t type = p[0] & 0x1F;
        const std::uint8_t channel = p[0] >> 5;
        if (type != Harmonics && type != ShortTermFlicker)
            flickerSetOpen_ = false;
        if (type != Harmonics)
            droppingHarmonics_ = false;
        else
            pstSkipped_ = false; // the whole memory's next value opens a set of its own
        closeParts(type, channel, p);
        open_ = Open::None;
        switch (type) {
        case MainStamp:
            mainStamp(p);
            break;
        case FlickerStamp:
            if (SetTimestampTable(p, 0, flickerTimes_)) {
                timeBaseKnown_ = flickerTimesKnown_ = true;
                flickerStampSeen_ = flickerSetOpen_ = true;
                flickerCut_ = false;
            }
            break;
        case HalfCycle:
            currentChannel_ = p[1] >> 4;
            if (mainTimesKnown())
                halfCycle(p);
            break;
        case RelativeChange:
            if (mainTimesKnown())
                relativeChange(p);
            break;
        case Frequency:
            if (mainTimesKnown())
                frequency(p);
            break;
        case VoltageDip:
        case VoltageSwell:
            currentChannel_ = channel;
            if (mainTimesKnown())
                dipOrSwell(p, channel, type == VoltageSwell);
            break;
        case InterruptionStart:
            if (const auto start = DecodeEventTime(p))
                interruptionStarts_[channel] = *start;
            startsLost_ &= ~(1u << channel);
            break;
        case InterruptionEnd:
            interruptionEnd(p, channel);
            break;
        case TransientStart:
            currentChannel_ = channel;
            transientStart(p, channel);
            break;
        case TransientSamples:
            if (transientOpen_ && !main_.empty() &&
                main_.back()->kindTag == Transitorio::KindTag) {
                AddTransientSamples(static_cast<Transitorio&>(*main_.back()), p,
                    static_cast<int>(currentChannel_), transientScale_, 0.0);
                open_ = Open::Transient;
            }
            break;
        case Harmonics:
            currentChannel_ = channel;
            if (timeBaseKnown_)
                harmonics(p, channel);
            break;
        case ShortTermFlicker:
            currentChannel_ = channel;
            if (pstPhasePending_)
                pendingEnd_ = std::max<std::uint64_t>(pendingEnd_, number + 1u);
            if (timeBaseKnown_)
                shortTermFlicker(p, channel);
            break;
        default:
            break;
        }
    }

    bool Finish(qz::vector& records)
    {
        // A list is not in time order as the image gives it: a period without measurements
        // is known only at the stamp that ends it, after the events inside it. Stable, so
        // records of one time keep the image's order.
        for (auto* list : { &main_, &flicker_ })
            std::stable_sort(list->begin(), list->end(),
                [](const RecordPtr& a, const RecordPtr& b) { return a->time < b->time; });
        auto released = [](std::vector<RecordPtr>& list) {
            std::vector<Base*> raw;
            raw.reserve(list.size());
            for (auto& record : list)
                raw.push_back(record.release());
            return raw;
        };
        if (!main_.empty() && !flicker_.empty()) {
            const bool mainFirst = main_.front()->time >= flicker_.front()->time;
            auto mainRaw = released(main_);
            auto flickerRaw = released(flicker_);
            MergeByTime(
                mainFirst ? mainRaw : flickerRaw, mainFirst ? flickerRaw : mainRaw, records);
        } else {
            for (Base* record : released(main_.empty() ? flicker_ : main_))
                records.Add(RecordPtr(record));
        }
        return !records.IsEmpty();
    }

    // A gap after the last set of short-term values: long-term values it may have made are
    // unknown when the records it spans could hold the rest of a twelve.
    void EndOfImage()
    {
        if (!pstPhasePending_ || setCount_ == 0)
            return;
        const std::uint64_t least = std::max<std::uint64_t>({ shortestSet_, setValues_, 1 });
        const std::uint64_t sets =
            pendingEnd_ > lastSetRecord_ ? (pendingEnd_ - 1 - lastSetRecord_) / least : 0;
        const std::uint64_t lastSetEnd = lastSetPosition_ + std::max<std::uint64_t>(setValues_, 1);
        const std::uint64_t reach = std::max(position_, lastSetEnd) + sets * setValues_;
        if (setValues_ == 0 || reach >= position_ / PstPerPlt * PstPerPlt + PstPerPlt)
            countLost();
    }

    // Records left out because the image gave them no time of their own.
    texts::NumberRuns TakeUndated() { return std::move(undated_); }
    std::vector<RecorderGapLoss> TakeLosses() { return std::move(losses_); }

    // The bytes of gap number `gap` the download did not get, up to the memory's record
    // `endRecord` (exclusive): what spans them is left out and not joined across.
    void Gap(std::size_t gap, std::uint64_t endRecord)
    {
        const std::size_t index = losses_.size();
        RecorderGapLoss loss;
        loss.gap = gap;
        if (const auto earliest = earliestInGap())
            loss.from = *earliest + offset_;
        losses_.push_back(std::move(loss));
        latestLeftOut_.emplace_back();
        const auto leftOut = [this, index](double time) { leftOutBy(index, time); };
        // A set of short-term values that a record of another kind closed, or that holds as
        // many as one that was, was whole: its size counts the values of the sets the gap held.
        if (!pstPhasePending_) {
            const bool whole = open_ != Open::Flicker || flickerParts_.Whole();
            if (whole && setCount_ > 0)
                setValues_ = std::max<std::uint64_t>(setValues_, position_ - lastSetPosition_);
            pendingGap_ = index;
            pendingEnd_ = 0;
        }
        pendingEnd_ = std::max(pendingEnd_, endRecord);
        dropCutRecords(leftOut);
        for (double& start : interruptionStarts_) {
            // An end inside or after the gap: the interruption is not known whole.
            if (std::trunc(start) != 0)
                leftOut(start + offset_);
            start = 0;
        }
        // An end after it may close an interruption it held.
        startsLost_ = ~0u;
        if (!newFirmware_ && intervalMinutes_ > 10)
            for (SetTiming* timing : { &thd_, &pst_ }) {
                timing->afterValueKnown = false;
                if (firstPeriod_ != secondPeriod_ && timing->turnKnown) {
                    timing->turnKnown = false;
                    turnLostGap_ = index;
                }
            }
        pstSkipped_ = false;
        open_ = Open::None;
        // The next stamp closes a period without measurements from the last time known, so the
        // gap shows at its place.
        gapAfterTime_ = gapAfterTime_ || timeBaseKnown_;
        // The stamps and values inside are unknown: a time carried over would date later
        // values early.
        timeBaseKnown_ = false;
        mainTimesStale_ = true;
        flickerCut_ = flickerCut_ || flickerTimesKnown_;
        flickerTimesKnown_ = false;
        awaitingTime_ = true;
        // Samples after it would close the gap in the wave.
        transientOpen_ = false;
        // A harmonics record after it, before a set starts, belongs to a set it cut.
        harmonicsCut_ = true;
        halfCycleCut_ = true;
        // A flicker value after it starts a set of its own; the count of twelve for long-term
        // values goes on by the times of the sets.
        pstChannels_ = ~0u;
        setChannels_ = ~0u;
        pstPhasePending_ = true;
    }

private:
    // The earliest time a record the gap about to begin may hold can have: the latest time
    // known before it, or a set's time before that; none where no time is known.
    std::optional<double> earliestInGap() const
    {
        std::optional<double> known;
        if (mainStampSeen_)
            known = mainTimes_[0];
        if (flickerTimesKnown_)
            known = std::max(known.value_or(flickerTimes_[0]), flickerTimes_[0]);
        if (!known)
            return std::nullopt;
        double earliest = *known;
        if (newFirmware_) {
            // A flicker stamp dates its set by the start of the flicker interval and may come a
            // recording interval after it ends. The last one's set may go on into the gap; a
            // later one is at least a flicker interval later.
            if (flickerStampSeen_)
                return std::min(
                    earliest, flickerTimes_[0] + (flickerSetOpen_ ? 0 : flickerInterval_));
            return earliest - flickerInterval_ - interval_;
        }
        // A set after the last value goes a period before that value.
        const double longest = std::max(firstPeriod_, secondPeriod_);
        const auto before = [&](const SetTiming& timing) {
            if (intervalMinutes_ <= 10 || (timing.afterValueKnown && !timing.afterValue))
                return 0.0;
            return timing.afterValueKnown && timing.turnKnown ? timing.period : longest;
        };
        earliest = std::min(earliest, mainTimes_[0] - before(thd_));
        for (unsigned channel = 0; channel < ChannelCount; ++channel)
            if (channel == 0 || (pstOpeners_ & (1u << channel)))
                earliest = std::min(earliest, mainTimes_[channel] - before(pst_));
        return earliest;
    }

    // A record of `time` left out for what gap `index` held or cut: the span of the gap's
    // loss takes it in, but where the span has no bound.
    void leftOutBy(std::size_t index, double time)
    {
        RecorderGapLoss& loss = losses_[index];
        if (loss.from)
            loss.from = std::min(*loss.from, time);
        if (loss.to)
            loss.to = std::max(*loss.to, time);
        auto& latest = latestLeftOut_[index];
        latest = std::max(latest.value_or(time), time);
    }

    // The record being read, placed by the latest time the log holds before it.
    void leftOutUndated()
    {
        std::optional<double> lastKept;
        for (const auto* list : { &main_, &flicker_ })
            if (!list->empty())
                lastKept = std::max(lastKept.value_or(list->back()->time), list->back()->time);
        decoders::AddUndated(undated_, number_, lastKept, formats_);
    }

    template<class Record, class... Args>
    Record& append(std::vector<RecordPtr>& list, Args&&... args)
    {
        auto record = arena_.New<Record>(std::forward<Args>(args)...);
        Record& placed = *record;
        list.emplace_back(std::move(record));
        return placed;
    }

    // A record of several parts counts its parts; once it is followed by a record that is not
    // one of them, that count is what a whole one holds.
    struct Parts {
        unsigned whole = 0; // 0: no record of the kind ended before
        unsigned current = 0;
        // Nothing tells the first of its kind whole.
        bool Whole() const { return whole > 0 && current >= whole; }
    };

    void closeParts(std::uint8_t type, std::uint8_t channel, PackedRecord p)
    {
        switch (open_) {
        case Open::HalfCycle:
            if (type != HalfCycle || (p[1] >> 4) == 0)
                halfCycleParts_.whole = halfCycleParts_.current;
            break;
        case Open::Harmonics:
            if (type != Harmonics || (channel == 0 && p[1] == 0))
                harmonicsParts_.whole = harmonicsParts_.current;
            break;
        case Open::Flicker:
            if (type != ShortTermFlicker || (pstChannels_ & (1u << channel)))
                flickerParts_.whole = flickerParts_.current;
            break;
        default:
            break;
        }
    }

    // A record whose parts may go on into the gap that follows is left out unless it holds as
    // many as a whole one: its end shows only by the record after it.
    template<class LeftOut> void dropCutRecords(LeftOut leftOut)
    {
        const auto dropLast = [&](std::vector<RecordPtr>& list, std::uint8_t kind) {
            if (list.empty() || list.back()->kindTag != kind)
                return false;
            leftOut(list.back()->time);
            list.pop_back();
            return true;
        };
        switch (open_) {
        case Open::Harmonics:
            if (!harmonicsParts_.Whole() && dropLast(flicker_, VHarm::KindTag) && setHasThd_)
                dropLast(flicker_, THD::KindTag);
            break;
        case Open::HalfCycle:
            if (!halfCycleParts_.Whole())
                dropLast(main_, MedidaHalfCycle::KindTag);
            break;
        case Open::Transient:
            if (!main_.empty() && main_.back()->kindTag == Transitorio::KindTag &&
                static_cast<const Transitorio&>(*main_.back()).sampleCount <
                    Transitorio::MaxSamples)
                dropLast(main_, Transitorio::KindTag);
            break;
        case Open::Flicker:
            // The values it holds still count among the twelve; a long-term value made with
            // the last of them is whole and stays.
            if (!flickerParts_.Whole()) {
                const bool afterPlt =
                    flicker_.size() > 1 && flicker_.back()->kindTag == Plt::KindTag;
                auto cut = flicker_.end() - (afterPlt ? 2 : 1);
                if (!flicker_.empty() && (*cut)->kindTag == Pst::KindTag) {
                    leftOut((*cut)->time);
                    flicker_.erase(cut);
                }
            }
            break;
        case Open::None:
            break;
        }
    }

    // Values are dated by the main stamps: one the gap held may have changed them.
    bool mainTimesKnown() const { return timeBaseKnown_ && !mainTimesStale_; }

    // The first main stamp after a gap says up to when the gap's records lie (a flicker
    // stamp may come well after the time it gives).
    void timeAfterGap(double time)
    {
        if (std::exchange(valuesSkippedForLostStart_, false))
            leftOutBy(losses_.size() - 1, time + offset_);
        if (!awaitingTime_)
            return;
        awaitingTime_ = false;
        // Older firmware stamps the end of an interval, newer its start: either way, what the
        // gap held came before the stamp's own time.
        if (!losses_.empty() && !losses_.back().to)
            losses_.back().to =
                std::max(time + offset_, latestLeftOut_.back().value_or(time + offset_));
    }

    // Sets of short-term values (one per channel) come one flicker interval apart whatever
    // the recording interval, or further apart across a stretch without measurements, after
    // which the recorder's flicker interval starts again. So the count of twelve for long-term
    // values goes on across a gap only where the first set after it is the very next set: the
    // gap then held no more than the rest of the set before it. Anywhere else a stretch without
    // measurements may hide in the gap whatever the sets' times say, and the count starts
    // afresh with the values after it.
    void newPstSet(double time)
    {
        // Never longer than the recorder's own interval: the shortest step the memory shows.
        const double pace = setPace_ > 0 ? std::min(setPace_, flickerInterval_) : flickerInterval_;
        if (pstPhasePending_) {
            const bool nextSet = setTimesOwn_ && setCount_ > 0 && setValues_ > 0 &&
                std::abs(time - lastSetTime_ - pace) <= SetTimeTolerance;
            const std::uint64_t target = lastSetPosition_ + setValues_;
            // A count already begun afresh has no whole-memory times to name its losses by.
            if (nextSet && target >= position_ && (countAsWhole_ || target == position_))
                skipValues(target);
            else
                countAfresh(pendingGap_);
        } else if (setCount_ > 0) {
            setValues_ = std::max<std::uint64_t>(setValues_, position_ - lastSetPosition_);
            const double step = time - lastSetTime_;
            const std::uint64_t records = number_ - lastSetRecord_;
            if (std::abs(step - pace) <= SetTimeTolerance &&
                (shortestSet_ == 0 || records < shortestSet_))
                shortestSet_ = records;
            if (step > SetTimeTolerance && (setPace_ == 0 || step < setPace_ - SetTimeTolerance))
                setPace_ = step;
        }
        pstPhasePending_ = false;
        ++setCount_;
        lastSetTime_ = time;
        lastSetPosition_ = position_;
        lastSetRecord_ = number_;
    }

    // The rest of the last set before the pending gap, up to `target` of the count, was lost:
    // each long-term value it belongs to is not made, and is named by the time the whole
    // memory gives it, that of the set with its twelfth value.
    void skipValues(std::uint64_t target)
    {
        if (target == position_)
            return;
        auto& named = losses_[pendingGap_].longTermFlicker;
        for (std::uint64_t twelfth = position_ / PstPerPlt * PstPerPlt + PstPerPlt - 1;
             twelfth < target; twelfth += PstPerPlt)
            named.push_back(lastSetTime_);
        position_ = target;
        lostUntil_ = target;
        lostGap_ = pendingGap_;
    }

    // The next value starts a twelve: none of the count before what gap `gap` cost joins it.
    void countAfresh(std::size_t gap)
    {
        position_ = (position_ + PstPerPlt - 1) / PstPerPlt * PstPerPlt;
        countAsWhole_ = false;
        losses_[gap].longTermFlickerCountedAfresh = true;
    }

    // What the gap at the end held of the count is unknown: the long-term values it cost
    // cannot be named.
    void countLost() { losses_[pendingGap_].longTermFlickerUnknown = true; }

    void mainStamp(PackedRecord p)
    {
        const double previous = mainTimes_[0];
        if (!SetTimestampTable(p, newFirmware_ ? 0.0 : interval_, mainTimes_))
            return;
        double gap = mainTimes_[0] - previous;
        double duration = gap;
        if (newFirmware_) {
            const double grace = configuration_.FNom == 60 ? 9
                : configuration_.FNom == 400               ? 2
                                                           : 10;
            gap -= grace / SecondsPerDay;
            duration -= interval_;
        }
        // Stamps a whole interval apart must not count as a gap through rounding.
        if (gap > interval_ + GapTolerance && (timeBaseKnown_ || gapAfterTime_) && !main_.empty() &&
            main_.back()->kindTag != Interrupcion::KindTag) {
            auto& gapRecord = append<SinMedidas>(main_);
            gapRecord.time = previous + offset_;
            gapRecord.duration = duration;
            gapRecord.channel = 0;
        }
        timeBaseKnown_ = true;
        mainTimesStale_ = false;
        mainStampSeen_ = true;
        gapAfterTime_ = false;
        timeAfterGap(newFirmware_ ? mainTimes_[0] : mainTimes_[0] + interval_);
    }

    void halfCycle(PackedRecord p)
    {
        const unsigned n = p[1] >> 4;
        if (n >= ChannelCount)
            return;
        MedidaHalfCycle* record = nullptr;
        if (n == 0) {
            record = &append<MedidaHalfCycle>(main_, configuration_.instrumentType,
                static_cast<unsigned>(configuration_.Topol), true, false);
            halfCycleCut_ = false;
            halfCycleParts_.current = 0;
        } else if (!halfCycleCut_ && !main_.empty() &&
            main_.back()->kindTag == MedidaHalfCycle::KindTag)
            record = static_cast<MedidaHalfCycle*>(main_.back().get());
        else
            return;
        if (!newFirmware_) {
            mainTimes_[n] += interval_;
            for (SetTiming* timing : { &thd_, &pst_ }) {
                timing->afterValue = true;
                timing->afterValueKnown = true;
            }
        }
        record->time = mainTimes_[n] + offset_;
        DecodeHalfCycle(*record, p, n, configuration_);
        open_ = Open::HalfCycle;
        ++halfCycleParts_.current;
    }

    void relativeChange(PackedRecord p)
    {
        auto& record = append<DVV>(main_);
        record.time = mainTimes_[0] + offset_;
        DecodeRelativeChange(record, p);
    }

    void frequency(PackedRecord p)
    {
        auto& record = append<Frecuencia>(main_);
        record.time = mainTimes_[0] + offset_;
        DecodeFrequency(record, p);
        if (configuration_.instrumentType == Instrument::Recorder6250)
            configuration_.FNom = static_cast<float>(NominalFrequency(p));
    }

    void dipOrSwell(PackedRecord p, std::uint8_t channel, bool swell)
    {
        Dip& record = swell ? static_cast<Dip&>(append<Swell>(main_)) : append<Dip>(main_);
        DecodeDipOrSwell(record, p, channel, configuration_, mainTimes_[channel]);
        record.time += offset_;
    }

    void interruptionEnd(PackedRecord p, std::uint8_t channel)
    {
        double& start = interruptionStarts_[channel];
        const bool startLost = startsLost_ & (1u << channel);
        startsLost_ &= ~(1u << channel);
        if (std::trunc(start) == 0) {
            // Its start lay in a gap, where the whole memory has it: values wait for the next
            // stamp there. Where it had none, what waits here is part of what the gap cost.
            if (startLost && timeBaseKnown_ && !losses_.empty()) {
                timeBaseKnown_ = false;
                valuesSkippedForLostStart_ = true;
                thd_.afterValueKnown = pst_.afterValueKnown = false;
            }
            return;
        }
        auto& record = append<Interrupcion>(main_);
        DecodeInterruption(record, p, start);
        record.time += offset_;
        timeBaseKnown_ = false;
    }

    void transientStart(PackedRecord p, std::uint8_t channel)
    {
        const auto start = DecodeEventTime(p);
        if (!start)
            return;
        auto& record = append<Transitorio>(main_);
        record.time = *start + offset_;
        SetChannelBit(record.channelMask, channel, true);
        transientOpen_ = true;
        open_ = Open::Transient;
    }

    // The time of a new THD or flicker set of one channel; none while newer firmware has
    // written no flicker stamp, whose times the sets take. Unproven where a gap may have changed
    // it: the set is left out, within the gap's span where only this set's time is unknown, and
    // as the notice says of all such sets where the turn of periods is.
    SetTime setTime(SetTiming& timing, std::uint8_t channel)
    {
        if (newFirmware_) {
            if (!flickerTimesKnown_)
                return {};
            return { flickerTimes_[channel] + offset_ };
        }
        if (mainTimesStale_)
            return { std::nullopt, true }; // before the gap's span ends
        const double value = mainTimes_[channel] + offset_;
        if (intervalMinutes_ <= 10 || (timing.afterValueKnown && !timing.afterValue))
            return { value };
        const double period = timing.period;
        const bool known = timing.afterValueKnown && timing.turnKnown;
        if (!timing.turnKnown) {
            losses_[turnLostGap_].alternatingSetsLeftOut = true;
        } else if (!timing.afterValueKnown) {
            leftOutBy(losses_.size() - 1, value - period);
            leftOutBy(losses_.size() - 1, value);
        }
        // Whether the whole memory turned here is unknown only where the turn already is.
        if (timing.afterValue || !timing.afterValueKnown)
            timing.period = period == firstPeriod_ ? secondPeriod_ : firstPeriod_;
        timing.afterValue = false;
        timing.afterValueKnown = true;
        if (!known)
            return { std::nullopt, true };
        return { value - period };
    }

    void harmonics(PackedRecord p, std::uint8_t channel)
    {
        if (channel == 0 && p[1] == 0) {
            const SetTime set = setTime(thd_, 0);
            thdTime_ = set.time;
            droppingHarmonics_ = false;
            harmonicsCut_ = false;
            setHasThd_ = thdTime_.has_value();
            harmonicsParts_.current = 0;
            if (thdTime_)
                append<THD>(flicker_, configuration_.instrumentType,
                    static_cast<unsigned>(configuration_.Topol), true, false)
                    .time = *thdTime_;
            else if (flickerCut_ || set.unproven)
                harmonicsCut_ = true; // what a gap cost, told with it
        }
        // The rest of a set that a gap cut goes with it.
        if (harmonicsCut_) {
            droppingHarmonics_ = true;
            return;
        }
        // A set whose start the image lost (or that has no time) is left out whole.
        if (!thdTime_ || droppingHarmonics_) {
            if (!droppingHarmonics_)
                leftOutUndated();
            droppingHarmonics_ = true;
            return;
        }
        if (flicker_.empty() || flicker_.back()->kindTag != VHarm::KindTag) {
            append<VHarm>(flicker_).time = *thdTime_;
            setHasThd_ = flicker_.size() > 1 && flicker_[flicker_.size() - 2]->kindTag ==
                    THD::KindTag && channel == 0 && p[1] == 0;
        }
        DecodeHarmonics(static_cast<VHarm&>(*flicker_.back()), p, channel);
        open_ = Open::Harmonics;
        ++harmonicsParts_.current;
    }

    void shortTermFlicker(PackedRecord p, std::uint8_t channel)
    {
        const unsigned bit = 1u << channel;
        Pst* record = nullptr;
        if (pstSkipped_ && !(pstChannels_ & bit)) {
            pstChannels_ |= bit; // the rest of a set left out
            return;
        }
        if (!flicker_.empty() && flicker_.back()->kindTag == Pst::KindTag &&
            !(pstChannels_ & bit)) {
            record = static_cast<Pst*>(flicker_.back().get());
        } else {
            const SetTime time = setTime(pst_, channel);
            if (time.unproven) {
                // Left out with what the gap cost; the twelve for long-term values are counted
                // afresh after it.
                pstSkipped_ = true;
                pstChannels_ = bit;
                if (!pstPhasePending_)
                    countAfresh(pst_.turnKnown ? losses_.size() - 1 : turnLostGap_);
                return;
            }
            if (!time.time) {
                // Dated by a stamp a gap held: part of what the gap cost.
                if (!flickerCut_)
                    leftOutUndated();
                return;
            }
            pstTime_ = *time.time;
            record = &append<Pst>(flicker_, static_cast<unsigned>(configuration_.Topol));
            pstChannels_ = 0;
            pstSkipped_ = false;
            pstOpeners_ |= bit;
            flickerParts_.current = 0;
        }
        if (setChannels_ & bit) {
            newPstSet(pstTime_);
            setChannels_ = 0;
        }
        setChannels_ |= bit;
        pstChannels_ |= bit;
        const double value = p[1] + p[2] / 256.0;
        setFlicker(*record, channel, value);
        open_ = Open::Flicker;
        ++flickerParts_.current;
        pstCubes_[position_ % PstPerPlt] = value * value * value;
        if (++position_ % PstPerPlt != 0)
            return;
        if (lostUntil_ > position_ - PstPerPlt) {
            // Twelve values of which the image lost some: no long-term value of them.
            losses_[lostGap_].longTermFlicker.push_back(pstTime_);
            return;
        }
        double sum = 0;
        for (double cube : pstCubes_)
            sum += cube;
        setFlicker(append<Plt>(flicker_, static_cast<unsigned>(configuration_.Topol)), channel,
            std::cbrt(sum / PstPerPlt));
    }

    void setFlicker(Pst& record, std::uint8_t channel, double value)
    {
        record.time = pstTime_;
        SetChannelBit(record.channelMask, channel, true);
        if (record.values.size() <= channel)
            record.values.resize(channel + 1u);
        record.values[channel] = static_cast<float>(value);
    }

    Configuration& configuration_;
    RecordArena& arena_;
    const platform::RegionalFormats& formats_;
    const double offset_;
    const double interval_;
    const bool newFirmware_;
    const double flickerInterval_; // between two sets of short-term flicker
    const double transientScale_;
    int intervalMinutes_ = 0;
    bool setTimesOwn_ = false; // a set's time is that of its own flicker interval
    double firstPeriod_ = 0;
    double secondPeriod_ = 0;

    std::vector<RecordPtr> main_;
    std::vector<RecordPtr> flicker_;
    RecorderTimeTable mainTimes_ {};
    RecorderTimeTable flickerTimes_ {};
    RecorderTimeTable interruptionStarts_ {};
    bool timeBaseKnown_ = false;
    bool mainTimesStale_ = false; // no main stamp since the last gap
    bool flickerStampSeen_ = false; // flickerTimes_ hold the last one, gap or not
    bool flickerSetOpen_ = false; // no record but its set's since the last flicker stamp
    bool flickerTimesKnown_ = false;
    bool transientOpen_ = false; // samples go to the last transient
    bool gapAfterTime_ = false; // bytes the download lacks follow the last time known
    unsigned currentChannel_ = 0;

    SetTiming thd_;
    SetTiming pst_;
    std::optional<double> thdTime_; // none until a set has started with a time
    bool droppingHarmonics_ = false; // the set being read is left out
    std::uint32_t number_ = 0; // of the record being read
    texts::NumberRuns undated_;
    double pstTime_ = 0;
    unsigned pstChannels_ = 0; // channels already in the last Pst
    std::array<double, PstPerPlt> pstCubes_ {};

    // What gaps cost, and the state they leave.
    std::vector<RecorderGapLoss> losses_;
    // The record the last one taken added to, which the next may continue.
    enum class Open { None, Harmonics, HalfCycle, Transient, Flicker };
    Open open_ = Open::None;
    Parts halfCycleParts_;
    Parts harmonicsParts_;
    Parts flickerParts_;
    bool mainStampSeen_ = false;
    bool awaitingTime_ = false; // no stamp since the last gap
    bool flickerCut_ = false; // the flicker stamp that dates the next sets lay in a gap
    bool harmonicsCut_ = false; // harmonics records before the next set's start are a cut set's
    bool setHasThd_ = false; // the open harmonics set began with its THD record
    bool halfCycleCut_ = false; // channels after channel 0 have no record to fill
    std::vector<std::optional<double>> latestLeftOut_; // by loss
    unsigned startsLost_ = 0; // channels whose interruption start may have lain in a gap
    bool valuesSkippedForLostStart_ = false; // until the next stamp
    std::size_t turnLostGap_ = 0; // the gap after which older firmware's turn is unknown
    bool pstSkipped_ = false; // the set of short-term values being read is left out
    unsigned pstOpeners_ = 0; // channels that have begun a set of short-term values

    // The count of short-term values for long-term ones: the position of the next value in
    // the whole memory, the values of the twelve now counted, and the sets (one value per
    // channel) whose times place a gap's share of values.
    std::uint64_t position_ = 0;
    std::uint64_t lostUntil_ = 0; // the values before it that a gap held, if any
    std::size_t lostGap_ = 0; // that gap
    // The count is the whole memory's: no gap has made it start afresh.
    bool countAsWhole_ = true;
    bool pstPhasePending_ = false;
    std::size_t pendingGap_ = 0; // the first gap since the last set
    // The record after the last gap's bytes, or after a short-term value since that its set's
    // lost time left uncounted.
    std::uint64_t pendingEnd_ = 0;
    unsigned setChannels_ = ~0u;
    std::uint64_t setCount_ = 0;
    double lastSetTime_ = 0;
    std::uint64_t lastSetPosition_ = 0;
    std::uint32_t lastSetRecord_ = 0; // the memory's record that began it
    // The fewest records from one set to the next a flicker interval later: what the memory
    // writes in an interval without events.
    std::uint64_t shortestSet_ = 0;
    double setPace_ = 0; // the shortest step between two sets in a row; 0 before two
    std::uint64_t setValues_ = 0; // values in a whole set
};

} // namespace

std::optional<double> SetTimestampTable(
    PackedRecord record, double offset, RecorderTimeTable& table)
{
    const auto time = DecodePackedTime(record, false);
    if (!time)
        return std::nullopt;
    table.fill(*time - offset);
    return table[0];
}

std::optional<double> DecodeEventTime(PackedRecord record)
{
    return DecodePackedTime(record, true);
}

bool DecodeRecorderMemory(Configuration& configuration, qz::vector& records,
    std::span<const std::uint8_t> image, double timeBase, texts::NumberRuns* undated,
    std::span<const decoders::ImageGap> gaps, std::vector<RecorderGapLoss>* losses,
    const platform::RegionalFormats& formats)
{
    RecorderDecode decode(configuration, records.Arena(), timeBase, formats);
    std::size_t reached = 0; // gaps that begin before the record being read ends
    std::size_t current = 0; // the first of them that may still reach into it
    for (std::size_t at = 0; at + RecordSize <= image.size(); at += RecordSize) {
        for (; reached < gaps.size() && gaps[reached].begin < at + RecordSize; ++reached)
            decode.Gap(reached, (gaps[reached].end + RecordSize - 1) / RecordSize);
        while (current < reached &&
            (gaps[current].end <= at || gaps[current].end <= gaps[current].begin))
            ++current;
        if (current < reached)
            continue; // a byte of it is lost
        decode.Take(
            image.subspan(at).first<RecordSize>(), static_cast<std::uint32_t>(at / RecordSize));
    }
    // A gap past the last whole record (a transfer cut short) still cuts what precedes it.
    for (; reached < gaps.size(); ++reached)
        decode.Gap(reached, (gaps[reached].end + RecordSize - 1) / RecordSize);
    decode.EndOfImage();
    if (undated)
        *undated = decode.TakeUndated();
    if (losses)
        *losses = decode.TakeLosses();
    return decode.Finish(records);
}
