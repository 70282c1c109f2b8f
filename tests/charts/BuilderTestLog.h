#pragma once
// A hand-made log for the chart builder tests: a few records a minute apart, a record cache
// over all of them and a chart panel, gathered into a builder context.
#include "charts/BuilderContext.h"
#include "charts/GraficosPanel.h"
#include "logview/RecordSurvey.h"
#include "model/CacheManager.h"
#include "model/ChannelMask.h"
#include "model/Configuration.h"
#include "model/RecordList.h"
#include "model/RecordOperations.h"
#include "model/Records.h"
#include "platform/chart/Chart.h"

#include <array>
#include <bit>
#include <memory>

namespace buildertest {

inline constexpr double kStart = 46000.0; // a date-time in days
inline constexpr double kMinute = 1.0 / 1440.0;

inline double at(double minutes)
{
    return kStart + minutes * kMinute;
}

// A measurement of kind `tag` holding the channels of `mask`; channel c gets maximum
// base + 10 c + 2, average base + 10 c, minimum base + 10 c - 2.
inline Medida* measurement(std::uint8_t tag, double time, std::uint8_t mask, float base)
{
    auto* m = static_cast<Medida*>(MakeRecord(tag).release());
    m->time = time;
    m->channelMask = mask;
    m->channelCount = std::popcount(mask);
    m->sizeArrays(m->channelCount);
    for (int c = 0; c < 8; ++c) {
        const int slot = ChannelSlot(c, mask);
        if (!TestChannelBit(unsigned(c), mask) || slot < 0)
            continue;
        const float v = base + 10.0f * float(c);
        m->maxValues[std::size_t(slot)] = v + 2;
        m->avgValues[std::size_t(slot)] = v;
        m->minValues[std::size_t(slot)] = v - 2;
    }
    return m;
}

// The first series titled `title`, or null.
inline const platform::ChartSeries* findSeries(const platform::Chart& chart, const QString& title)
{
    for (int i = 0; i < chart.seriesCount(); ++i)
        if (chart.series(i).title() == title)
            return &chart.series(i);
    return nullptr;
}

// Counts `n` records of `tag` as the log window's survey would: its own counter, else its
// voltage counter.
inline void countKind(RecordCountArray& counts, std::uint8_t tag, int n)
{
    const KindCounters c = CountersOfKind(tag);
    counts[std::size_t(c.all >= 0 ? c.all : c.voltage)] += n;
}

template<class T> T* event(std::uint8_t tag, double time, int channel)
{
    auto* e = static_cast<T*>(MakeRecord(tag).release());
    e->time = time;
    e->channel = std::uint8_t(channel);
    return e;
}

class TestLog {
public:
    TestLog()
    {
        config.instrumentType = Instrument::Logger6280;
        config.Topol = 0;
        config.NomFa = 'E';
        config.VNom = 230.0f;
        for (int i = 0; i < 15; ++i)
            colors[std::size_t(i)] = 0x100000 * (i + 1);
        for (int c = 0; c < charts::kChartsPerPanel; ++c)
            panel.Visible[c] = panel.Creado[c] = true;
    }

    void add(Base* record) { records.Add(RecordPtr(record)); }

    charts::BuilderContext& context(double from = kStart - 1, double to = kStart + 1)
    {
        cache = std::make_unique<CacheManager>(from, to, &records);
        ctx.config = &config;
        ctx.records = &records;
        ctx.cache = cache.get();
        ctx.panel = &panel;
        ctx.colors = colors;
        ctx.channels.fill(true);
        ctx.channels[charts::Canal12] = ctx.channels[charts::Canal23] =
            ctx.channels[charts::Canal31] = false;
        return ctx;
    }

    Configuration config;
    qz::vector records;
    charts::GraficosPanel panel;
    std::array<std::int32_t, 15> colors {};
    std::unique_ptr<CacheManager> cache;
    charts::BuilderContext ctx;
};

} // namespace buildertest
