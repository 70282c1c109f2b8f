#pragma once
// A text export's progress while its worker runs, shown as a save shows its own: once the run
// has lasted LogOpening::SaveProgressDelayMs, a progress dialog over the Export Assistant with
// the records done and Cancel, which stops the run as the assistant's Cancel does. The worker's
// counters are read at a steady pace; the main thread never waits for the worker.
#include "export/TDlgExport.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace print {
class PrintProgressDialog;
}

class ExportRunProgress final : public QObject {
    Q_OBJECT
public:
    ExportRunProgress(TDlgExport& dialog, TDlgExport::RunProgress progress);
    // The run has ended: the progress goes.
    ~ExportRunProgress() override;

    ExportRunProgress(const ExportRunProgress&) = delete;
    ExportRunProgress& operator=(const ExportRunProgress&) = delete;

private:
    void poll();

    QPointer<TDlgExport> dialog_;
    TDlgExport::RunProgress progress_;
    QTimer timer_;
    QElapsedTimer started_;
    // A child of the Export Assistant, which may go first.
    QPointer<print::PrintProgressDialog> shown_;
    bool arrow_ = false;
};
