#include "print/core/En50160Evaluator.h"

#include "model/ChannelMask.h"
#include "model/ChannelNames.h"
#include "model/ChannelSets.h"
#include "model/Configuration.h"
#include "model/Instrument.h"
#include "model/KindFacts.h"
#include "model/RecordList.h"
#include "model/Records.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

namespace en50160 {

double Tally::Share() const
{
    return intervals == 0 ? 0.0 : 100.0 * within / intervals;
}

bool Tally::Passes(double requiredShare) const
{
    // Compared in counts, so 95 % of 20 intervals is exactly 19 and never lost to rounding.
    return 100.0 * within >= requiredShare * intervals - 1e-9;
}

bool LimitResult::Recorded() const
{
    for (const Tally& t : phases)
        if (t.intervals > 0)
            return true;
    return false;
}

std::optional<bool> LimitResult::Verdict(const Limit& limit) const
{
    if (!Recorded())
        return std::nullopt;
    for (const Tally& t : phases)
        if (t.intervals > 0 && !t.Passes(limit.requiredShare))
            return false;
    return true;
}

std::optional<bool> Week::Verdict(std::size_t limit) const
{
    if (!CoverageOf(Limits()[limit].measure).Whole())
        return std::nullopt;
    return limits[limit].Verdict(Limits()[limit]);
}

namespace {

constexpr bool InMeasureOrder()
{
    for (std::size_t i = 0; i < Characteristics.size(); ++i)
        if (std::size_t(Characteristics[i]) != i)
            return false;
    return true;
}
static_assert(InMeasureOrder(), "Week::coverage is indexed by Measure");

constexpr double DaySeconds = 86400.0;
constexpr double DayMilliseconds = 1000 * DaySeconds;
constexpr long long WeekMilliseconds = 7LL * 86400 * 1000;
// Stamps further out than this many weeks after the first record count in that last week.
constexpr long MaxWeek = 1000000;
// The standard's interval, taken when the log tells none.
constexpr double StandardInterval = 10.0 / 1440.0;
// The interval of the 10-s frequency, whatever the log's.
constexpr double TenSeconds = 10.0 / DaySeconds;
// Long-term flicker's interval.
constexpr double TwoHours = 2.0 / 24.0;
// The short-term flicker values of one long-term value.
constexpr double ShortTermPerLongTerm = 12;
// Values come as floats: 253 V against 230 V must count as exactly +10 %.
constexpr double Tolerance = 1e-6;

// Stamps a second or two late or early still keep the interval.
constexpr double StampSlack(double period)
{
    return std::max(2.0, 0.01 * period * DaySeconds) / DaySeconds;
}

// How early a stamp may come and still be its interval's, or begin the week its interval
// begins: the stamp slack, never a quarter of the interval or more (stamps a second apart),
// and at most that of two-hour values.
constexpr double LongestSlack = StampSlack(TwoHours);
constexpr double EarlySlack(double period)
{
    return std::min({ StampSlack(period), period / 4, LongestSlack });
}

// The characteristic a role's values count in; none for events and what the report reads
// nothing from.
constexpr std::optional<Measure> MeasureOf(En50160Role role)
{
    switch (role) {
    case En50160Role::PhaseToNeutralRms:
    case En50160Role::PhaseToPhaseRms:
    case En50160Role::MeasuredVoltage:
    case En50160Role::HalfCycleVoltage:
        return Measure::Voltage;
    case En50160Role::TenSecondFrequency:
    case En50160Role::Frequency:
        return Measure::Frequency;
    case En50160Role::Thd:
        return Measure::Thd;
    case En50160Role::LongTermFlicker:
        return Measure::Flicker;
    case En50160Role::Unbalance:
        return Measure::Unbalance;
    case En50160Role::VoltageHarmonics:
        return Measure::Harmonic;
    case En50160Role::None:
    case En50160Role::Dip:
    case En50160Role::Swell:
    case En50160Role::Interruption:
        return std::nullopt;
    }
    return std::nullopt;
}

// The kinds recorded once each recording interval, whose stamps tell which intervals hold a
// mean: the 10-s frequency comes at its own rate, events at their own times.
constexpr bool RecordedEachInterval(En50160Role role)
{
    switch (role) {
    case En50160Role::None:
    case En50160Role::TenSecondFrequency:
    case En50160Role::Dip:
    case En50160Role::Swell:
    case En50160Role::Interruption:
        return false;
    case En50160Role::PhaseToNeutralRms:
    case En50160Role::PhaseToPhaseRms:
    case En50160Role::MeasuredVoltage:
    case En50160Role::HalfCycleVoltage:
    case En50160Role::Thd:
    case En50160Role::LongTermFlicker:
    case En50160Role::Unbalance:
    case En50160Role::Frequency:
    case En50160Role::VoltageHarmonics:
        return true;
    }
    return false;
}

struct LimitIndex {
    std::vector<std::size_t> voltage, frequency, flicker, unbalance, thd;
    std::array<std::vector<std::size_t>, LastHarmonicOrder + 1> harmonic;

    LimitIndex()
    {
        const auto limits = Limits();
        for (std::size_t i = 0; i < limits.size(); ++i) {
            const Limit& l = limits[i];
            switch (l.measure) {
            case Measure::Voltage:
                voltage.push_back(i);
                break;
            case Measure::Frequency:
                frequency.push_back(i);
                break;
            case Measure::Flicker:
                flicker.push_back(i);
                break;
            case Measure::Unbalance:
                unbalance.push_back(i);
                break;
            case Measure::Thd:
                thd.push_back(i);
                break;
            case Measure::Harmonic:
                if (l.order >= 0 && l.order <= LastHarmonicOrder)
                    harmonic[std::size_t(l.order)].push_back(i);
                break;
            }
        }
    }
};

class Pass {
public:
    Pass(const qz::vector& records, const Configuration& config, Evaluation& out)
        : out_(out), records_(records), first_(records.FirstTime()), last_(records.LastTime()),
          harmonicsAbsolute_(config.Armon == 2), phaseToPhase_(PhaseToPhaseWiring(config.Topol)),
          instrument_(config.instrumentType)
    {
        const double ratio = config.PT > 0 && config.ST > 0 ? config.PT * 1000.0 / config.ST : 1.0;
        const double nominal = double(config.VNom) * ratio;
        nominal_ = nominal > 0 && std::isfinite(nominal) ? nominal : 0;
        out_.nominalVoltage = nominal_;
        out_.phaseToPhase = phaseToPhase_;
        out_.nominalFrequency = config.FNom > 0 && std::isfinite(config.FNom) ? config.FNom : 0;
        if (config.interval > 0 && config.interval <= 1)
            step_ = config.interval;
        if (KeepsAFlickerInterval(config.instrumentType))
            flickerInterval_ = config.secondInterval > 0 && config.secondInterval <= 1
                ? config.secondInterval
                : StandardInterval;
    }

    void Take(const Base& r, std::uint32_t index)
    {
        if (!std::isfinite(r.time))
            return;
        const En50160Role role = FactsOf(r.kindTag).en50160;
        evaluated_ = evaluated_ || role != En50160Role::None;
        // A value just before a week's edge may be a stamp a little early of the next week's
        // first interval, which only its characteristic's interval tells: it is counted at the
        // end, once that is known, and meanwhile only stamped.
        onEdge_ = MeasureOf(role) && WeekOf(r.time, LongestSlack) != WeekOf(r.time, 0);
        if (onEdge_)
            edgeRecords_.push_back(index);
        else
            tallyWeek_ = &weekAt(WeekOf(r.time, 0)); // a week that holds any record is listed
        if (RecordedEachInterval(role))
            Mean(r);
        CountValues(r, role);
    }

