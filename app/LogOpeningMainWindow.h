#pragma once

#include "app/LogOpening.h"
#include "app/LogOpeningHost.h"

#include <QObject>

class EventBoxCommands;
class ExportCommand;
class QMimeData;
struct PageChromeWidgets;
class TVP;

// Connects the main window's file commands, drops, command line and second starts to the
// opening and saving of logs, and carries out the main-window side of a log window's life.
class LogOpeningMainWindow : public QObject, public LogOpeningHost {
    Q_OBJECT
public:
    explicit LogOpeningMainWindow(TVP& mainWindow);

    LogOpening& opening() { return opening_; }
    EventBoxCommands& eventBox() { return *eventBox_; }
    ExportCommand& exportCommand() { return *export_; }
    TVen* ActiveLog() const;

    // Files dropped on the main window: the local files of the drop, in its order, opened once
    // nothing holds the program.
    void DropFilesMessage(const QMimeData& drop);
    // Enables or disables what needs an open log.
    void SetFileCommands(bool logOpen);
    // The main window in line with the active log window.
    void RefreshActiveLog();

    QList<TVen*> logWindows() const override;
    void addLogWindow(TVen& window) override;
    bool takeSkipNextActivation() override;
    void logWindowClosing(TVen& window) override;
    void refreshActiveLog() override { RefreshActiveLog(); }
    void updateEventButtons() override;
    void saveLogWindow(TVen& window) override { opening_.BotonSaveFileClick(window); }
    void setChannelCaptions(const QStringList& captions) override;
    void setTransientShown() override;
    void setEventProfilesReady() override;
    void setInrushShown() override;
    void showToolbarsForNewLog(bool timeAndZoomVisible) override;
    void addWindowMenuItem(TVen& window) override;
    void applyNewWindowColors(TVen& window) override;
    bool legendShown() const override;
    bool printingPage() const override;
    bool redrawOnCheck() const override;
    void showLoadingForm(bool show) override;
    void delay(int milliseconds) override;

    QString text(std::string_view name) const override;
    QString textLine(std::string_view list, int index) const override;
    QMdiArea* mdiArea() override;
    QWidget* dialogWindow() override;
    void clearIdentity() override;
    std::array<QString, 3> instrumentIdentity() const override;
    void setFileCommands(bool logOpen) override { SetFileCommands(logOpen); }
    void enableZoomIn(bool enabled) override;
    void setTimePickers(double from, double to) override;
    std::pair<double, double> timePickers() const override;
    void limitTimePickers(double first, double last) override;
    void showError(const QString& text) override;
    void showMessage(const QString& text) override;
    QMenu* pagePopupMenu(int page) const override;
    void setSummaryEditFocus(int field) override;
    void summaryEditPressed(int field) override;
    bool cursorsOn() const override;
    void setCursorsOn(bool on) override;
    bool maxMinOn() const override;
    void setMaxMinOn(bool on) override;
    void showMaxMinMarks(TVen& window) override { Q_EMIT MaxMinMarksDue(window); }
    void applyCursors(bool on) override;
    void applyMaxMin(bool on) override;
    // The chart panels' host that every log window opened from now on hands to its panels.
    void setPanelHost(charts::PanelHost* host) { panelHost_ = host; }
    charts::PanelHost* panelHost() const override { return panelHost_; }
    void refillEventBox(TVen& window) override;
    void hideLogToolbars() override;
    void clearSplashPending() override;
    void setBatchMode(bool on) override;
    QString tempFolder() const override;
    void openLimitFile(const QString& path) override;
    bool isSdCardRoot(const QString& path) const override;

Q_SIGNALS:
    void MaxMinMarksDue(TVen& window);
    // A press on a Summary text: the Edit items follow it, as when the Edit menu opens.
    void SummaryEditPressed();

protected:
    // Files dropped on the main window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The main window's controls the log windows' pages steer.
    PageChromeWidgets pageChromeWidgets() const;

    TVP& vp_;
    LogOpening opening_;
    EventBoxCommands* eventBox_ = nullptr;
    ExportCommand* export_ = nullptr;
    charts::PanelHost* panelHost_ = nullptr;
};
