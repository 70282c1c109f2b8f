#include "charts/MinAvgMax.h"

#include "logwindow/core/PageTable.h"
#include "model/CacheManager.h"
#include "model/ChannelMask.h"
#include "model/KindFacts.h"
#include "model/Medida.h"
#include "model/Pst.h"
#include "model/UnbalanceVn.h"
#include "platform/chart/Chart.h"

#include <cmath>

namespace charts {

namespace {

// A slot inside the eight value positions, or -1.
int validSlot(int slot)
{
    return slot >= 0 && slot < 8 ? slot : -1;
}

platform::ChartSeries& addStairs(platform::Chart& chart, platform::ChartAxisId axis,
    const QString& title, std::int32_t color, bool active)
{
    platform::ChartSeries& s = chart.addSeries(platform::SeriesKind::Line);
    s.setVerticalAxis(axis);
    s.setTitle(title);
    s.setColor(platform::colorFromBgr(color));
    s.setActive(active);
    s.setStairs(platform::StairStyle::InvertedStairs);
    return s;
}

} // namespace

void StairColumns::reserve(std::size_t n)
{
    time.reserve(n);
    max.reserve(n);
    avg.reserve(n);
    min.reserve(n);
}

void StairColumns::push(double t, double maxValue, double avgValue, double minValue)
{
    time.push_back(t);
    max.push_back(maxValue);
    avg.push_back(avgValue);
    min.push_back(minValue);
}

bool isScaledKind(std::uint8_t t)
{
    return FactsOf(t).scaled();
}

bool isSingleValueKind(std::uint8_t t)
{
    return FactsOf(t).singleValue();
}

namespace {

// Where a record of `mask` keeps `channel`'s values, -1 when it has none.
int extractSlot(int channel, unsigned char mask, bool singleValue)
{
    if (!TestChannelBit(unsigned(channel), mask))
        return -1;
    return singleValue ? 0 : validSlot(ChannelSlot(channel, mask));
}

double scaleDivisor(std::uint8_t tag, const std::int32_t* exponents, int channel)
{
    return isScaledKind(tag) ? std::pow(10.0, exponents ? exponents[channel] : 0) : 1.0;
}

} // namespace

StairColumns ExtraerCanal(std::span<const Medida> records, std::uint8_t tag, int channel,
    const std::int32_t* exponents, double start, double end)
{
    return ExtraerCanal(MedidaWindow(records), tag, channel, exponents, start, end);
}

namespace {

// One channel's values as a cut gathers them: the records' own floats when no scale divides
// them, else the divided values as doubles.
class ValueCut {
public:
    void setDivisor(double divisor) { divisor_ = divisor; }
    bool empty() const { return floats_[0].empty() && doubles_[0].empty(); }
    void reserve(std::size_t n)
    {
        if (divisor_ == 1.0)
            for (auto& v : floats_)
                v.reserve(n);
        else
            for (auto& v : doubles_)
                v.reserve(n);
    }
    void push(const Medida& r, std::size_t slot)
    {
        if (divisor_ == 1.0) {
            floats_[0].push_back(r.maxValues[slot]);
            floats_[1].push_back(r.avgValues[slot]);
            floats_[2].push_back(r.minValues[slot]);
        } else {
            doubles_[0].push_back(r.maxValues[slot] / divisor_);
            doubles_[1].push_back(r.avgValues[slot] / divisor_);
            doubles_[2].push_back(r.minValues[slot] / divisor_);
        }
    }
    void moveInto(StairColumns& out)
    {
        platform::ChartColumn* columns[] = { &out.maxColumn, &out.avgColumn, &out.minColumn };
        for (std::size_t i = 0; i < 3; ++i)
            *columns[i] = divisor_ == 1.0 ? platform::makeChartColumn(std::move(floats_[i]))
                                          : platform::makeChartColumn(std::move(doubles_[i]));
    }

private:
    double divisor_ = 1.0;
    std::array<platform::LargeVector<float>, 3> floats_;
    std::array<platform::LargeVector<double>, 3> doubles_;
};

} // namespace

StairColumns ExtraerCanal(const MedidaWindow& records, std::uint8_t tag, int channel,
    const std::int32_t* exponents, double start, double end)
{
    StairColumns out;
    if (channel < 0 || channel > 7)
        return out;
    ValueCut values;
    values.setDivisor(scaleDivisor(tag, exponents, channel));
    const bool single = isSingleValueKind(tag);
    out.time.reserve(records.size());
    values.reserve(records.size());
    // Records of one log nearly always share their mask: its slot is looked up once a run.
    int maskSeen = -1;
    int source = -1;
    records.forEach([&](const Medida& r) {
        if (!(start <= r.time && r.time <= end))
            return;
        if (r.channelMask != maskSeen) {
            maskSeen = r.channelMask;
            source = extractSlot(channel, r.channelMask, single);
        }
        if (source < 0)
            return;
        if (out.empty())
            out.kindTag = r.kindTag;
        out.time.push_back(r.time);
        values.push(r, std::size_t(source));
    });
    values.moveInto(out);
    return out;
}

std::array<StairColumns, 8> ExtraerCanales(const MedidaWindow& records, std::uint8_t tag,
    const std::int32_t* exponents, double start, double end)
{
    constexpr int kChannels = 8;
    std::array<StairColumns, kChannels> out;
    std::array<ValueCut, kChannels> values;
    for (int c = 0; c < kChannels; ++c)
        values[std::size_t(c)].setDivisor(scaleDivisor(tag, exponents, c));
    const bool single = isSingleValueKind(tag);
    // The times of every record cut; a channel keeps times of its own only from the first
    // record that lacks it.
    platform::LargeVector<double> common;
    common.reserve(records.size());
    std::array<bool, kChannels> sharing {};
    sharing.fill(true);
    int maskSeen = -1;
    std::array<int, kChannels> source {};
    records.forEach([&](const Medida& r) {
        if (!(start <= r.time && r.time <= end))
            return;
        if (r.channelMask != maskSeen) {
            maskSeen = r.channelMask;
            for (int c = 0; c < kChannels; ++c)
                source[std::size_t(c)] = extractSlot(c, r.channelMask, single);
        }
        for (std::size_t c = 0; c < kChannels; ++c) {
            StairColumns& column = out[c];
            if (source[c] < 0) {
                if (sharing[c]) {
                    sharing[c] = false;
                    if (!values[c].empty()) {
                        column.time.reserve(records.size());
                        column.time.assign(common.begin(), common.end());
                    }
                }
                continue;
            }
            // Room only for channels that occur, so absent ones claim no memory.
            if (values[c].empty()) {
                column.kindTag = r.kindTag;
                values[c].reserve(records.size());
                if (!sharing[c])
                    column.time.reserve(records.size());
            }
            if (!sharing[c])
                column.time.push_back(r.time);
            values[c].push(r, std::size_t(source[c]));
        }
        common.push_back(r.time);
    });
    platform::ChartColumn time;
    for (std::size_t c = 0; c < kChannels; ++c) {
        if (sharing[c] && !values[c].empty()) {
            if (!time)
                time = platform::makeChartColumn(std::move(common));
            out[c].sharedTime = time;
        }
        values[c].moveInto(out[c]);
    }
    return out;
}

StairColumns columnsOf(std::span<const Medida> records, int channel, Instrument instrument)
{
    StairColumns out;
    out.reserve(records.size());
    for (const Medida& r : records) {
        int slot = ChannelSlot(channel, r.channelMask);
        if (instrument == Instrument::ClampMeter582 && channel == 4)
            slot = 1;
        slot = validSlot(slot);
        if (slot < 0)
            continue;
        if (out.empty())
            out.kindTag = r.kindTag;
        const auto s = std::size_t(slot);
        out.push(r.time, r.maxValues[s], r.avgValues[s], r.minValues[s]);
    }
    return out;
}

StairColumns columnsOf(std::span<const UnbalanceVn> records)
{
    StairColumns out;
    out.reserve(records.size());
    for (const UnbalanceVn& r : records) {
        if (out.empty())
            out.kindTag = r.kindTag;
        out.push(r.time, r.maxValue, r.avgValue, r.minValue);
    }
    return out;
}

StairColumns steppedColumnsOf(std::span<const Medida> records, int channel)
{
    StairColumns out;
    if (records.empty())
        return out;
    const int slot = validSlot(ChannelSlot(channel, records.front().channelMask));
    if (slot < 0)
        return out;
    out.kindTag = records.front().kindTag;
    out.reserve(records.size());
    const auto s = std::size_t(slot);
    for (const Medida& r : records)
        out.push(r.time, r.maxValues[s], r.avgValues[s], r.minValues[s]);
    return out;
}

int flagsPageOfKind(std::uint8_t t)
{
    return FactsOf(t).powerSeries() ? LogPage::Power : LogPage::VoltsAmps;
}

int flagsPageOfUnbalanceKind(std::uint8_t t)
{
    return FactsOf(t).powerSeries() ? LogPage::Power : LogPage::FreqUnbal;
}

void AnyadirSeriesMaxMedMin(platform::Chart& chart, const BuilderContext& context,
    const std::int32_t* colors, StairColumns values, platform::ChartAxisId axis,
    const QString& title, int flagsPage)
{
    const SeriesFlags flags = context.pageSeries[std::size_t(flagsPage)];
    const bool inLegend = title != QLatin1String("ignorar");
    struct Part {
        const char* caption;
        std::int32_t color;
        bool active;
        platform::LargeVector<double>& y;
        platform::ChartColumn& made;
    };
    Part parts[] = {
        { "CadenaMin", colors[2], flags.min, values.min, values.minColumn },
        { "CadenaMax", colors[0], flags.max, values.max, values.maxColumn },
        { "CadenaAvg", colors[1], flags.avg, values.avg, values.avgColumn },
    };
    // The three share one time column.
    const platform::ChartColumn time =
        values.sharedTime ? values.sharedTime : platform::makeChartColumn(std::move(values.time));
    for (Part& p : parts) {
        platform::ChartSeries& s = addStairs(
            chart, axis, title + QLatin1Char(' ') + context.text(p.caption), p.color, p.active);
        s.setShowInLegend(inLegend);
        s.setColumns(time, p.made ? std::move(p.made) : platform::makeChartColumn(std::move(p.y)));
    }
}

namespace {

void addCaptioned(platform::Chart& chart, const BuilderContext& context, const char* caption,
    std::int32_t color, bool active, const StairColumns& values,
    const platform::LargeVector<double>& y, const platform::ChartColumn& made,
    platform::ChartAxisId axis, const QString& title)
{
    addStairs(chart, axis, title + QLatin1Char(' ') + context.text(caption), color, active)
        .setColumns(values.sharedTime ? values.sharedTime : platform::makeChartColumn(values.time),
            made ? made : platform::makeChartColumn(y));
}

} // namespace

void AnyadirSerieMax(platform::Chart& chart, const BuilderContext& context,
    const std::int32_t* colors, const StairColumns& values, platform::ChartAxisId axis,
    const QString& title)
{
    addCaptioned(chart, context, "CadenaMax", colors[0], context.pageSeries[LogPage::Power].max,
        values, values.max, values.maxColumn, axis, title);
}

void AnyadirSerieMed(platform::Chart& chart, const BuilderContext& context,
    const std::int32_t* colors, const StairColumns& values, platform::ChartAxisId axis,
    const QString& title)
{
    addCaptioned(chart, context, "CadenaAvg", colors[1], context.pageSeries[LogPage::Power].avg,
        values, values.avg, values.avgColumn, axis, title);
}

void AnyadirSerieValor(platform::Chart& chart, std::int32_t color, std::span<const Pst> records,
    int channel, platform::ChartAxisId axis, const QString& title)
{
    platform::LargeVector<double> x;
    platform::LargeVector<double> y;
    if (channel >= 0 && channel < 8) {
        x.reserve(records.size());
        y.reserve(records.size());
        // A record without the channel (the recorder's N-G, say) has no value there, not 0.
        for (const Pst& r : records) {
            if (!TestChannelBit(unsigned(channel), r.channelMask) ||
                std::size_t(channel) >= r.values.size())
                continue;
            x.push_back(r.time);
            y.push_back(r.values[std::size_t(channel)]);
        }
    }
    if (x.empty())
        return;
    addStairs(chart, axis, title, color, true)
        .setColumns(
            platform::makeChartColumn(std::move(x)), platform::makeChartColumn(std::move(y)));
}

} // namespace charts
