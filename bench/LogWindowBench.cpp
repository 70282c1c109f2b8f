// Opening a generated log of a million records up to a prepared log window, offscreen: the
// whole road, and its two halves (reading the file, preparing the views); beside them, reading
// the file's bytes alone as `cat` does.
#include "app/LogOpening.h"
#include "app/LogOpeningHost.h"
#include "app/LogOpeningWzd.h"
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

#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t logSize = 1'000'000;
constexpr double interval = 1.0 / 86400; // one record a second

// A three-phase recording: voltages and currents, power, frequency and energy in turn.
Base* Record(std::uint32_t i)
{
    const double time = 45000 + i * interval;
    switch (i % 4) {
    case 0:
    case 1: {
        auto* m = new Medida();
        m->channelMask = 0x77;
        m->sizeArrays(6);
        for (int c = 0; c < 6; ++c)
            m->maxValues[c] = m->avgValues[c] = m->minValues[c] = 230.0F + static_cast<float>(c);
        m->time = time;
        return m;
    }
    case 2: {
        auto* p = new PActiva();
        p->channelMask = 0x0F;
        p->sizeArrays(4);
        for (int c = 0; c < 4; ++c)
            p->maxValues[c] = p->avgValues[c] = p->minValues[c] = -25'000.0F;
        p->time = time;
        return p;
    }
    default: {
        auto* f = new Frecuencia();
        f->maxValue = f->avgValue = f->minValue = 50.0F;
        f->time = time;
        return f;
    }
    }
}

struct Fixture {
    QTemporaryDir dir;
    QString path;
};

// The log is written once, as the program writes it.
const Fixture& GeneratedLog()
{
    static const auto fixture = [] {
        auto f = std::make_unique<Fixture>();
        LogOpeningHost host;
        TVen window(host);
        window.Config.instrumentType = Instrument::Logger6280;
        window.Config.Topol = 1;
        for (std::uint32_t i = 0; i < logSize; ++i)
            window.Records.Add(RecordPtr(Record(i)));
        f->path = f->dir.filePath(QStringLiteral("million.wzd"));
        if (!WriteWzdLog(f->path, window))
            f->path.clear();
        return f;
    }();
    return *fixture;
}

QString GeneratedLogPath(benchmark::State& state)
{
    const QString path = GeneratedLog().path;
    if (path.isEmpty())
        state.SkipWithError("the log could not be written");
    return path;
}

void ReportPeakMemory(benchmark::State& state)
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The file's bytes from the page cache into a buffer, a megabyte at a time.
void BM_CatMillionRecordLog(benchmark::State& state)
{
    const QString path = GeneratedLogPath(state);
    if (path.isEmpty())
        return;
    std::vector<char> buffer(1 << 20);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const int fd = open(path.toLocal8Bit().constData(), O_RDONLY);
        for (ssize_t got = 0; fd >= 0 && (got = read(fd, buffer.data(), buffer.size())) > 0;)
            bytes += got;
        if (fd >= 0)
            close(fd);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_CatMillionRecordLog)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadMillionRecordLog(benchmark::State& state)
{
    const QString path = GeneratedLogPath(state);
    if (path.isEmpty())
        return;
    LogOpeningHost host;
    for (auto _ : state) {
        auto window = std::make_unique<TVen>(host);
        benchmark::DoNotOptimize(ReadWzdLog(path, *window));
        state.PauseTiming();
        window.reset();
        // As the program does when a log window closes.
        platform::releaseKeptLargeBlocks();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * logSize);
    ReportPeakMemory(state);
}
BENCHMARK(BM_ReadMillionRecordLog)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrepareMillionRecordLog(benchmark::State& state)
{
    const QString path = GeneratedLogPath(state);
    if (path.isEmpty())
        return;
    LogOpeningHost host;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<TVen>(host);
        ReadWzdLog(path, *window);
        state.ResumeTiming();
        window->PrepararVistas();
        state.PauseTiming();
        window.reset();
        // As the program does when a log window closes.
        platform::releaseKeptLargeBlocks();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * logSize);
    ReportPeakMemory(state);
}
BENCHMARK(BM_PrepareMillionRecordLog)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenMillionRecordLogToPreparedWindow(benchmark::State& state)
{
    const QString path = GeneratedLogPath(state);
    if (path.isEmpty())
        return;
    LogOpeningHost host;
    LogOpening opening(host);
    for (auto _ : state) {
        std::unique_ptr<TVen> window(opening.OpenChosenFile(path));
        benchmark::DoNotOptimize(window.get());
        state.PauseTiming();
        window.reset();
        // As the program does when a log window closes.
        platform::releaseKeptLargeBlocks();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * logSize);
    ReportPeakMemory(state);
}
BENCHMARK(BM_OpenMillionRecordLogToPreparedWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