    // Counts the values of a record in their limits.
    void CountValues(const Base& r, En50160Role role)
    {
        switch (role) {
        case En50160Role::None:
            break;
        case En50160Role::PhaseToNeutralRms:
            if (!phaseToPhase_)
                Voltage(r, Source::Rms);
            break;
        case En50160Role::PhaseToPhaseRms:
            if (phaseToPhase_)
                Voltage(r, Source::Rms);
            break;
        case En50160Role::MeasuredVoltage:
            Voltage(r, Source::Measurement);
            break;
        case En50160Role::HalfCycleVoltage:
            Voltage(r, Source::HalfCycle);
            break;
        case En50160Role::Thd:
            if (PerPhase(r, static_cast<const Medida&>(r).avgValues, limits(), index_.thd,
                    [](double v) { return v >= 0 ? v : NaN; }))
                Stamp(stamps_[std::size_t(Measure::Thd)], r.time);
            break;
        case En50160Role::LongTermFlicker:
            if (PerPhase(r, static_cast<const Pst&>(r).values, limits(), index_.flicker,
                    [](double v) { return v >= 0 ? v : NaN; }))
                Stamp(stamps_[std::size_t(Measure::Flicker)], r.time);
            break;
        case En50160Role::Unbalance:
            if (Count(limits(), index_.unbalance, 0, static_cast<const UnbalanceVn&>(r).avgValue))
                Stamp(stamps_[std::size_t(Measure::Unbalance)], r.time);
            break;
        case En50160Role::TenSecondFrequency:
            Frequency(r, tenSecond_);
            break;
        case En50160Role::Frequency:
            Frequency(r, logInterval_);
            break;
        case En50160Role::VoltageHarmonics:
            Harmonics(static_cast<const VHarm&>(r));
            break;
        case En50160Role::Dip:
            DipOrSwell(static_cast<const Dip&>(r), false);
            break;
        case En50160Role::Swell:
            DipOrSwell(static_cast<const Dip&>(r), true);
            break;
        case En50160Role::Interruption:
            Interruption(static_cast<const Interrupcion&>(r));
            break;
        }
    }

