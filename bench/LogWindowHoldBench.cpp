// How long each command of the main window holds it on a long log (LUMARIX_BENCH_RECORDS trend
// records a second, a million unless set, with ten transients), offscreen: the longest stretch
// in which the event loop does not run, measured by a timer that fires at every turn of it.
// Print current page on every page of the log (a Spreadsheet printout is agreed to and
// cancelled three seconds into its printing), Copy on every page that offers it, the
// statistics of the default parameter, the spreadsheet's kind filter, Export waveform and
// Save as. Reported as one counter per command, in milliseconds.
// LUMARIX_BENCH_OPENING_ONLY=1 times the opening alone, three times, for a series of loads.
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
#include <QListWidget>
#include <QMdiArea>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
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
        return double(longest_) / 1e9; // seconds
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

// Acts on the modal window on top every 20 ms: a message box is closed, anything else is
// handed to the script of the command at hand.
class ModalScript {
public:
    ModalScript()
    {
        poll_.setInterval(20);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* top = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(top))
                box->done(QMessageBox::Ok);
            else if (top && script)
                script(top);
        });
        poll_.start();
    }
    std::function<void(QWidget*)> script;

private:
    QTimer poll_;
};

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
    ModalScript modal;
    std::map<std::string, double> holds;
    // Each figure as it comes: a long log takes a while.
    const auto note = [&holds](const std::string& command, double seconds) {
        holds[command] = seconds;
        std::fprintf(stderr, "%s: %.0f ms\n", command.c_str(), 1000 * seconds);
    };
    const auto open = [&] {
        return watch.measure([&] {
            window.OpenFromCommandLine(path);
            QCoreApplication::processEvents();
        });
    };
    for (auto _ : state) {
        if (qEnvironmentVariableIntValue("LUMARIX_BENCH_OPENING_ONLY") == 1) {
            for (const char* time : { "open 1", "open 2", "open 3" }) {
                note(time, open());
                window.MdiArea->closeAllSubWindows();
                // The closed log is freed before the next opening is timed.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QCoreApplication::processEvents();
            }
            continue;
        }
        note("open", open());
        TVen* log = logs.ActiveLog();
        if (!log) {
            state.SkipWithError("the log did not open");
            return;
        }
        for (int page = 0; page < LogPage::Count; ++page) {
            if (!log->HojaPestanyas->isTabVisible(page))
                continue;
            const std::string name = std::to_string(page);
            note("page " + name + " shown",
                watch.measure([&] { log->HojaPestanyas->setCurrentIndex(page); }));
            QElapsedTimer printing;
            files.ConfirmPages = [&](int) {
                printing.start();
                return true;
            };
            modal.script = [&](QWidget* top) {
                auto* progress = qobject_cast<print::PrintProgressDialog*>(top);
                if (progress && printing.isValid() && printing.elapsed() >= 3000)
                    progress->cancelButton()->click();
            };
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
            note("print page " + name,
                watch.measure([&] { files.PrintCurrentPage(*printer, false); }));
            modal.script = nullptr;
            if (window.EditCopy->isEnabled())
                note("copy page " + name, watch.measure([&] { window.EditCopy->trigger(); }));
        }
        log->HojaPestanyas->setCurrentIndex(LogPage::Statistics);
        if (log->Statistics)
            note("statistics",
                watch.measure([&] { log->Statistics->MostrarEstadisticasPorDefecto(); }));
        log->HojaPestanyas->setCurrentIndex(LogPage::Spreadsheet);
        if (log->Spreadsheet) {
            // One kind left out, then all of them back.
            for (const bool all : { false, true }) {
                modal.script = [all](QWidget* top) {
                    auto* filter = qobject_cast<sheet::SpreadFilterDialog*>(top);
                    if (!filter)
                        return;
                    filter->LblAllClick();
                    if (!all && filter->CLBParams->count() > 0)
                        filter->CLBParams->item(0)->setCheckState(Qt::Unchecked);
                    filter->BtnFilterClick();
                };
                note(all ? "filter all" : "filter one left out",
                    watch.measure([&] { log->Spreadsheet->BtnFilterClick(); }));
            }
        }
        log->HojaPestanyas->setCurrentIndex(LogPage::Transients);
        const QString exported = dir.filePath(QStringLiteral("waveform.txt"));
        bool started = false;
        modal.script = [&](QWidget* top) {
            auto* dialog = qobject_cast<TDlgExport*>(top);
            if (!dialog)
                return;
            if (!started) {
                dialog->EditFilename->setText(exported);
                dialog->BotonOKClick();
                started = true;
            } else if (!dialog->Running()) {
                dialog->done(QDialog::Accepted);
            }
        };
        note("export waveform", watch.measure([&] { window.TransientsExportWaveform->trigger(); }));
        modal.script = nullptr;
        note("save as", watch.measure([&] {
            logs.opening().SaveAs(*log, dir.filePath(QStringLiteral("saved.wzd")));
        }));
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
