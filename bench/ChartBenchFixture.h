#pragma once
// A log as the chart builders see it (configuration, records, panel, record counts and cache,
// wired into one builder context), shared by the chart benchmarks.
#include "charts/BuilderContext.h"
#include "charts/GraficosPanel.h"
#include "logview/RecordSurvey.h"
#include "model/CacheManager.h"
#include "model/Configuration.h"
#include "model/RecordList.h"
#include "platform/chart/Chart.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace bench {

struct ChartBenchLog {
    Configuration config;
    qz::vector records;
    charts::GraficosPanel panel;
    RecordCountArray counts {};
    std::unique_ptr<CacheManager> cache;
    charts::BuilderContext context;

    ChartBenchLog()
    {
        context.config = &config;
        context.records = &records;
        context.panel = &panel;
        context.recordCounts = &counts;
    }
    ChartBenchLog(const ChartBenchLog&) = delete;
    ChartBenchLog& operator=(const ChartBenchLog&) = delete;

    void showCharts(int count = charts::kChartsPerPanel)
    {
        for (int c = 0; c < count; ++c)
            panel.Visible[c] = panel.Creado[c] = true;
    }

    // The survey's count of each kind, as the log window has it after reading the log.
    void countKinds(std::initializer_list<std::uint8_t> kinds)
    {
        for (std::uint8_t kind : kinds)
            counts[std::size_t(CountersOfKind(kind).all)] = records.CountOfKind(kind);
    }

    // A cache over the window, as the log window makes when its window changes.
    void window(double from, double to)
    {
        cache = std::make_unique<CacheManager>(from, to, &records);
        context.cache = cache.get();
    }
    void wholeLog() { window(records.FirstTime(), records.LastTime()); }
};

// The printer's path: the chart painted into an image, without the event loop.
inline void drawInto(platform::Chart& chart, QImage& image)
{
    QPainter painter(&image);
    chart.render(painter, image.rect());
}

} // namespace bench
