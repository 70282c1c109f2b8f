/*
 * Rewrites harmonic magnitudes in place during one forward walk over the record list. The walk
 * remembers the positions of the latest fundamental and RMS records, and on meeting a harmonic
 * record passes the matching pair to ConvertRecord. That function fetches the references it needs,
 * reads one value per channel and statistic through Reference, and applies the formula for the
 * scale pair. List order therefore matters: a reference placed after a harmonic record has no
 * effect on it.
 */
#include "logview/HarmonicScale.h"

#include "model/ChannelMask.h"
#include "model/KindFacts.h"
#include "model/Medida.h"
#include "model/VHarm.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace harmonics {

namespace {

bool IsScale(int s)
{
    return s >= PercentOfFundamental && s <= Rms;
}

// The reference value of channel `channel` of a reference record and statistic `stat` (0
// maximum, 1 average, 2 minimum); none when the record lacks it or it is zero or not finite.
std::optional<long double> Reference(const Medida* record, int channel, int stat)
{
    // The mask is tested first because the channel's slot in the value arrays is worked out from
    // that same mask.
    if (!record || !TestChannelBit(unsigned(channel), record->channelMask))
        return std::nullopt;
    const int slot = ChannelSlot(channel, record->channelMask);
    const auto& values = stat == 0 ? record->maxValues
        : stat == 1                ? record->avgValues
                                   : record->minValues;
    if (slot < 0 || std::uint32_t(slot) >= values.size())
        return std::nullopt;
    const float v = values[std::uint32_t(slot)];
    // The value may become a divisor, so zero is refused here; NaN compares unequal to zero and
    // needs the second test.
    if (v == 0 || !std::isfinite(v))
        return std::nullopt;
    return v;
}

constexpr std::uint32_t kNone = UINT32_MAX;

// Positions, not records: a reopened analyser log reads each record from its file on first
// use, so a reference is fetched only when a harmonic record needs it.
struct References {
    std::uint32_t fundamental = kNone;
    std::uint32_t rms = kNone;
};

const Medida* Fetch(const qz::vector& records, std::uint32_t index)
{
    return index == kNone ? nullptr : static_cast<const Medida*>(records.Get(index));
}

// Converts the magnitudes of the harmonic record at `index`; `base` is 0 for voltages, 4 for
// currents.
bool ConvertRecord(const qz::vector& records, std::uint32_t index, const References& refs, int base,
    int from, int to, int appMode)
{
    // Per cent of RMS and absolute RMS convert without the fundamental, and per cent of the
    // fundamental and absolute RMS without the RMS record. Only the two per cent to per cent
    // conversions need both.
    const bool needsF = !(from == PercentOfRms && to == Rms);
    const bool needsR = !(
        (from == PercentOfFundamental && to == Rms) || (from == Rms && to == PercentOfFundamental));
    if ((needsF && refs.fundamental == kNone) || (needsR && refs.rms == kNone))
        return false;
    const Medida* fundamental = needsF ? Fetch(records, refs.fundamental) : nullptr;
    const Medida* rms = needsR ? Fetch(records, refs.rms) : nullptr;
    VHarm& h = *static_cast<VHarm*>(records.Get(index));
    const int firstOrder = appMode == 1 ? 2 : 0;
    const int lastOrder = appMode == 1 ? 25 : VHarm::OrderCount - 1;
    bool changed = false;
    for (int j = 0; j < 4; ++j) {
        if (!TestChannelBit(unsigned(j), h.channelMask))
            continue;
        // Harmonic orders are indexed by channel number directly, unlike reference values, which
        // go by slot.
        auto& orders = h.orders[std::size_t(j)];
        for (int stat = 0; stat < 3; ++stat) {
            // A reference that is not needed stands as 1 so that it passes the test below; the
            // chosen formula does not read it.
            const auto f =
                needsF ? Reference(fundamental, j + base, stat) : std::optional<long double>(1);
            const auto r = needsR ? Reference(rms, j + base, stat) : std::optional<long double>(1);
            // Each statistic is decided alone: a zero minimum reference leaves the minima
            // unconverted while maxima and averages still change.
            if (!f || !r)
                continue;
            for (int o = firstOrder; o <= lastOrder && std::uint32_t(o) < orders.size(); ++o) {
                ArmMaxMedMin& order = orders[std::uint32_t(o)];
                float& value = stat == 0 ? order.maximum.magnitude
                    : stat == 1          ? order.average.magnitude
                                         : order.minimum.magnitude;
                // With a fundamental of 200 and an RMS of 250, 5 % of the fundamental becomes 5 *
                // 200 / 250 = 4 % of RMS, or 5 * 200 * 0.01 = 10 absolute.
                const long double x = value;
                long double y = x;
                if (from == PercentOfFundamental && to == PercentOfRms)
                    y = x * *f / *r;
                else if (from == PercentOfFundamental && to == Rms)
                    y = x * *f * 0.01L;
                else if (from == PercentOfRms && to == PercentOfFundamental)
                    y = *r * x / *f;
                else if (from == PercentOfRms && to == Rms)
                    y = *r * x * 0.01L;
                else if (from == Rms && to == PercentOfFundamental)
                    y = x / *f * 100;
                else if (from == Rms && to == PercentOfRms)
                    y = x / *r * 100;
                value = static_cast<float>(y);
                changed = true;
            }
        }
    }
    return changed;
}

} // namespace

