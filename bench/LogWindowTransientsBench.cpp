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
#include <fstream>
#include <memory>

namespace {

// A trend record a second, and the transients spread evenly among them.
bool WriteLog(const QString& path, std::uint32_t transients)
{
    LogDocument log;
    bench::FillTransientLog(log, transients);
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
    const std::uint32_t transients = withTransients ? bench::TransientCount() : 0;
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
    state.counters["transients"] = withTransients ? bench::TransientCount() : 0;
}
// Arguments: transients (0, 1), pages shown after the opening (0, 1).
BENCHMARK(BM_OpenLogWithTransients)
    ->ArgNames({ "transients", "pages" })
    ->ArgsProduct({ { 0, 1 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace
