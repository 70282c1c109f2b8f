#pragma once
// The main window's "Export data" and "Export waveform" commands: show the Export Assistant
// for the active log window and run its export on a worker Thread.
#include <QObject>

#include <functional>

class TDlgExport;
class TVP;
class TVen;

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