    void Finish()
    {
        // Weeks of records the report reads nothing from would only repeat that.
        if (!evaluated_)
            return;
        // The 10-s values are the standard's measure; a log without them is judged on its own.
        const bool tenSeconds = !tenSecond_.stamps.empty();
        out_.frequency = tenSeconds        ? FrequencySource::TenSeconds
            : !logInterval_.stamps.empty() ? FrequencySource::LogInterval
                                           : FrequencySource::None;
        FrequencyRecords& frequency = tenSeconds ? tenSecond_ : logInterval_;

        // One source of voltages only, the most direct one the log holds: counting two would
        // count every interval twice.
        VoltageRecords* voltage = nullptr;
        for (std::size_t s = 0; s < voltages_.size() && !voltage; ++s)
            if (!voltages_[s].stamps.empty()) {
                voltage = &voltages_[s];
                out_.voltage = s == Source::Rms ? VoltageSource::RmsVoltage
                    : s == Source::Measurement  ? VoltageSource::Measurement
                                                : VoltageSource::HalfCycle;
                out_.nominalVoltage = voltage->nominal;
            }
        for (const Event& e : events_)
            Classify(e);

        if (voltage)
            stamps_[std::size_t(Measure::Voltage)] = std::move(voltage->stamps);
        stamps_[std::size_t(Measure::Frequency)] = std::move(frequency.stamps);
        const double step = LogStep(step_ > 0 ? step_ : voltage ? voltage->step : 0);
        std::array<double, Characteristics.size()> periods {};
        for (Measure m : Characteristics) {
            std::vector<double>& times = stamps_[std::size_t(m)];
            periods[std::size_t(m)] = m == Measure::Frequency && tenSeconds ? TenSeconds
                : flickerInterval_ > 0 ? FlickerListPeriod(m, times, step)
                                       : OwnPeriod(m, times, step);
        }

        // The values held back at the weeks' edges, each in its week by its own interval.
        replaying_ = true;
        onEdge_ = false;
        for (std::uint32_t index : edgeRecords_) {
            const Base* r = records_.Get(index);
            if (!r)
                continue;
            const En50160Role role = FactsOf(r->kindTag).en50160;
            double period = periods[std::size_t(*MeasureOf(role))];
            if (role == En50160Role::TenSecondFrequency)
                period = TenSeconds;
            else if (role == En50160Role::Frequency && tenSeconds)
                period = step; // the 10-s values' frequency is the one counted
            tallyWeek_ = &weekAt(WeekOf(r->time, EarlySlack(period)));
            CountValues(*r, role);
        }

        CountIntervals(meanTimes_, step, [](Week& w, std::uint32_t recorded, std::uint32_t inWeek) {
            w.intervalsRecorded = recorded;
            w.intervalsInWeek = inWeek;
        });
        for (Measure m : Characteristics)
            CountIntervals(stamps_[std::size_t(m)], periods[std::size_t(m)],
                [m](Week& w, std::uint32_t recorded, std::uint32_t inWeek) {
                    w.coverage[std::size_t(m)] = { recorded, inWeek };
                });

        for (auto& [index, w] : weeks_) {
            w.index = index;
            if (const auto f = frequency.byWeek.find(index); f != frequency.byWeek.end())
                for (std::size_t i : index_.frequency)
                    w.limits[i] = f->second[i];
            if (voltage)
                if (const auto v = voltage->byWeek.find(index); v != voltage->byWeek.end())
                    for (std::size_t i : index_.voltage)
                        w.limits[i] = v->second[i];
            // A log of 10-s frequencies alone has no recording interval but theirs.
            if (meanTimes_.empty()) {
                w.intervalsRecorded = w.CoverageOf(Measure::Frequency).recorded;
                w.intervalsInWeek = w.CoverageOf(Measure::Frequency).inWeek;
            }
            const auto recordedInLog = [](const Coverage& c) { return c.inWeek > 0; };
            w.complete = std::any_of(w.coverage.begin(), w.coverage.end(), recordedInLog) &&
                std::all_of(w.coverage.begin(), w.coverage.end(),
                    [&](const Coverage& c) { return !recordedInLog(c) || c.Whole(); });
            out_.weeks.push_back(std::move(w));
        }
    }

private:
    using Limits_ = std::vector<LimitResult>;
    enum Source : std::size_t { Rms, Measurement, HalfCycle, SourceCount };

    struct VoltageRecords {
        std::map<long, Limits_> byWeek;
        std::vector<double> stamps; // of the records that held a value
        double nominal = 0; // decided at the first value
        double step = 0; // the shortest time between two of them
        double previous = NaN;
    };

    struct FrequencyRecords {
        std::map<long, Limits_> byWeek;
        std::vector<double> stamps;
    };

    struct Event {
        long week;
        bool swell;
        double extreme; // volts
        double seconds;
    };

    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    static double Deviation(double value, double nominal)
    {
        return 100.0 * (value - nominal) / nominal;
    }

    // Where the record being counted tallies: a value held back at a week's edge nowhere yet.
    Limits_& limits() { return onEdge_ ? scratch_ : tallyWeek_->second.limits; }
    Limits_& limitsOf(std::map<long, Limits_>& byWeek)
    {
        if (onEdge_)
            return scratch_;
        auto [it, made] = byWeek.try_emplace(tallyWeek_->first);
        if (made)
            it->second.resize(Limits().size());
        return it->second;
    }

    // Kinds logged at once share a time stamp and follow each other: one entry for them all.
    // A value counted again at the end was stamped the first time.
    void Stamp(std::vector<double>& stamps, double time)
    {
        if (!replaying_ && (stamps.empty() || stamps.back() != time))
            stamps.push_back(time);
    }

