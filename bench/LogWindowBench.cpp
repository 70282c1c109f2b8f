// Opening a generated log up to a prepared log window, offscreen: the whole road, and its two
// halves (reading the file, preparing the views); beside them, reading the file's bytes alone
// as `cat` does. Two logs of LUMARIX_BENCH_RECORDS records (a million unless set): a logger's
// wzd file (argument 0) and an analyser's wzdx file of phase-to-neutral and phase-to-phase
// voltages and currents (argument 1), whose records stay in the file until used.
#include "QtBenchEnvironment.h"
#include "SyntheticRecords.h"
#include "app/LogOpening.h"
#include "app/LogOpeningHost.h"
#include "app/LogOpeningWzd.h"
#include "logfile/WzdxFile.h"
#include "logwindow/TVen.h"
#include "model/Records.h"
#include "platform/core/LargeBlockAllocator.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Record times are counted in days, so a million logger records at this step span about 11.6 days.
constexpr double interval = 1.0 / 86400; // one record a second

enum LogKind { Logger, Analyser };

// A three-phase recording: voltages and currents, power, frequency and energy in turn.
RecordPtr LoggerRecord(RecordArena& arena, std::uint32_t i)
{
    const double time = 45000 + i * interval;
    // Half the records are Medida and a quarter each PActiva and Frecuencia: a million gives
    // 500,000, 250,000 and 250,000.
    switch (i % 4) {
    case 0:
    case 1: {
        auto m = arena.New<Medida>();
        // The set bits of the mask match the size given to the arrays: 0x77 has six, and 0x0F
        // below has four.
        m->channelMask = 0x77;
        m->sizeArrays(6);
        for (int c = 0; c < 6; ++c)
            m->maxValues[c] = m->avgValues[c] = m->minValues[c] = 230.0F + static_cast<float>(c);
        m->time = time;
        return m;
    }
    case 2: {
        auto p = arena.New<PActiva>();
        p->channelMask = 0x0F;
        p->sizeArrays(4);
        for (int c = 0; c < 4; ++c)
            p->maxValues[c] = p->avgValues[c] = p->minValues[c] = -25'000.0F;
        p->time = time;
        return p;
    }
    default: {
        auto f = arena.New<Frecuencia>();
        f->maxValue = f->avgValue = f->minValue = 50.0F;
        f->time = time;
        return f;
    }
    }
}

// An analyser in wye wiring, each second its phase-to-neutral voltages, phase-to-phase
// voltages and currents.
RecordPtr AnalyserRecord(std::uint32_t i)
{
    RecordPtr record;
    switch (i % 3) {
    case 0:
        record.reset(new RMSVoltPhN(Instrument::AnalyserQ56, 0));
        break;
    case 1:
        record.reset(new RMSVoltPhPh(Instrument::AnalyserQ56, 0));
        break;
    default:
        record.reset(new RMSCurrent(Instrument::AnalyserQ56, 0));
        break;
    }
    // The cast needs each kind made above to derive from Medida. The arrays are not sized here, so
    // the loop takes its bound from the channel count the record already has.
    auto& m = static_cast<Medida&>(*record);
    m.time = 45000 + (i / 3) * interval;
    for (int c = 0; c < m.channelCount; ++c) {
        const float level = i % 3 == 2 ? 100.0F : 230.0F + static_cast<float>(i % 3) * 170.0F;
        m.avgValues[c] = level + static_cast<float>(i % 7);
        m.maxValues[c] = m.avgValues[c] + 2;
        m.minValues[c] = m.avgValues[c] - 2;
    }
    return record;
}

// The folder is deleted with its QTemporaryDir, so a Fixture has to live as long as its path is
// used. An empty path means the log could not be written.
struct Fixture {
    QTemporaryDir dir;
    QString path;
};

// Each log is written once, as the program writes it.
const Fixture& GeneratedLog(LogKind kind)
{
    // Builds the log in a window that is gone when the lambda returns, so what outlasts it is the
    // file and its Fixture. The host is declared before the window because it must outlive it.
    static const auto make = [](LogKind k) {
        auto f = std::make_unique<Fixture>();
        LogOpeningHost host;
        TVen window(host);
        if (k == Logger) {
            window.Config.instrumentType = Instrument::Logger6280;
            window.Config.Topol = 1;
            for (std::uint32_t i = 0; i < bench::RecordCount(); ++i)
                window.Records.Add(LoggerRecord(window.Records.Arena(), i));
            f->path = f->dir.filePath(QStringLiteral("logger.wzd"));
            if (!WriteWzdLog(f->path, window.View))
                f->path.clear();
        } else {
            window.Config.instrumentType = Instrument::AnalyserQ56;
            window.Config.Topol = 0;
            window.Config.interval = 600 * interval;
            for (std::uint32_t i = 0; i < bench::RecordCount(); ++i)
                window.Records.Add(AnalyserRecord(i));
            f->path = f->dir.filePath(QStringLiteral("analyser.wzdx"));
            if (!SaveWzdx(window.Document, f->path.toStdString()))
                f->path.clear();
        }
        return f;
    };
    // Static locals are set on first use and kept for the rest of the run. This one stands above
    // the test, so asking for the analyser's log writes the logger's too, but asking for the
    // logger's never writes the analyser's.
    static const auto logger = make(Logger);
    if (kind == Logger)
        return *logger;
    static const auto analyser = make(Analyser);
    return *analyser;
}

