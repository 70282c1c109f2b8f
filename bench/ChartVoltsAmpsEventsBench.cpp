// The Voltage and Current page of a logger log of a million one-second records with range(0)
// dips and swells spread over it (200,000: a band of triangles along every voltage chart), its
// eight charts built for the whole log and drawn, as a page switch or a redraw does (the
// counters split the two: the drawing places the values); beside
// BM_ChartDenseEventValues, which places a few hundred values on one chart. Charts of a
// 1600 x 1000 window (range(1) 0) or of the default 1024 x 700 one (1). Every event value the
// drawing could place is looked for; the counters say how many triangles and values stand.
#include "ChartBenchFixture.h"
#include "charts/ChannelExtracts.h"
#include "charts/VoltageCurrent.h"
#include "model/Dip.h"
#include "model/Medida.h"
#include "model/RecordOperations.h"
#include "model/Records.h"
#include "platform/core/FormatDateTime.h"

#include <benchmark/benchmark.h>

#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace {

constexpr int kEventsLogRecords = 1'000'000;
constexpr double kEventsLogSecond = 1.0 / 86400.0;
constexpr std::uint8_t kEventsLogChannels = 0xF7; // V1-V3, I1-I4

struct EventsLog : bench::ChartBenchLog {
    std::array<std::int32_t, 15> colors {};

    explicit EventsLog(int events)
    {
        config.instrumentType = Instrument::Logger6280;
        config.Topol = 0;
        config.NomFa = 'E';
        config.VNom = 230;
        config.interval = kEventsLogSecond;
        const double start = platform::encodeDateTime(2024, 3, 1).value();
        const int every = events > 0 ? std::max(1, kEventsLogRecords / events) : 0;
        int added = 0;
        unsigned noise = 12345u;
        for (int i = 0; i < kEventsLogRecords; ++i) {
            const double t = start + i * kEventsLogSecond;
            if (every > 0 && i % every == every / 2 && added < events) {
                // Depths and heights vary, so neighbouring triangles stand at other heights.
                const bool dip = added % 2 == 0;
                auto* event =
                    static_cast<Dip*>(MakeRecord(dip ? Dip::KindTag : Swell::KindTag).release());
                event->time = t;
                event->channel = std::uint8_t(added % 3);
                event->channelMask = std::uint8_t(1U << event->channel);
                event->duration = 0.2 * kEventsLogSecond;
                event->extremeValue =
                    dip ? 120.0f + float(added * 7 % 90) : 255.0f + float(added * 3 % 20);
                records.Add(RecordPtr(event));
                ++added;
                continue;
            }
            auto* m = static_cast<Medida*>(MakeRecord(Medida::KindTag).release());
            m->time = t;
            m->channelMask = kEventsLogChannels;
            m->channelCount = std::popcount(kEventsLogChannels);
            m->sizeArrays(m->channelCount);
            const double day = std::sin(i * kEventsLogSecond * 2 * M_PI);
            for (int s = 0; s < m->channelCount; ++s) {
                noise = noise * 1103515245u + 12345u;
                const double base = s < 3 ? 230.0 + 3.0 * day + s : 100.0 + 40.0 * day + 5 * s;
                const double value = base + ((noise >> 16) % 100) / 100.0;
                const double spread = s < 3 ? 2.0 : 15.0;
                m->avgValues[std::size_t(s)] = float(value);
                m->maxValues[std::size_t(s)] = float(value + spread);
                m->minValues[std::size_t(s)] = float(value - spread);
            }
            records.Add(RecordPtr(m));
        }
        countKinds({ Medida::KindTag, Dip::KindTag, Swell::KindTag });
        showCharts();
        wholeLog();
        context.colors = colors;
        context.channels.fill(true);
        context.channels[charts::Canal12] = context.channels[charts::Canal23] =
            context.channels[charts::Canal31] = false;
    }
};

EventsLog& eventsLog(int events)
{
    static std::map<int, std::unique_ptr<EventsLog>> logs;
    std::unique_ptr<EventsLog>& log = logs[events];
    if (!log)
        log = std::make_unique<EventsLog>(events);
    return *log;
}

void BM_ChartVoltsAmpsEvents(benchmark::State& state)
{
    EventsLog& log = eventsLog(int(state.range(0)));
    // A chart's size on the page: eight stacked in the window's page.
    const QSize size = state.range(1) == 1 ? QSize(900, 62) : QSize(1480, 104);
    std::array<std::unique_ptr<platform::Chart>, charts::kChartsPerPanel> charts;
    QImage image(size, QImage::Format_RGB32);
    charts::VoltsAmpsData data;
    data.medidaV = data.medidaA = true;
    const double from = log.records.FirstTime();
    const double to = log.records.LastTime();
    double buildMs = 0;
    double drawMs = 0;
    const auto since = [](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t)
            .count();
    };
    for (auto _ : state) {
        // A page switch builds its charts anew, the channels cut in one pass for all of them.
        auto t = std::chrono::steady_clock::now();
        charts::ChannelExtracts extracts;
        log.context.extracts = &extracts;
        for (int c = 0; c < charts::kChartsPerPanel; ++c) {
            auto& chart = charts[std::size_t(c)];
            chart = std::make_unique<platform::Chart>();
            chart->resize(size);
            charts::VoltsAmpsOptions options {};
            charts::GraficarVoltsAmps(*chart, log.context, options, data, c, from, to, c == 0);
        }
        log.context.extracts = nullptr;
        buildMs += since(t);
        t = std::chrono::steady_clock::now();
        for (const auto& chart : charts)
            bench::drawInto(*chart, image);
        drawMs += since(t);
    }
    const auto n = double(state.iterations());
    state.counters["build_ms"] = buildMs / n;
    state.counters["draw_ms"] = drawMs / n;
    std::size_t triangles = 0;
    std::size_t shown = 0;
    for (const auto& chart : charts)
        for (int s = 0; s < chart->seriesCount(); ++s) {
            const platform::ChartSeries& series = chart->series(s);
            if (series.title() != QStringLiteral("Dip") &&
                series.title() != QStringLiteral("Swell"))
                continue;
            std::set<long> columns;
            for (std::size_t i = 0; i < series.count(); ++i) {
                columns.insert(long(std::floor(chart->bottomAxis().pixelOf(series.x(i)))));
                shown += series.markBox(i).has_value();
            }
            triangles += columns.size();
        }
    state.counters["triangles"] = double(triangles);
    state.counters["values_shown"] = double(shown);
}
BENCHMARK(BM_ChartVoltsAmpsEvents)
    ->ArgNames({ "events", "default_window" })
    ->ArgsProduct({ { 0, 200'000 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond);

} // namespace