    void Mean(const Base& r) { Stamp(meanTimes_, r.time); }

    // The log's recording interval: the one told, else the shortest step between the means.
    double LogStep(double told)
    {
        if (told > 0)
            return told;
        std::sort(meanTimes_.begin(), meanTimes_.end());
        double shortest = 0;
        for (std::size_t i = 1; i < meanTimes_.size(); ++i) {
            const double gap = meanTimes_[i] - meanTimes_[i - 1];
            if (gap > 0 && (shortest == 0 || gap < shortest))
                shortest = gap;
        }
        // Stamps a float step apart are one interval, not a week of millions.
        return shortest >= 1 / DaySeconds ? shortest : StandardInterval;
    }

    // The interval a characteristic is recorded in: the log's, unless its values come at the
    // other rate an instrument may keep for that kind, which the most common step between
    // them tells: THD and harmonics every 10 minutes whatever the recording interval,
    // long-term flicker every two hours. A step the
    // kind has no reason to keep (means twice as far apart as the log's interval) leaves the
    // log's interval, whose empty intervals then show.
    static double OwnPeriod(Measure m, std::vector<double>& times, double step)
    {
        const double common = CommonStep(times);
        const double own = m == Measure::Flicker          ? TwoHours
            : m == Measure::Thd || m == Measure::Harmonic ? StandardInterval
                                                          : step;
        if (common == 0) // too few values to tell: the standard's own interval
            return m == Measure::Flicker ? std::max(step, own) : step;
        const auto near = [common](double period) {
            return std::abs(common - period) <= StampSlack(period);
        };
        return near(step) || !near(own) ? step : own;
    }

    // The most common step between the times (sorted here), in whole seconds; 0 without two
    // times apart.
    static double CommonStep(std::vector<double>& times)
    {
        std::sort(times.begin(), times.end());
        std::map<long long, std::uint32_t> gaps; // seconds, and how often
        for (std::size_t i = 1; i < times.size(); ++i) {
            // Stamps a float step apart are one stamp.
            const long long seconds = std::llround((times[i] - times[i - 1]) * DaySeconds);
            if (seconds > 0)
                ++gaps[seconds];
        }
        long long common = 0;
        std::uint32_t most = 0;
        for (const auto& [seconds, count] : gaps)
            if (count > most) {
                common = seconds;
                most = count;
            }
        return double(common) / DaySeconds;
    }

    // The interval of a characteristic of a recorder's log: THD and harmonics come every
    // flicker interval whatever the recording interval, long-term flicker every twelve
    // short-term values, so a whole number of flicker intervals apart as the values' most
    // common step tells (twelve without one); the others come every recording interval.
    double FlickerListPeriod(Measure m, std::vector<double>& times, double step) const
    {
        if (m == Measure::Thd || m == Measure::Harmonic)
            return flickerInterval_;
        if (m != Measure::Flicker)
            return step;
        const double common = CommonStep(times);
        const double intervals = std::round(common / flickerInterval_);
        return intervals >= 1 && intervals <= ShortTermPerLongTerm &&
                std::abs(common - intervals * flickerInterval_) <= StampSlack(common)
            ? common
            : ShortTermPerLongTerm * flickerInterval_;
    }

