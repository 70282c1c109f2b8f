// Opening a logger log with many short transients against the same log without them,
// offscreen: the file read and the window prepared, then the Voltage and Current page (whose
// transient marks come from the record cache) and the Transients page shown. Each case reports
// its wall time and the memory it took at its peak above what the process held before it.
// LUMARIX_BENCH_RECORDS trend records (a million unless set) and LUMARIX_BENCH_TRANSIENTS
// transients (100,000 unless set), each on three voltage channels of 64 samples. With
// LUMARIX_BENCH_LOG_DIR set the logs are kept there, so that another build opens the same files.
#include "PeakMemory.h"
#include "QtBenchEnvironment.h"
#include "SyntheticRecords.h"
#include "app/LogOpening.h"
#include "app/LogOpeningHost.h"
#include "logfile/WzdWriter.h"
#include "logview/PageTable.h"
#include "logwindow/TVen.h"
#include "model/LogDocument.h"
#include "model/Records.h"
#include "platform/core/LargeBlockAllocator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

namespace {

constexpr double kSecond = 1.0 / 86400;
constexpr std::uint32_t kSamples = 64;

std::uint32_t TransientCount()
{
    std::uint32_t n = 0;
    if (const char* text = std::getenv("LUMARIX_BENCH_TRANSIENTS"))
        std::from_chars(text, text + std::strlen(text), n);
    return n > 0 ? n : 100'000u;
}

Transitorio* ShortTransient(double time, std::uint32_t i)
{
    auto* t = new Transitorio();
    t->time = time;
    t->channelMask = 0x07;
    t->sampleCount = kSamples;
    for (std::size_t c = 0; c < 3; ++c) {
        t->samples[c].resize(kSamples);
        for (std::uint32_t k = 0; k < kSamples; ++k)
            t->samples[c][k] = float((k * 37 + i + c * 11) % 2000) - 1000.0f;
    }
    return t;
}

// A trend record a second, and the transients spread evenly among them.
bool WriteLog(const QString& path, std::uint32_t transients)
{
    LogDocument log;
    log.Config.instrumentType = Instrument::Logger6280;
    log.Config.Topol = 1;
    log.Config.interval = kSecond;
    const std::uint32_t records = bench::RecordCount();
    std::uint32_t added = 0;
    for (std::uint32_t i = 0; i < records; ++i) {
        const double time = 45000 + i * kSecond;
        log.Records.Add(RecordPtr(bench::TrendRecord(time, i)));
        for (; std::uint64_t(added) * records < std::uint64_t(i + 1) * transients; ++added)
            log.Records.Add(RecordPtr(ShortTransient(time + kSecond / 2, added)));
    }
    return static_cast<bool>(logfile::SaveWzdFile(QFile::encodeName(path).toStdString(), log));
}

// Written once into LUMARIX_BENCH_LOG_DIR when set, where a later run (of another build) finds
// it, else into a folder of this run.
QString GeneratedLog(bool withTransients)
{
    static QTemporaryDir scratch;
    const QString folder = qEnvironmentVariableIsEmpty("LUMARIX_BENCH_LOG_DIR")
        ? scratch.path()
        : qEnvironmentVariable("LUMARIX_BENCH_LOG_DIR");
    const std::uint32_t transients = withTransients ? TransientCount() : 0;
    const QString path = QDir(folder).filePath(
        QStringLiteral("transients-%1-%2.wzd").arg(bench::RecordCount()).arg(transients));
    if (!QFileInfo::exists(path) && !WriteLog(path, transients))
        return {};
    return path;
}

// The peak of resident memory starts again from what is resident now.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_OpenLogWithTransients(benchmark::State& state)
{
    const bool withTransients = state.range(0) == 1;
    const QString path = GeneratedLog(withTransients);
    if (path.isEmpty()) {
        state.SkipWithError("the log could not be written");
        return;
    }
    LogOpeningHost host;
    LogOpening opening(host);
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        platform::releaseKeptLargeBlocks();
        ResetPeak();
        const double before = residentMiB();
        state.ResumeTiming();
        std::unique_ptr<TVen> window(opening.OpenChosenFile(path));
        if (!window) {
            state.SkipWithError("the log could not be opened");
            return;
        }
        if (state.range(1) == 1) {
            window->HojaPestanyas->setCurrentIndex(LogPage::VoltsAmps);
            window->HojaPestanyas->setCurrentIndex(LogPage::Transients);
        }
        state.PauseTiming();
        peak = std::max(peak, peakMiB() - before);
        window.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = peak;
    state.counters["file_MB"] = double(QFile(path).size()) / 1e6;
    state.counters["transients"] = withTransients ? TransientCount() : 0;
}
// Arguments: transients (0, 1), pages shown after the opening (0, 1).
BENCHMARK(BM_OpenLogWithTransients)
    ->ArgNames({ "transients", "pages" })
    ->ArgsProduct({ { 0, 1 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace
