// The Voltage and Current page of a three-phase log of a million trend records: opening it
// (indexing, the first cache, building and laying out the page), drawing it offscreen,
// redrawing it for a window of one day, and the peak memory; the same for an analyser log of
// a million phase-to-neutral, phase-to-phase and current records. --sample=<folder> writes the page
// with all channels and with one as PNG pictures for a look by eye; --log=<file.wzd> saves a
// log of the same kind (with --analyser an analyser's, as <file.wzdx>) for opening in the program:
// two days, or --records=<n> records;
// --tour=<folder> shows such a log (the analyser's with --analyser) and saves the page at
// whole-log, hour and scrolled spans. LUMARIX_BENCH_RECORDS=<n> sets the size of the benchmarks'
// logs (a million by default). The records sit in the log's arena, as the file readers put them.
// The events cases open the logger's log with and without LUMARIX_BENCH_EVENTS=<n> dips and
// swells (200,000 by default), or with LUMARIX_BENCH_TRANSIENTS=<n> transients (100,000 by
// default), and time the first page, a page switch, a resize and the Events box; --events=<n>
// adds as many dips and swells to the logs --log and --tour write.
#include "PeakMemory.h"
#include "QtBenchEnvironment.h"
#include "charts/BuilderContext.h"
#include "charts/GraficosPanel.h"
#include "charts/PanelHost.h"
#include "logfile/WzdWriter.h"
#include "logfile/WzdxFile.h"
#include "logview/PageTable.h"
#include "logwindow/LogWindowHost.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/LogWindowPage.h"
#include "model/CacheManager.h"
#include "model/RecordOperations.h"
#include "model/Records.h"
#include "platform/chart/ChartHeap.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/LargeBlockAllocator.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The size of the benchmarks' logs.
int benchRecords()
{
    static const int records = [] {
        const char* set = std::getenv("LUMARIX_BENCH_RECORDS");
        const int n = set ? std::atoi(set) : 0;
        return n > 0 ? n : 1'000'000;
    }();
    return records;
}
// A count the environment sets, else `fallback`.
int countFromEnvironment(const char* name, int fallback)
{
    const char* set = std::getenv(name);
    const int n = set ? std::atoi(set) : -1;
    return n >= 0 ? n : fallback;
}
// Dips and swells of the events cases.
int benchEvents()
{
    static const int events = countFromEnvironment("LUMARIX_BENCH_EVENTS", 200'000);
    return events;
}
// Transients of the events cases.
int benchTransients()
{
    static const int transients = countFromEnvironment("LUMARIX_BENCH_TRANSIENTS", 100'000);
    return transients;
}
constexpr double kSecond = 1.0 / 86400.0;
constexpr std::uint8_t kChannels = 0xF7; // the logger's wye wiring: V1-V3 and I1-I4
const QSize kWindowSize(1600, 1000);

// A colour for every colour table entry, so the sample shows distinct series.
class SampleColors final : public charts::PanelHost {
public:
    SampleColors() { table_.fill(charts::kColorNeverSet); }
    int pageOfSheet(const QWidget* sheet) const override
    {
        // Charts sit inside their page's sheet.
        for (const QWidget* w = sheet; w; w = w->parentWidget())
            if (w->objectName() == QStringLiteral("HojaVoltsAmps"))
                return 2;
        return -1;
    }
    std::span<std::uint32_t, charts::kColorTableSize> colorTable() override { return table_; }
    std::uint32_t defaultColor(int entry) const override
    {
        // Max red, Avg black, Min blue for voltages; darker shades for currents.
        static constexpr std::uint32_t kTriples[5][3] = { { 0x0000FF, 0x000000, 0xFF0000 },
            { 0x000080, 0x404040, 0x800000 }, { 0x008000, 0x008080, 0x808000 },
            { 0x800080, 0x808080, 0x008000 }, { 0x004080, 0x408000, 0x800040 } };
        return entry < 15 ? kTriples[entry / 3][entry % 3] : 0;
    }
    QMenu* chartPopupMenu() const override { return nullptr; }
    void refreshActiveLog() override { }
    void switchCursorsOn() override { }

private:
    std::array<std::uint32_t, charts::kColorTableSize> table_ {};
};

// A window on its own whose panels share the sample colours.
class SampleHost final : public LogWindowHost {
public:
    charts::PanelHost* panelHost() const override
    {
        static SampleColors colors;
        return &colors;
    }
};

// The daily swing with some noise of channel c (V1-V3, N, I1-I4) at day fraction `day`.
struct SampleValues {
    unsigned noise = 12345u;
    // Average, maximum and minimum.
    std::array<float, 3> at(int c, double day)
    {
        noise = noise * 1103515245u + 12345u;
        const double jitter = ((noise >> 16) % 100) / 100.0;
        const double base = c < 4 ? 230.0 + 3.0 * day + c : 100.0 + 40.0 * day + 5 * c;
        const double spread = c < 4 ? 2.0 : 15.0;
        return { float(base + jitter), float(base + jitter + spread),
            float(base + jitter - spread) };
    }
};

enum class LogKind { Logger, Analyser };

// An analyser in wye wiring: one record each of phase-to-neutral voltages, phase-to-phase
// voltages and currents a second, `records` in all.
void fillAnalyserLog(TVen& window, int records)
{
    window.Config.instrumentType = Instrument::AnalyserQ56;
    window.Config.Topol = 0;
    window.Config.NomFa = 'E';
    // An analyser's first window spans seven days per ten minutes of its interval: ten minutes
    // open the whole log, as on the logger, though the records come every second.
    window.Config.interval = 600 * kSecond;
    const double start = platform::encodeDateTime(2024, 3, 1).value();
    SampleValues values;
    RecordArena& arena = window.Records.Arena();
    window.Records.Reserve(std::uint32_t(records));
    for (int i = 0; i < records; ++i) {
        const double t = start + (i / 3) * kSecond;
        Medida* m = nullptr;
        int firstChannel = 0;
        switch (i % 3) {
        case 0:
            m = arena.New<RMSVoltPhN>(Instrument::AnalyserQ56, 0).release();
            break;
        case 1:
            m = arena.New<RMSVoltPhPh>(Instrument::AnalyserQ56, 0).release();
            break;
        default:
            m = arena.New<RMSCurrent>(Instrument::AnalyserQ56, 0).release();
            firstChannel = 4;
        }
        m->time = t;
        const double day = std::sin((t - start) * 2 * M_PI);
        for (int s = 0; s < m->channelCount; ++s) {
            const auto [avg, max, min] = values.at(firstChannel + s, day);
            m->avgValues[std::size_t(s)] = avg;
            m->maxValues[std::size_t(s)] = max;
            m->minValues[std::size_t(s)] = min;
        }
        window.Records.Add(RecordPtr(m));
    }
}

// One trend record a second of a wye logger: V1-V3 and four currents, a daily swing and some
// noise; a dip, a swell (on V1) and an interruption a day; `events` more dips and swells
// spread over the log, on V1-V3 in turn, each in place of a second's record; `transients` more,
// each on V1-V3 with 64 samples a channel, half a second after a record.
void fillLog(TVen& window, int records, int events = 0, int transients = 0)
{
    window.Config.instrumentType = Instrument::Logger6280;
    window.Config.Topol = 0;
    window.Config.NomFa = 'E';
    // One record a second; the time bar and zoom steps count in it.
    window.Config.interval = kSecond;
    const double start = platform::encodeDateTime(2024, 3, 1).value();
    SampleValues values;
    RecordArena& arena = window.Records.Arena();
    // A record a second and three events a day.
    window.Records.Reserve(std::uint32_t(records + records / 28800 + 3 + transients));
    const int every = events > 0 ? std::max(1, records / events) : 0;
    int added = 0;
    int transientsAdded = 0;
    for (int i = 0; i < records; ++i) {
        const double t = start + i * kSecond;
        for (; std::int64_t(transientsAdded) * records < std::int64_t(i) * transients;
             ++transientsAdded) {
            constexpr std::uint32_t kSamples = 64;
            auto* transient = static_cast<Transitorio*>(arena.Make(Transitorio::KindTag).release());
            transient->time = t - kSecond / 2;
            transient->channelMask = 0x07;
            transient->sampleCount = kSamples;
            for (std::size_t c = 0; c < 3; ++c) {
                transient->samples[c].resize(kSamples);
                for (std::uint32_t k = 0; k < kSamples; ++k)
                    transient->samples[c][k] = float((k * 37 + c * 11) % 2000) - 1000.0f;
            }
            window.Records.Add(RecordPtr(transient));
        }
        if (every > 0 && i % every == every / 2 && added < events) {
            // Depths and heights vary, so neighbouring marks differ.
            const bool dip = added % 2 == 0;
            auto* event = static_cast<Dip*>(arena.Make(dip ? 68 : 80).release());
            event->time = t;
            event->channel = std::uint8_t(added % 3);
            event->duration = 0.2 * kSecond;
            event->extremeValue =
                dip ? 120.0f + float(added * 7 % 90) : 255.0f + float(added * 3 % 20);
            window.Records.Add(RecordPtr(event));
            ++added;
            continue;
        }
        auto* m = static_cast<Medida*>(arena.Make(77).release());
        m->time = t;
        m->channelMask = kChannels;
        m->channelCount = std::popcount(kChannels);
        m->sizeArrays(m->channelCount);
        const double day = std::sin((t - start) * 2 * M_PI);
        for (int c = 0, s = 0; c < 8; ++c) {
            if (!((kChannels >> c) & 1U))
                continue;
            const auto slot = std::size_t(s++);
            const auto [avg, max, min] = values.at(c, day);
            m->avgValues[slot] = avg;
            m->maxValues[slot] = max;
            m->minValues[slot] = min;
        }
        window.Records.Add(RecordPtr(m));
        if (i % 86400 == 20000) {
            auto* dip = static_cast<Dip*>(arena.Make(68).release());
            dip->time = t;
            dip->channel = std::uint8_t((i / 86400) % 3);
            dip->extremeValue = 180.0f;
            // The interval of the event records its extreme too (channels 0-2 at slots 0-2).
            m->minValues[dip->channel] = dip->extremeValue;
            window.Records.Add(RecordPtr(dip));
        } else if (i % 86400 == 50000) {
            auto* swell = static_cast<Dip*>(arena.Make(80).release());
            swell->time = t;
            swell->extremeValue = 262.0f;
            m->maxValues[0] = swell->extremeValue;
            window.Records.Add(RecordPtr(swell));
        } else if (i % 86400 == 70000) {
            auto* cut = static_cast<Interrupcion*>(arena.Make(73).release());
            cut->time = t;
            cut->duration = 900 * kSecond;
            window.Records.Add(RecordPtr(cut));
        }
    }
}

// Charts replot at the next turn of the event loop; two turns run the queued layout and the
// plot's own queued replot.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void draw(TVen& window)
{
    settle();
    QImage image(kWindowSize, QImage::Format_RGB32);
    QPainter painter(&image);
    window.render(&painter);
}

void showSpan(TVen& window, double from, double to)
{
    window.WindowStart = from;
    window.WindowEnd = to;
    window.WindowLength = to - from;
    window.Cache =
        std::make_unique<CacheManager>(window.WindowStart, window.WindowEnd, &window.Records);
    window.PageControl->ClearDrawnPages();
    window.PageControl->RedibujarPagina();
}

// Opens the window's views on the Voltage and Current page, which is not the first page of
// every instrument's log.
void prepare(TVen& window)
{
    window.PrepararVistas();
    if (window.IndiceHoja() != LogPage::VoltsAmps)
        window.HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
}

void narrow(TVen& window, double days)
{
    showSpan(window, window.WindowStart, window.WindowStart + days);
}

struct Opened {
    SampleHost host;
    std::unique_ptr<TVen> window = std::make_unique<TVen>(host);
    explicit Opened(int records, LogKind kind = LogKind::Logger, int events = 0, int transients = 0)
    {
        if (kind == LogKind::Analyser)
            fillAnalyserLog(*window, records);
        else
            fillLog(*window, records, events, transients);
        window->resize(kWindowSize);
    }
};

// range(0) chooses the log: 0 the logger's, 1 the analyser's.
LogKind logKind(const benchmark::State& state)
{
    return state.range(0) == 1 ? LogKind::Analyser : LogKind::Logger;
}

void BM_VoltsAmpsOpenAndDraw(benchmark::State& state)
{
    double logMiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = residentMiB();
        auto opened = std::make_unique<Opened>(benchRecords(), logKind(state));
        // The log's own heap: what filling its records took (the first time; later logs
        // reuse heap the earlier one left).
        logMiB = std::max(logMiB, residentMiB() - before);
        state.ResumeTiming();
        prepare(*opened->window);
        draw(*opened->window);
        state.PauseTiming();
        opened.reset();
        // As the program does when a log window closes.
        platform::releaseKeptLargeBlocks();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = peakMiB();
    state.counters["log_MiB"] = logMiB;
}
BENCHMARK(BM_VoltsAmpsOpenAndDraw)
    ->ArgName("analyser")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Redraws for a window of range(1) days from the log's start; 0 keeps the whole log.
void BM_VoltsAmpsRedraw(benchmark::State& state)
{
    Opened opened(benchRecords(), logKind(state));
    prepare(*opened.window);
    draw(*opened.window);
    for (auto _ : state) {
        if (state.range(1) > 0)
            narrow(*opened.window, double(state.range(1)));
        else
            opened.window->PageControl->RedibujarPagina();
        draw(*opened.window);
    }
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_VoltsAmpsRedraw)
    ->ArgNames({ "analyser", "days" })
    ->ArgsProduct({ { 0, 1 }, { 1, 0 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The parts of a redraw: a new cache for the window (the page reads the measurements in
// place, so nothing is copied for it), building the eight charts, drawing them again
// unchanged.
void BM_VoltsAmpsParts(benchmark::State& state)
{
    Opened opened(benchRecords());
    TVen& window = *opened.window;
    prepare(window);
    draw(window);
    double cacheMs = 0;
    double buildMs = 0;
    double drawMs = 0;
    const auto ms = [](auto from) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from)
            .count();
    };
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        window.Cache =
            std::make_unique<CacheManager>(window.WindowStart, window.WindowEnd, &window.Records);
        cacheMs += ms(t);
        t = std::chrono::steady_clock::now();
        window.PageControl->page(LogPage::VoltsAmps).redraw();
        buildMs += ms(t);
        draw(window);
        t = std::chrono::steady_clock::now();
        for (int c = 0; c < charts::kChartsPerPanel; ++c)
            if (window.panel(0).Graficos[c])
                window.panel(0).Graficos[c]->replot();
        draw(window);
        drawMs += ms(t);
    }
    const auto n = double(state.iterations());
    state.counters["cache_ms"] = cacheMs / n;
    state.counters["build_ms"] = buildMs / n;
    state.counters["draw_ms"] = drawMs / n;
}
BENCHMARK(BM_VoltsAmpsParts)->Unit(benchmark::kMillisecond)->Iterations(3);

// The process's peak starts again from what it holds now.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Wall and processor time of a step: on a busy machine the second says what the step costs.
struct StepClock {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    std::clock_t cpu = std::clock();
    void addTo(double& wallMs, double& cpuMs) const
    {
        wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall)
                      .count();
        cpuMs += 1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC;
    }
};

// The logger's log without events (range(0) 0), with its dips and swells (1) or with its
// transients (2), each step as the user takes it: the first page opened and drawn, back to Voltage
// and Current from Summary, the window grown from 1280 x 800 to its full size, the Events box
// unticked and ticked again. page_MiB: the peak above the filled log.
void BM_EventsLog(benchmark::State& state)
{
    const int events = state.range(0) == 1 ? benchEvents() : 0;
    const int transients = state.range(0) == 2 ? benchTransients() : 0;
    enum Step { First, Switch, Resize, EventsOff, EventsOn, Steps };
    static constexpr const char* kNames[Steps] = { "first", "switch", "resize", "events_off",
        "events_on" };
    double wallMs[Steps] = {};
    double cpuMs[Steps] = {};
    double logMiB = 0;
    double pageMiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        platform::releaseKeptLargeBlocks();
        const double before = residentMiB();
        auto opened = std::make_unique<Opened>(benchRecords(), LogKind::Logger, events, transients);
        TVen& window = *opened->window;
        const double filled = residentMiB();
        logMiB = filled - before;
        resetPeak();
        state.ResumeTiming();
        StepClock clock;
        prepare(window);
        draw(window);
        clock.addTo(wallMs[First], cpuMs[First]);
        window.HojaPestanyas->setCurrentIndex(LogPage::Summary);
        draw(window);
        clock = StepClock();
        window.HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
        draw(window);
        clock.addTo(wallMs[Switch], cpuMs[Switch]);
        window.resize(1280, 800);
        draw(window);
        clock = StepClock();
        window.resize(kWindowSize);
        draw(window);
        clock.addTo(wallMs[Resize], cpuMs[Resize]);
        PageController& pages = *window.PageControl;
        for (bool on : { false, true }) {
            clock = StepClock();
            pages.chrome().graph[EventsGraph].checked = on;
            pages.GraphBoxClicked(EventsGraph);
            draw(window);
            clock.addTo(wallMs[on ? EventsOn : EventsOff], cpuMs[on ? EventsOn : EventsOff]);
        }
        state.PauseTiming();
        pageMiB = std::max(pageMiB, peakMiB() - filled);
        opened.reset();
        platform::releaseKeptLargeBlocks();
        state.ResumeTiming();
    }
    const auto n = double(state.iterations());
    state.counters["events"] = events;
    state.counters["transients"] = transients;
    for (int s = 0; s < Steps; ++s) {
        state.counters[std::string(kNames[s]) + "_ms"] = wallMs[s] / n;
        state.counters[std::string(kNames[s]) + "_cpu_ms"] = cpuMs[s] / n;
    }
    state.counters["log_MiB"] = logMiB;
    state.counters["page_MiB"] = pageMiB;
}
BENCHMARK(BM_EventsLog)
    ->ArgName("events")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

bool writeSamples(const std::string& folder)
{
    // Two days at one record a second; then one day, then one channel.
    Opened opened(2 * 86400);
    prepare(*opened.window);
    narrow(*opened.window, 1.0);
    settle();
    bool ok = opened.window->grab().save(QString::fromStdString(folder + "/voltsamps-all.png"));
    PageController& pages = *opened.window->PageControl;
    for (int box : { charts::Canal2, charts::Canal3, charts::Canal4, charts::Canal5, charts::Canal6,
             charts::Canal7, charts::Canal8 }) {
        pages.chrome().channels[std::size_t(box)].checked = false;
        pages.CanalClick(box);
    }
    settle();
    ok = opened.window->grab().save(QString::fromStdString(folder + "/voltsamps-one.png")) && ok;
    return ok;
}

// The page of a log of `records` records as the window shows it on screen: the whole log, an
// hour around the fourth day's dip, the whole log again, that hour scrolled on by half an hour.
bool writeTour(const std::string& folder, int records, LogKind kind, int events)
{
    Opened opened(records, kind, events);
    TVen& window = *opened.window;
    window.show();
    prepare(window);
    const double start = window.WindowStart;
    const double end = window.WindowEnd;
    const double hour = 1.0 / 24.0;
    const double dip = start + (3 * 86400 + 20000) * kSecond;
    bool ok = true;
    const auto shot = [&](const char* name) {
        settle();
        ok = window.grab().save(QString::fromStdString(folder + "/" + name + ".png")) && ok;
    };
    shot("tour-1-whole");
    showSpan(window, dip - hour / 2, dip + hour / 2);
    shot("tour-2-hour");
    showSpan(window, start, end);
    shot("tour-3-whole-again");
    showSpan(window, dip, dip + hour);
    shot("tour-4-scrolled");
    return ok;
}

// A log of one record a second, saved for opening in the program.
// An analyser log goes to wzdx, the only file that holds it.
bool writeLog(const char* path, int records, LogKind kind, int events)
{
    SampleHost host;
    TVen window(host);
    if (kind == LogKind::Analyser) {
        fillAnalyserLog(window, records);
        return static_cast<bool>(SaveWzdx(window.Document, path));
    }
    fillLog(window, records, events);
    return static_cast<bool>(logfile::SaveWzdFile(path, window.Document));
}

} // namespace