    // Counts the intervals `period` long, from the first of `times`, that hold one of them, and
    // hands each listed week its count and its number of intervals. A value counts in the week
    // its own time lies in (WeekOf), in the interval its time falls in: values a gap set off
    // the first one's grid count each in their own interval, and a stamp a little early still
    // in the interval it is due in.
    template<class Store>
    void CountIntervals(std::vector<double>& times, double period, Store store)
    {
        if (times.empty())
            return;
        std::sort(times.begin(), times.end());
        const double origin = times.front();
        const double slack = EarlySlack(period);
        // A list whose first value comes up to one of its own intervals after the log's first
        // record began with the log: the interval ending at that record is none of its own. One
        // that starts later began late, and the week's intervals before it are empty.
        const bool beganWithTheLog = origin - first_ <= period + StampSlack(period);
        // The first interval due in week w or later, by the rule a value's week is told by.
        const auto boundary = [&](long w) {
            long long k =
                std::llround(std::ceil((first_ + WeekDays * double(w) - slack - origin) / period));
            while (WeekPosition(origin + double(k - 1) * period, slack) >= w)
                --k;
            while (WeekPosition(origin + double(k) * period, slack) < w)
                ++k;
            return w == 0 && beganWithTheLog ? std::max<long long>(k, 0) : k;
        };
        std::map<long, std::uint32_t> recorded;
        long long previous = std::numeric_limits<long long>::min();
        long previousWeek = -1;
        for (double time : times) {
            // Bounded, as the weeks are: a stamp centuries off must not overflow the count.
            const long long interval = std::llround(std::floor(
                std::min((time - origin + slack) / period, WeekDays * MaxWeek / period)));
            const long w = WeekOf(time, slack);
            if (interval == previous && w == previousWeek)
                continue;
            previous = interval;
            previousWeek = w;
            ++recorded[w];
        }
        for (auto& [index, week] : weeks_) {
            const auto found = recorded.find(index);
            store(week, found == recorded.end() ? 0 : found->second,
                std::uint32_t(boundary(index + 1) - boundary(index)));
        }
    }

    // The week a time lies in, counted from the first record's time: a time on a week's edge,
    // or up to `slack` before it (a stamp a little early for the week's first interval), begins
    // that week. Taken to the millisecond, the finest the program shows and takes times in, so
    // a time that is a sum of intervals, a float step off its second, keeps its week. Every
    // value and event finds its week here. An instrument dates every kind of a log by the same
    // edge of its interval (the recorder's newer firmware by the start, older by the end; the
    // others one stamp for all values of a time), so the weeks from the first record's stamp
    // hold 7 days of intervals of each kind.
    long WeekOf(double time, double slack) const
    {
        return long(std::clamp<long long>(WeekPosition(time, slack), 0, MaxWeek));
    }

    // WeekOf unbounded below, and up to just past the last week.
    long long WeekPosition(double time, double slack) const
    {
        const double weeks = (time - first_ + slack) / WeekDays;
        if (!(weeks < double(MaxWeek + 1)))
            return MaxWeek + 1;
        if (!(weeks > -double(MaxWeek)))
            return -MaxWeek;
        const long long milliseconds =
            std::llround((time - first_) * DayMilliseconds) + std::llround(slack * DayMilliseconds);
        // Rounded down, also below the first record's time.
        return milliseconds >= 0 ? milliseconds / WeekMilliseconds
                                 : -((-milliseconds + WeekMilliseconds - 1) / WeekMilliseconds);
    }

    std::pair<const long, Week>& weekAt(long index)
    {
        if (current_ && current_->first == index)
            return *current_;
        auto [it, made] = weeks_.try_emplace(index);
        if (made) {
            it->second.start = first_ + WeekDays * double(index);
            it->second.end = std::min(it->second.start + WeekDays, last_);
            it->second.limits.resize(Limits().size());
        }
        current_ = &*it;
        return *it;
    }

    // False when the value is none.
    static bool Count(
        Limits_& limits, const std::vector<std::size_t>& which, int phase, double value)
    {
        if (!std::isfinite(value))
            return false;
        const auto table = Limits();
        for (std::size_t i : which) {
            Tally& t = limits[i].phases[std::size_t(phase)];
            ++t.intervals;
            if (value >= table[i].lower - Tolerance && value <= table[i].upper + Tolerance)
                ++t.within;
        }
        return true;
    }

    // True when any phase held a value.
    template<class Values, class Convert>
    bool PerPhase(const Base& r, const Values& values, Limits_& limits,
        const std::vector<std::size_t>& which, Convert convert) const
    {
        bool counted = false;
        for (int phase = 0; phase < PhaseCount; ++phase) {
            // Kept under the instrument's input that stands for the phase: the recorder's
            // second input is its neutral to ground, no phase.
            const int bit = InputOfChannel(instrument_, phase, r.channelMask);
            if (bit < 0)
                continue;
            const int slot = ChannelSlot(bit, r.channelMask);
            if (slot >= 0 && std::uint32_t(slot) < values.size())
                counted |= Count(limits, which, phase, convert(values[std::uint32_t(slot)]));
        }
        return counted;
    }

    // The nominal the values of one source are taken against. Between phases the nominal may
    // have been given phase to neutral: the first value tells, as it lies near one of the two.
    double NominalFor(double firstValue) const
    {
        if (!phaseToPhase_ || !(nominal_ > 0))
            return nominal_;
        const double between = nominal_ * std::sqrt(3.0);
        return std::abs(firstValue - between) < std::abs(firstValue - nominal_) ? between
                                                                                : nominal_;
    }

    void Voltage(const Base& r, Source source)
    {
        if (!(nominal_ > 0))
            return;
        const auto& values = static_cast<const Medida&>(r).avgValues;
        VoltageRecords& v = voltages_[source];
        if (!(v.nominal > 0)) {
            for (int phase = 0; phase < PhaseCount && !(v.nominal > 0); ++phase) {
                const int slot = ChannelSlot(phase, r.channelMask);
                if (TestChannelBit(unsigned(phase), r.channelMask) && slot >= 0 &&
                    std::uint32_t(slot) < values.size() && values[std::uint32_t(slot)] > 0)
                    v.nominal = NominalFor(values[std::uint32_t(slot)]);
            }
            if (!(v.nominal > 0))
                return;
        }
        if (!replaying_) {
            const double gap = r.time - v.previous;
            if (gap > 0 && (v.step == 0 || gap < v.step))
                v.step = gap;
            v.previous = r.time;
        }
        const double nominal = v.nominal;
        if (PerPhase(r, values, limitsOf(v.byWeek), index_.voltage,
                [nominal](double value) { return value >= 0 ? Deviation(value, nominal) : NaN; }))
            Stamp(v.stamps, r.time);
    }

    void Frequency(const Base& r, FrequencyRecords& records)
    {
        const double value = static_cast<const UnbalanceVn&>(r).avgValue;
        if (!std::isfinite(value) || value <= 0)
            return;
        if (out_.nominalFrequency == 0)
            out_.nominalFrequency = std::abs(value - 60.0) < std::abs(value - 50.0) ? 60.0 : 50.0;
        if (Count(limitsOf(records.byWeek), index_.frequency, 0,
                Deviation(value, out_.nominalFrequency)))
            Stamp(records.stamps, r.time);
    }

    void Harmonics(const VHarm& r)
    {
        Limits_& target = limits();
        bool counted = false;
        for (int phase = 0; phase < PhaseCount; ++phase) {
            const int block = PlaceOfChannel(instrument_, phase, r.channelMask);
            if (block < 0)
                continue;
            const auto& orders = r.orders[std::size_t(block)];
            if (orders.size() <= std::uint32_t(FirstHarmonicOrder))
                continue;
            // Volts are related to the phase's own fundamental, as the limits are.
            double reference = 100.0;
            if (harmonicsAbsolute_) {
                reference = orders[1].average.magnitude;
                if (!(reference > 0))
                    reference = nominal_;
                if (!(reference > 0))
                    continue;
            }
            for (int order = FirstHarmonicOrder; order <= LastHarmonicOrder; ++order) {
                if (std::uint32_t(order) >= orders.size())
                    break;
                const double magnitude = orders[std::uint32_t(order)].average.magnitude;
                if (magnitude >= 0)
                    counted |= Count(target, index_.harmonic[std::size_t(order)], phase,
                        100.0 * magnitude / reference);
            }
        }
        if (counted)
            Stamp(stamps_[std::size_t(Measure::Harmonic)], r.time);
    }

    // Classified at the end, against the nominal of the voltages chosen by then.
    void DipOrSwell(const Dip& r, bool swell)
    {
        if (ChannelOfInput(instrument_, r.channel) >= PhaseCount)
            return; // the neutral and the current inputs are no supply voltage
        events_.push_back({ WeekOf(r.time, 0), swell,
            KnownExtreme(r).value_or(std::numeric_limits<float>::quiet_NaN()),
            r.duration * DaySeconds });
    }

    void Classify(const Event& e)
    {
        EventCounts& events = weekAt(e.week).second.events;
        const double nominal = out_.nominalVoltage;
        if (!(nominal > 0) || !(e.extreme >= 0) || !std::isfinite(e.seconds)) {
            ++events.unclassified;
            return;
        }
        const double percent = 100.0 * e.extreme / nominal;
        if (e.swell)
            ++events.swells[std::size_t(SwellRow(percent))][std::size_t(SwellColumn(e.seconds))];
        else
            ++events.dips[std::size_t(DipRow(percent))][std::size_t(DipColumn(e.seconds))];
    }

    void Interruption(const Interrupcion& r)
    {
        if (ChannelOfInput(instrument_, r.channel) >= PhaseCount)
            return;
        EventCounts& events = tallyWeek_->second.events;
        if (r.duration * DaySeconds <= ShortInterruptionCeiling)
            ++events.shortInterruptions;
        else
            ++events.longInterruptions;
    }

    Evaluation& out_;
    const qz::vector& records_;
    const LimitIndex index_;
    double first_;
    double last_;
    bool harmonicsAbsolute_;
    bool phaseToPhase_;
    Instrument instrument_;
    double nominal_ = 0; // the configuration's, at the primary side
    double step_ = 0; // the log's recording interval, when the configuration tells
    double flickerInterval_ = 0; // the recorder's, for a recorder's log
    std::map<long, Week> weeks_;
    bool evaluated_ = false; // a record of a kind the report reads was taken
    std::pair<const long, Week>* current_ = nullptr;
    std::pair<const long, Week>* tallyWeek_ = nullptr; // the week of the record being counted
    // Values within the longest slack before a week's edge, counted at the end.
    std::vector<std::uint32_t> edgeRecords_;
    bool onEdge_ = false; // the record being counted is one of them
    bool replaying_ = false; // they are being counted
    Limits_ scratch_ = Limits_(Limits().size()); // their first count's, dropped
    FrequencyRecords tenSecond_, logInterval_;
    std::array<VoltageRecords, SourceCount> voltages_;
    std::vector<Event> events_;
    std::vector<double> meanTimes_; // one per time stamp of the kinds the limits read
    // Of the records that held a value, by characteristic; the voltage and frequency of the
    // chosen sources join at the end.
    std::array<std::vector<double>, Characteristics.size()> stamps_;
};

} // namespace

Evaluation Evaluate(
    const qz::vector& records, const Configuration& config, const std::atomic<bool>* cancel)
{
    Evaluation out;
    out.eventsRecorded = InstrumentRecordsEvents(config.instrumentType);
    if (records.IsEmpty())
        return out;
    Pass pass(records, config, out);
    const std::uint32_t count = records.Count();
    for (std::uint32_t i = 0; i < count; ++i) {
        // Checked in strides: a load per record would cost more than the records' work.
        if (cancel && (i & 0xFFF) == 0 && cancel->load(std::memory_order_relaxed)) {
            out.cancelled = true;
            return out;
        }
        if (const Base* record = records.Get(i))
            pass.Take(*record, i);
    }
    pass.Finish();
    return out;
}

} // namespace en50160
