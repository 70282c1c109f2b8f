#pragma once
// The main window's "Export data" and "Export waveform" commands: show the Export Assistant
// for the active log window and run its export on a worker Thread.
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class ExportRunProgress;
class TDlgExport;
class Thread;
class TVP;
class TVen;

// The analyser's event list in the scratch folder is that of the last analyser download:
// the download marks the window it opened, and only that window's log converts the list.
void MarkAnalyserDownload(QObject& window);
bool IsLastAnalyserDownload(const QObject& window);

class ExportCommand : public QObject {
    Q_OBJECT
public:
    ExportCommand(TVP& mainWindow, std::function<TVen*()> activeLog, QObject* parent);
    // Stops a running export: the log windows may go after it.
    ~ExportCommand() override;

    void Show(bool waveformOnly);
    TDlgExport* Dialog() const;

    // `window` is closing: an export that reads its log is cancelled, and has ended and
    // removed its file, when this returns.
    void StopReading(const TVen& window);

private:
    void stopRunning();

    TVP& vp_;
    std::function<TVen*()> activeLog_;
    QPointer<TDlgExport> dialog_; // owned by the main window, which may delete it first
    const TVen* shownFor_ = nullptr; // the log window of the dialog's showing
    Thread* running_ = nullptr;
    const TVen* reading_ = nullptr; // the log window the running export reads
    std::unique_ptr<ExportRunProgress> runProgress_;
};