int main(int argc, char** argv)
{
    platform::keepFreedChartColumnsInHeap();
    const bench::QtBenchEnvironment environment;
    QApplication app(argc, argv);
    int logRecords = 2 * 86400;
    LogKind kind = LogKind::Logger;
    int logEvents = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--records=", 10) == 0)
            logRecords = std::atoi(argv[i] + 10);
        if (std::strncmp(argv[i], "--events=", 9) == 0)
            logEvents = std::max(0, std::atoi(argv[i] + 9));
        if (std::strcmp(argv[i], "--analyser") == 0)
            kind = LogKind::Analyser;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--log=", 6) == 0) {
            const bool ok = writeLog(argv[i] + 6, logRecords, kind, logEvents);
            std::printf("%s\n", ok ? "log written" : "log failed");
            return ok ? 0 : 1;
        }
        if (std::strncmp(argv[i], "--tour=", 7) == 0) {
            const bool ok = writeTour(argv[i] + 7, logRecords, kind, logEvents);
            std::printf("%s\n", ok ? "tour written" : "tour failed");
            return ok ? 0 : 1;
        }
        if (std::strncmp(argv[i], "--sample=", 9) == 0) {
            const bool ok = writeSamples(argv[i] + 9);
            std::printf("%s\n", ok ? "samples written" : "samples failed");
            return ok ? 0 : 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