// The values are not checked to be in scale `from`, so repeating a call scales them a second time.
int ConvertHarmonicScale(qz::vector& records, int from, int to, int appMode)
{
    if (from == to || !IsScale(from) || !IsScale(to))
        return 0;
    const bool fundamentalOfVoltage =
        (from == PercentOfFundamental && to == Rms) || (from == Rms && to == PercentOfFundamental);
    std::uint32_t fundamental = kNone;
    std::uint32_t voltageRms = kNone;
    std::uint32_t currentRms = kNone;
    // The references of the most recent voltage harmonics; none until one is met.
    std::optional<References> lastVoltage;
    int changed = 0;
    const qz::vector::ReadPass pass(records);
    const std::uint32_t count = records.Count();
    for (std::uint32_t i = 0; i < count; ++i) {
        switch (FactsOf(records.Item(i).kindTag).harmonicScale) {
        case HarmonicScaleRole::None:
            break;
        case HarmonicScaleRole::Fundamental:
            fundamental = i;
            break;
        case HarmonicScaleRole::VoltageRms:
        case HarmonicScaleRole::VoltageAndCurrentRms:
            voltageRms = i;
            break;
        case HarmonicScaleRole::CurrentRms:
            currentRms = i;
            break;
        case HarmonicScaleRole::VoltageHarmonics:
            // This pair is kept as a snapshot: a fundamental or RMS record met later does not
            // alter it, and current harmonics may still use it.
            lastVoltage = References { fundamental, voltageRms };
            changed += ConvertRecord(records, i, *lastVoltage, 0, from, to, appMode) ? 1 : 0;
            break;
        case HarmonicScaleRole::CurrentHarmonics: {
            References refs;
            // Currents take the RMS record used by the last voltage harmonics if it also holds
            // currents, even when a separate current RMS record is newer.
            const bool currentsInVoltageRms = lastVoltage && lastVoltage->rms != kNone &&
                FactsOf(records.Item(lastVoltage->rms).kindTag).harmonicScale ==
                    HarmonicScaleRole::VoltageAndCurrentRms;
            refs.rms = currentsInVoltageRms ? lastVoltage->rms : currentRms;
            // With fundamentals at 3 and 8, voltage harmonics at 5 and current harmonics at 9,
            // conversions to or from absolute RMS use 3, those between percentages use 8. Without
            // earlier voltage harmonics the former leave the record unchanged.
            if (fundamentalOfVoltage)
                refs.fundamental = lastVoltage ? lastVoltage->fundamental : kNone;
            else
                refs.fundamental = fundamental;
            changed += ConvertRecord(records, i, refs, 4, from, to, appMode) ? 1 : 0;
            break;
        }
        }
    }
    return changed;
}

} // namespace harmonics
