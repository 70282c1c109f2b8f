// How long each command of the main window holds it on a long log (LUMARIX_BENCH_RECORDS trend
// records a second, a million unless set, with ten transients), offscreen: the longest stretch
// in which the event loop does not run, measured by a timer that fires at every turn of it.
// Print current page on every page of the log (a Spreadsheet printout is agreed to and
// cancelled three seconds into its printing), Copy on every page that offers it, the
// statistics of the default parameter, the spreadsheet's kind filter, Export waveform and
// Save as. Reported as one counter per command, in milliseconds.
#include "SyntheticRecords.h"

#include "app/LogOpeningMainWindow.h"
#include "app/PageFileCommands.h"
#include "app/PanelHostMainWindow.h"
#include "app/TVP.h"
#include "app/Utilities.h"
#include "export/TDlgExport.h"
#include "logfile/WzdWriter.h"
#include "logwindow/TVen.h"
#include "print/PrintProgressDialog.h"
#include "sheet/SpreadFilterDialog.h"
#include "sheet/SpreadsheetPage.h"
#include "stats/StatsPage.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

namespace {

// The longest time between two turns of the event loop while it watches.
class HoldWatch {
public:
    HoldWatch()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { turn(); });
    }
    double measure(const std::function<void()>& command)
    {
        longest_ = 0;
        clock_.start();
        last_ = 0;
        timer_.start();
        command();
        turn();
        timer_.stop();
        return double(longest_) / 1e6;
    }

private:
    void turn()
    {
        const qint64 now = clock_.nsecsElapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0, longest_ = 0;
};

// Calls `step` at every turn of the event loop until it says it is done.
void whileModal(const std::function<bool()>& step)
{
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, step] {
        if (step())
            poll->deleteLater();
    });
    poll->start();
}

void BM_CommandHolds(benchmark::State& state)
{
    QTemporaryDir dir;
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    qputenv("LUMARIX_UPDATE_POINTERS", "http://127.0.0.1:1/a http://127.0.0.1:1/b");
    SetBatchMessages(true);
    const QString path = dir.filePath(QStringLiteral("long.wzd"));
    {
        LogDocument document;
        bench::FillTransientLog(document, 10);
        if (!logfile::SaveWzdFile(path.toStdString(), document)) {
            state.SkipWithError("the log could not be written");
            return;
        }
    }
    TVP window;
    LogOpeningMainWindow logs { window };
    PanelHostMainWindow host { window, logs };
    PageFileCommands files { window, logs };
    window.resize(1024, 700);
    window.show();
    HoldWatch watch;
    std::map<std::string, double> holds;
    for (auto _ : state) {
        holds["open"] = watch.measure([&] {
            window.OpenFromCommandLine(path);
            QCoreApplication::processEvents();
        });
        TVen* log = logs.ActiveLog();
        if (!log) {
            state.SkipWithError("the log did not open");
            return;
        }
        for (int page = 0; page < LogPage::Count; ++page) {
            if (!log->HojaPestanyas->isTabVisible(page))
                continue;
            const std::string name = std::to_string(page);
            holds["page " + name + " shown"] =
                watch.measure([&] { log->HojaPestanyas->setCurrentIndex(page); });
            QElapsedTimer printing;
            files.ConfirmPages = [&](int) {
                printing.start();
                return true;
            };
            whileModal([&] {
                auto* progress =
                    qobject_cast<print::PrintProgressDialog*>(QApplication::activeModalWidget());
                if (!progress || !printing.isValid() || printing.elapsed() < 3000)
                    return false;
                progress->cancelButton()->click();
                return true;
            });
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
            holds["print page " + name] =
                watch.measure([&] { files.PrintCurrentPage(*printer, false); });
            if (window.EditCopy->isEnabled())
                holds["copy page " + name] = watch.measure([&] { window.EditCopy->trigger(); });
        }
        log->HojaPestanyas->setCurrentIndex(LogPage::Statistics);
        if (log->Statistics)
            holds["statistics"] =
                watch.measure([&] { log->Statistics->MostrarEstadisticasPorDefecto(); });
        log->HojaPestanyas->setCurrentIndex(LogPage::Spreadsheet);
        if (log->Spreadsheet)
            for (const bool none : { true, false }) {
                whileModal([none] {
                    auto* filter =
                        qobject_cast<sheet::SpreadFilterDialog*>(QApplication::activeModalWidget());
                    if (!filter)
                        return false;
                    if (none)
                        filter->LblNoneClick();
                    else
                        filter->LblAllClick();
                    filter->BtnFilterClick();
                    return true;
                });
                holds[none ? "filter none" : "filter all"] =
                    watch.measure([&] { log->Spreadsheet->BtnFilterClick(); });
            }
        log->HojaPestanyas->setCurrentIndex(LogPage::Transients);
        const QString exported = dir.filePath(QStringLiteral("waveform.txt"));
        bool started = false;
        whileModal([&] {
            auto* dialog = qobject_cast<TDlgExport*>(QApplication::activeModalWidget());
            if (!dialog)
                return false;
            if (!started) {
                dialog->EditFilename->setText(exported);
                dialog->BotonOKClick();
                started = true;
                return false;
            }
            if (dialog->Running())
                return false;
            dialog->done(QDialog::Accepted);
            return true;
        });
        holds["export waveform"] =
            watch.measure([&] { window.TransientsExportWaveform->trigger(); });
        holds["save as"] = watch.measure(
            [&] { logs.opening().SaveAs(*log, dir.filePath(QStringLiteral("saved.wzd"))); });
        log->Modified = 0;
        window.MdiArea->closeAllSubWindows();
    }
    for (const auto& [command, hold] : holds)
        state.counters[command] = 1000 * hold;
    state.counters["records"] = bench::RecordCount();
    SetBatchMessages(false);
}
BENCHMARK(BM_CommandHolds)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
