#include "print/core/En50160Evaluator.h"

#include "model/ChannelMask.h"
#include "model/Configuration.h"
#include "model/RecordList.h"
#include "model/Records.h"

#include <cmath>
#include <map>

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

namespace {

constexpr double DaySeconds = 86400.0;
constexpr double WeekDays = 7.0;
// Values come as floats: 253 V against 230 V must count as exactly +10 %.
constexpr double Tolerance = 1e-6;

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
        : out_(out), first_(records.FirstTime()), last_(records.LastTime()),
          harmonicsAbsolute_(config.Armon == 2)
    {
        out_.nominalVoltage = config.VNom > 0 && std::isfinite(config.VNom) ? config.VNom : 0;
        out_.nominalFrequency = config.FNom > 0 && std::isfinite(config.FNom) ? config.FNom : 0;
    }

    void Take(const Base& r)
    {
        if (!std::isfinite(r.time))
            return;
        switch (r.kindTag) {
        case RMSVoltPhN::KindTag:
            if (volts())
                PerPhase(r, static_cast<const Medida&>(r).avgValues, index_.voltage,
                    [this](double v) { return Deviation(v, out_.nominalVoltage); });
            break;
        case THD::KindTag:
            PerPhase(
                r, static_cast<const Medida&>(r).avgValues, index_.thd, [](double v) { return v; });
            break;
        case Plt::KindTag:
            PerPhase(
                r, static_cast<const Pst&>(r).values, index_.flicker, [](double v) { return v; });
            break;
        case UnbalanceVn::KindTag:
            Count(week(r).limits, index_.unbalance, 0, static_cast<const UnbalanceVn&>(r).avgValue);
            break;
        case Frecuencia10s::KindTag:
            Frequency(r, tenSecond_);
            break;
        case Frecuencia::KindTag:
            Frequency(r, logInterval_);
            break;
        case VHarm::KindTag:
            Harmonics(static_cast<const VHarm&>(r));
            break;
        case Dip::KindTag:
        case Swell::KindTag:
            DipOrSwell(static_cast<const Dip&>(r));
            break;
        case Interrupcion::KindTag:
            Interruption(static_cast<const Interrupcion&>(r));
            break;
        default:
            break;
        }
    }

    void Finish()
    {
        // The 10-s values are the standard's measure; a log without them is judged on its own.
        const bool tenSeconds = !tenSecond_.empty();
        out_.frequency = tenSeconds ? FrequencySource::TenSeconds
            : !logInterval_.empty() ? FrequencySource::LogInterval
                                    : FrequencySource::None;
        const auto& frequency = tenSeconds ? tenSecond_ : logInterval_;
        for (auto& [index, w] : weeks_) {
            if (const auto f = frequency.find(index); f != frequency.end())
                for (std::size_t i : index_.frequency)
                    w.limits[i] = f->second[i];
            out_.weeks.push_back(std::move(w));
        }
    }

private:
    using Limits_ = std::vector<LimitResult>;

    bool volts() const { return out_.nominalVoltage > 0; }

    static double Deviation(double value, double nominal)
    {
        return 100.0 * (value - nominal) / nominal;
    }

    Week& week(const Base& r) { return weekAt(WeekIndex(r.time)).second; }

    long WeekIndex(double time) const
    {
        const double weeks = std::floor((time - first_) / WeekDays);
        return weeks < 0 ? 0 : weeks > 1e6 ? 1000000 : long(weeks);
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

    static void Count(
        Limits_& limits, const std::vector<std::size_t>& which, int phase, double value)
    {
        if (!std::isfinite(value))
            return;
        const auto table = Limits();
        for (std::size_t i : which) {
            Tally& t = limits[i].phases[std::size_t(phase)];
            ++t.intervals;
            if (value >= table[i].lower - Tolerance && value <= table[i].upper + Tolerance)
                ++t.within;
        }
    }

    template<class Values, class Convert>
    void PerPhase(
        const Base& r, const Values& values, const std::vector<std::size_t>& which, Convert convert)
    {
        Limits_& limits = week(r).limits;
        for (int phase = 0; phase < PhaseCount; ++phase) {
            if (!TestChannelBit(unsigned(phase), r.channelMask))
                continue;
            const int slot = ChannelSlot(phase, r.channelMask);
            if (slot >= 0 && std::uint32_t(slot) < values.size())
                Count(limits, which, phase, convert(values[std::uint32_t(slot)]));
        }
    }

    void Frequency(const Base& r, std::map<long, Limits_>& byWeek)
    {
        const double value = static_cast<const UnbalanceVn&>(r).avgValue;
        if (!std::isfinite(value) || value <= 0)
            return;
        if (out_.nominalFrequency == 0)
            out_.nominalFrequency = std::abs(value - 60.0) < std::abs(value - 50.0) ? 60.0 : 50.0;
        week(r); // the week exists even when only frequency was recorded in it
        auto [it, made] = byWeek.try_emplace(WeekIndex(r.time));
        if (made)
            it->second.resize(Limits().size());
        Count(it->second, index_.frequency, 0, Deviation(value, out_.nominalFrequency));
    }

    void Harmonics(const VHarm& r)
    {
        Limits_& limits = week(r).limits;
        for (int phase = 0; phase < PhaseCount; ++phase) {
            const auto& orders = r.orders[std::size_t(phase)];
            if (orders.size() <= std::uint32_t(FirstHarmonicOrder))
                continue;
            // Volts are related to the phase's own fundamental, as the limits are.
            double reference = 100.0;
            if (harmonicsAbsolute_) {
                reference = orders[1].average.magnitude;
                if (!(reference > 0))
                    reference = out_.nominalVoltage;
                if (!(reference > 0))
                    continue;
            }
            for (int order = FirstHarmonicOrder; order <= LastHarmonicOrder; ++order) {
                if (std::uint32_t(order) >= orders.size())
                    break;
                const double value =
                    100.0 * orders[std::uint32_t(order)].average.magnitude / reference;
                Count(limits, index_.harmonic[std::size_t(order)], phase, value);
            }
        }
    }

    void DipOrSwell(const Dip& r)
    {
        if (r.channel >= PhaseCount)
            return; // the neutral and the current inputs are no supply voltage
        EventCounts& events = week(r).events;
        const double seconds = r.duration * DaySeconds;
        if (!volts() || !(r.extremeValue >= 0) || !std::isfinite(seconds)) {
            ++events.unclassified;
            return;
        }
        const double percent = 100.0 * r.extremeValue / out_.nominalVoltage;
        if (r.kindTag == Dip::KindTag)
            ++events.dips[std::size_t(DipRow(percent))][std::size_t(DipColumn(seconds))];
        else
            ++events.swells[std::size_t(SwellRow(percent))][std::size_t(SwellColumn(seconds))];
    }

    void Interruption(const Interrupcion& r)
    {
        if (r.channel >= PhaseCount)
            return;
        EventCounts& events = week(r).events;
        if (r.duration * DaySeconds <= ShortInterruptionCeiling)
            ++events.shortInterruptions;
        else
            ++events.longInterruptions;
    }

    Evaluation& out_;
    const LimitIndex index_;
    double first_;
    double last_;
    bool harmonicsAbsolute_;
    std::map<long, Week> weeks_;
    std::pair<const long, Week>* current_ = nullptr;
    std::map<long, Limits_> tenSecond_, logInterval_;
};

} // namespace

Evaluation Evaluate(
    const qz::vector& records, const Configuration& config, const std::atomic<bool>* cancel)
{
    Evaluation out;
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
            pass.Take(*record);
    }
    pass.Finish();
    return out;
}

} // namespace en50160