LogKind KindOf(const benchmark::State& state)
{
    return state.range(0) == 1 ? Analyser : Logger;
}

// Called ahead of the timing loops, so generating a log is not timed. On failure it marks the
// benchmark as skipped and returns an empty path, on which the callers return at once.
QString GeneratedLogPath(benchmark::State& state)
{
    const QString path = GeneratedLog(KindOf(state)).path;
    if (path.isEmpty())
        state.SkipWithError("the log could not be written");
    return path;
}

// The suffix picks the reader, so it must agree with the file names given in GeneratedLog.
bool ReadLog(const QString& path, TVen& window)
{
    return path.endsWith(QLatin1String(".wzdx"))
        ? static_cast<bool>(LoadWzdx(window.Document, path.toStdString()))
        : ReadWzdLog(path, window.View);
}

// On Linux ru_maxrss is in KiB and is the highest value of the whole process so far. It never
// falls, so a later case also shows the peak of earlier ones and of generating the logs.
void ReportSizes(benchmark::State& state, const QString& path)
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["records"] = bench::RecordCount();
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / 1e6;
    state.SetItemsProcessed(state.iterations() * bench::RecordCount());
}

// The file's bytes from the page cache into a buffer, a megabyte at a time.
void BM_CatLog(benchmark::State& state)
{
    const QString path = GeneratedLogPath(state);
    if (path.isEmpty())
        return;
    std::vector<char> buffer(1 << 20);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const int fd = open(path.toLocal8Bit().constData(), O_RDONLY);
        // Testing the descriptor first keeps read from being called after a failed open. Both end
        // of file (0) and an error (-1) end the loop.
        for (ssize_t got = 0; fd >= 0 && (got = read(fd, buffer.data(), buffer.size())) > 0;)
            bytes += got;
        if (fd >= 0)
            close(fd);
    }
    // The sum runs over all iterations, which is what the library expects when it works out a
    // rate.
    state.SetBytesProcessed(bytes);
    ReportSizes(state, path);
}

void BM_ReadLog(benchmark::State& state)
{
    const QString path = GeneratedLogPath(state);
    if (path.isEmpty())
        return;
    LogOpeningHost host;
    for (auto _ : state) {
        // Constructing the window is part of the time here, unlike in BM_PrepareLog.
        auto window = std::make_unique<TVen>(host);
        if (!ReadLog(path, *window))
            state.SkipWithError("the log could not be read");
        // Freeing a long log takes time of its own, so it is kept out of the figure. The window
        // goes first, so that what it frees has been given back before the kept blocks are
        // released.
        state.PauseTiming();
        window.reset();
        // As the program does when a log window closes.
        platform::releaseKeptLargeBlocks();
        state.ResumeTiming();
    }
    ReportSizes(state, path);
}

void BM_PrepareLog(benchmark::State& state)
{
    const QString path = GeneratedLogPath(state);
    if (path.isEmpty())
        return;
    LogOpeningHost host;
    for (auto _ : state) {
        state.PauseTiming();
        // A new window is filled in every round, so PrepararVistas, the one timed call, never
        // meets views that are already prepared.
        auto window = std::make_unique<TVen>(host);
        if (!ReadLog(path, *window))
            state.SkipWithError("the log could not be read");
        state.ResumeTiming();
        window->PrepararVistas();
        state.PauseTiming();
        window.reset();
        platform::releaseKeptLargeBlocks();
        state.ResumeTiming();
    }
    ReportSizes(state, path);
}

void BM_OpenLogToPreparedWindow(benchmark::State& state)
{
    const QString path = GeneratedLogPath(state);
    if (path.isEmpty())
        return;
    LogOpeningHost host;
    LogOpening opening(host);
    for (auto _ : state) {
        // The unique_ptr takes ownership of the opened window, and null stands for a failed
        // opening.
        std::unique_ptr<TVen> window(opening.OpenChosenFile(path));
        if (!window)
            state.SkipWithError("the log could not be opened");
        state.PauseTiming();
        window.reset();
        platform::releaseKeptLargeBlocks();
        state.ResumeTiming();
    }
    ReportSizes(state, path);
}

// Argument 0 is the logger's log and 1 the analyser's, as KindOf reads them. Real time is reported
// so that waiting for the file counts as well as CPU work.
void Cases(benchmark::internal::Benchmark* b)
{
    // Each reads the log's file.
    b->ArgName("analyser")
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
}
BENCHMARK(BM_CatLog)->Apply(Cases);
BENCHMARK(BM_ReadLog)->Apply(Cases);
BENCHMARK(BM_PrepareLog)->Apply(Cases);
BENCHMARK(BM_OpenLogToPreparedWindow)->Apply(Cases);

} // namespace

int main(int argc, char** argv)
{
    // Declared before the application because Qt settles its platform plugin while QApplication is
    // being constructed.
    const bench::QtBenchEnvironment environment;
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Has to run while the application still exists, since widgets must not outlive their
    // QApplication.
    bench::DropKeptObjects();
    return 0;
}
