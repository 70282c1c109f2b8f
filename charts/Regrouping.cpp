#include "charts/Regrouping.h"

#include "model/ChannelMask.h"
#include "model/KindFacts.h"
#include "model/Medida.h"
#include "model/MedidaRecords.h"
#include "model/UnbalanceVn.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace charts {

namespace {

constexpr double kRegroupSecond = 1.0 / 86400.0; // days
// A record stamped a little before a bucket's end starts the next bucket.
constexpr double kLevelMargin = 0.010 * kRegroupSecond;
constexpr double kIncrementMargin = 1e-6;
// Starting extremes of a bucket.
constexpr double kExtreme = 4e13;

struct Triple {
    double max;
    double avg;
    double min;
    // Values widened from floats cannot overflow the sum: it is finite exactly when all are.
    bool finite() const { return std::isfinite(max + avg + min); }
};

struct LevelRow {
    RegroupDivision division; // the kinds' rows say whether this routine divides them
};

// Power-like kinds that carry a unit prefix on their axis are divided, in/out and distortion
// power included, so the numbers match the prefixed unit.
const LevelRow& levelRow(LevelRoutine routine)
{
    static const LevelRow rows[] = {
        { DividedAsPower },
        { DividedAsCosPhi },
        { DividedAsEfficiency },
        { DividedAsMains },
        { DividedAsUnbalance },
    };
    return rows[static_cast<int>(routine)];
}

double divisorOf(const LevelRow& row, std::uint8_t kind, int channel, const std::int32_t* exponents)
{
    return FactsOf(kind).dividedAs(row.division) && exponents ? std::pow(10.0, exponents[channel])
                                                              : 1.0;
}

// One pass over the records from `from` on, as heldFrom and stairTime say: `read` gives a
// record's values, or false when the record is not taken into buckets (it still moves the
// bucket boundary).
template<class Record, class Read>
StairColumns levelBuckets(std::span<const Record> records, double from, double to, double step,
    double divisor, std::uint8_t kind, Read read)
{
    StairColumns out;
    out.kindTag = kind;
    records = heldFrom(records, from);
    if (records.empty())
        return out;
    double sum = 0;
    std::uint32_t count = 0;
    double high = -kExtreme;
    double low = kExtreme;
    double bucketStart = stairTime(records.front().time, from);
    bool leadBucket = TimeBefore(records.front().time, from);
    const auto emit = [&] {
        if (count != 0) {
            if (leadBucket)
                out.leadTime = records.front().time;
            out.push(bucketStart, high / divisor, sum / count / divisor, low / divisor);
        }
        leadBucket = false;
        sum = 0;
        count = 0;
        high = -kExtreme;
        low = kExtreme;
    };
    // The record before the window is a bucket of its own, up to the window's first record:
    // the buckets from there on lie as they would without it.
    bool leading = TimeBefore(records.front().time, from);
    for (const Record& r : records) {
        const double time = stairTime(r.time, from);
        if (TimeAfter(time, to))
            break;
        const bool afterLead = leading && &r != &records.front();
        if (afterLead)
            leading = false;
        if (afterLead || time >= bucketStart + step - kLevelMargin) {
            emit();
            bucketStart = time;
        }
        Triple v;
        if (!read(r, v) || !v.finite())
            continue;
        sum += v.avg;
        low = std::min(low, v.min);
        high = std::max(high, v.max);
        ++count;
    }
    emit();
    return out;
}

StairColumns emptyColumns(std::uint8_t kind)
{
    StairColumns out;
    out.kindTag = kind;
    return out;
}

// Slot of `channel` in a record of `kind`, or -1 when the record is not one of them.
int takenSlot(const Medida& r, std::uint8_t kind, int channel)
{
    if (r.kindTag != kind || !TestChannelBit(unsigned(channel), r.channelMask))
        return -1;
    const int slot = ChannelSlot(channel, r.channelMask);
    return slot >= 0 && slot < r.channelCount && slot < 8 ? slot : -1;
}

} // namespace

double PasoAgrupacion(double span, double logInterval)
{
    const double days = std::trunc(span);
    double seconds;
    if (days < 1) {
        const double hours = std::trunc(span * 24);
        seconds = hours < 3 ? 0.25 : hours < 5 ? 0.5 : hours < 9 ? 1 : 5;
    } else {
        seconds = days < 4 ? 30 : days < 8 ? 60 : days < 15 ? 120 : 600;
    }
    return std::max(seconds * kRegroupSecond, logInterval);
}

StairColumns AgruparNivel(LevelRoutine routine, std::span<const Medida> records, double from,
    double to, std::uint8_t kind, int channel, double logInterval, const std::int32_t* exponents)
{
    const LevelRow& row = levelRow(routine);
    if (channel < 0 || channel > 7)
        return emptyColumns(kind);
    // Records of one log nearly always share their mask: its slot is looked up once a run.
    int maskSeen = -1;
    int maskSlot = -1;
    return levelBuckets(records, from, to, PasoAgrupacion(to - from, logInterval),
        divisorOf(row, kind, channel, exponents), kind, [&](const Medida& r, Triple& v) {
            if (r.kindTag != kind)
                return false;
            if (r.channelMask != maskSeen) {
                maskSeen = r.channelMask;
                maskSlot = TestChannelBit(unsigned(channel), r.channelMask)
                    ? ChannelSlot(channel, r.channelMask)
                    : -1;
            }
            if (maskSlot < 0 || maskSlot >= r.channelCount || maskSlot >= 8)
                return false;
            const auto s = std::size_t(maskSlot);
            v = { r.maxValues[s], r.avgValues[s], r.minValues[s] };
            return true;
        });
}

StairColumns AgruparUnbalanceVn(std::span<const UnbalanceVn> records, double from, double to,
    std::uint8_t kind, int channel, double logInterval, const std::int32_t* exponents)
{
    const LevelRow& row = levelRow(LevelRoutine::UnbalanceVn);
    if (channel < 0 || channel > 7)
        return emptyColumns(kind);
    return levelBuckets(records, from, to, PasoAgrupacion(to - from, logInterval),
        divisorOf(row, kind, channel, exponents), kind,
        [&](const UnbalanceVn& r, Triple& v) {
            if (r.kindTag != kind)
                return false;
            v = { r.maxValue, r.avgValue, r.minValue };
            return true;
        });
}

StairColumns AgruparIncrementos(IncrementRoutine routine, std::span<const Medida> records,
    double from, double to, std::uint8_t kind, int channel, double bucketLength, double logInterval,
    const std::int32_t* exponents, Instrument instrument)
{
    StairColumns out;
    out.kindTag = kind;
    if (channel < 0 || channel > 7)
        return out;
    if (bucketLength <= 0)
        bucketLength = logInterval > 0 ? logInterval : PasoAgrupacion(to - from, 0);
    const double divisor = exponents ? std::pow(10.0, exponents[channel]) : 1.0;
    const auto first = std::find_if(records.begin(), records.end(),
        [&](const Medida& r) { return TimeAtOrAfter(r.time, from) && r.kindTag == kind; });
    if (first == records.end())
        return out;

    double bucketEnd = first->time + bucketLength - kIncrementMargin;
    Triple previous {};
    Triple current {};
    bool havePrevious = false;
    bool haveCurrent = false;
    const auto close = [&] {
        if (havePrevious)
            out.push(bucketEnd - bucketLength + kIncrementMargin,
                (current.max - previous.max) / divisor, (current.avg - previous.avg) / divisor,
                (current.min - previous.min) / divisor);
        previous = current;
        havePrevious = true;
    };
    for (auto it = first; it != records.end() && TimeAtOrBefore(it->time, to); ++it) {
        const Medida& r = *it;
        const int slot = takenSlot(r, kind, channel);
        if (slot < 0)
            continue;
        const auto s = std::size_t(slot);
        Triple reading { r.maxValues[s], r.avgValues[s], r.minValues[s] };
        if (routine == IncrementRoutine::PActiva) {
            const double total =
                instrument == Instrument::AnalyserLogStore ? reading.avg : reading.max;
            reading = { total, total, total };
        }
        if (!reading.finite())
            continue;
        if (r.time >= bucketEnd) {
            if (haveCurrent)
                close();
            bucketEnd = r.time + bucketLength - kIncrementMargin;
        }
        current = reading;
        haveCurrent = true;
    }
    if (haveCurrent)
        close();
    return out;
}

} // namespace charts
