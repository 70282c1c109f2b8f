#pragma once
// The main window's "Export data" and "Export waveform" commands: show the Export Assistant
// for the active log window and run its export on a worker Thread.
#include <QObject>

#include <functional>

class TDlgExport;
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

    void Show(bool waveformOnly);

private:
    TVP& vp_;
    std::function<TVen*()> activeLog_;
    TDlgExport* dialog_ = nullptr;
};
