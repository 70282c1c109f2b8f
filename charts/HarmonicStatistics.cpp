/*
 * Folds measurement records into running sums and extremes, one statistic per spectrum position. A
 * record first passes the channel and time tests, then its channel is translated into a storage
 * place, and only then are values added. The accumulators belong to the caller and are not reset
 * here, so several record kinds can go into the same one. The order limits and line looks the
 * chart builders share are decided here too.
 */
#include "charts/HarmonicStatistics.h"

#include "model/ChannelMask.h"
#include "model/ChannelNames.h"
#include "model/Medida.h"
#include "model/TimeWindow.h"
#include "model/VHarm.h"

#include <algorithm>

namespace charts {

namespace {

bool inWindow(double time, double start, double end)
{
    return TimeInWindow(time, start, end);
}

} // namespace

void WindowStatistic::add(double value, double maximumCandidate, double minimumCandidate)
{
    sum += value;
    maximum = std::max(maximum, maximumCandidate);
    minimum = std::min(minimum, minimumCandidate);
    ++count;
}

void addChannelValue(WindowStatistic& statistic, const Medida& record, int channel, double start,
    double end, Extremes extremes)
{
    const Medida& r = record;
    if (!TestChannelBit(unsigned(channel), r.channelMask) || !inWindow(r.time, start, end))
        return;
    const int slot = ChannelSlot(channel, r.channelMask);
    // The mask can name a channel whose average the record does not hold, so the slot is checked
    // before it indexes the list.
    if (slot < 0 || std::size_t(slot) >= r.avgValues.size())
        return;
    const auto s = std::size_t(slot);
    const double average = r.avgValues[s];
    // Both lists must reach the slot; otherwise the average stands in for both extremes, so they
    // never come from different sources.
    if (extremes == Extremes::OwnExtremes && s < r.maxValues.size() && s < r.minValues.size())
        statistic.add(average, r.maxValues[s], r.minValues[s]);
    else
        statistic.add(average);
}

void addRecordOrders(OrderStatistics& orders, const VHarm& record, Instrument instrument,
    int channel, int orderLimit, double start, double end, Extremes extremes)
{
    if (channel < 0 || channel > 3 || !inWindow(record.time, start, end))
        return;
    const int block = PlaceOfChannel(instrument, channel, record.channelMask);
    if (block < 0)
        return;
    const auto& held = record.orders[std::size_t(block)];
    // Keeps both indexings in range: 41 orders held with a limit of 26 reads orders 0-25.
    const int n = std::min({ int(held.size()), orderLimit, kHarmonicOrders });
    for (int i = 0; i < n; ++i) {
        const ArmMaxMedMin& o = held[std::size_t(i)];
        if (extremes == Extremes::OwnExtremes)
            orders[std::size_t(i)].add(
                o.average.magnitude, o.maximum.magnitude, o.minimum.magnitude);
        else
            orders[std::size_t(i)].add(o.average.magnitude);
    }
}

int harmonicOrderCount(Instrument instrument)
{
    if (instrument == Instrument::ClampMeter582)
        return 41;
    if (instrument == Instrument::Logger6280 || instrument == Instrument::LoggerLowerCase)
        return 26;
    return kHarmonicOrders;
}

int recordOrderLimit(Instrument instrument)
{
    if (instrument == Instrument::Logger6280 || instrument == Instrument::LoggerLowerCase)
        return 26;
    return kHarmonicOrders;
}

OrderLook orderLook(int order, std::int32_t firstOrderColor)
{
    constexpr std::int32_t kPairs[7] = { color::Blue, color::Red, color::Green, color::Aqua,
        color::Olive, color::Gray, color::Black };
    const int width = order % 2 ? 2 : 1;
    if (order <= 0)
        return { color::Black, width };
    if (order == 1)
        return { firstOrderColor, width };
    // Orders 2 and 3 give index 0, 14 and 15 give 6, and 16 starts again at blue.
    return { kPairs[((order - 2) / 2) % 7], width };
}

} // namespace charts
