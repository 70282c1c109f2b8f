#pragma once
// What a log window needs of the main window, split by role: the list of log windows and their
// menu, the main window's controls that follow the active log, the chart options and the chart
// panels' host, the texts and message boxes, and the pop-up menus and Summary edit targets. The
// main window implements every role through LogWindowHost; code that needs one role takes that
// role. A batch run or a test may use the defaults, which leave every main-window duty undone.
#include <QList>
#include <QStringList>

#include <string_view>
#include <utility>

class QMenu;
class TVen;
namespace charts {
class PanelHost;
}

// The log windows of the program and the Windows menu.
class LogWindowList {
public:
    virtual ~LogWindowList() = default;

    // Every log window of the program, in creation order.
    virtual QList<TVen*> logWindows() const { return {}; }
    // Set by the print-page command: the next activation of a log window only clears it.
    virtual bool takeSkipNextActivation() { return false; }
    // A log window is closing: drop its Windows-menu item, disable the log commands when it is
    // the last one.
    virtual void logWindowClosing(TVen& /*window*/) { }
    virtual void addWindowMenuItem(TVen& /*window*/) { }
    virtual void refreshActiveLog() { }
    // The Save as command as if its button had been pressed, on this window.
    virtual void saveLogWindow(TVen& /*window*/) { }
    virtual void showLoadingForm(bool /*show*/) { }
    // A pause with the event loop running, so the loading form can paint.
    virtual void delay(int /*milliseconds*/) { }
    // Called now and then while a hidden new window prepares its views from a long log: the
    // opener may show its progress and return to the event loop meanwhile.
    virtual void keepResponsive() { }
};

// The main window's tool bars, channel boxes, event commands and time pickers, which follow the
// active log window.
class LogWindowControls {
public:
    virtual ~LogWindowControls() = default;

    // The event navigation buttons for the active log window.
    virtual void updateEventButtons() { }
    // Captions of the main window's eleven channel boxes: Canal1-Canal8, Canal12, Canal23, Canal31.
    virtual void setChannelCaptions(const QStringList& /*captions*/) { }
    // Flags the event commands of the main window consult.
    virtual void setTransientShown() { }
    virtual void setEventProfilesReady() { }
    virtual void setInrushShown() { }
    // Tool bars after a log has been prepared: Time & Zoom shown unless the log holds screens
    // only; Graphic Control and Events hidden; Channels shown.
    virtual void showToolbarsForNewLog(bool /*timeAndZoomVisible*/) { }
    // The active page of `window` changed or was shown again: the event box and its buttons
    // follow it.
    virtual void refillEventBox(TVen& /*window*/) { }
    // The From and To pickers of the Time & Zoom tool bar, as date-times; 0 leaves a picker.
    virtual void setTimePickers(double /*from*/, double /*to*/) { }
    virtual std::pair<double, double> timePickers() const { return { 0, 0 }; }
    // Limits both pickers to the days of [first, last].
    virtual void limitTimePickers(double /*first*/, double /*last*/) { }
};

// The program-wide options of the charts: colours, legends, redraw, cursors and max/min marks.
class LogChartOptions {
public:
    virtual ~LogChartOptions() = default;

    // The window's charts exist: the pages whose colours every new window takes get them.
    virtual void applyNewWindowColors(TVen& /*window*/) { }
    virtual bool legendShown() const { return true; }
    // While a page prints, the legends are shown and hidden without redrawing the page: a
    // redraw of a long log's page costs seconds and changes nothing on paper.
    virtual bool printingPage() const { return false; }
    // The main window's choice to redraw at once when a box or event changes.
    virtual bool redrawOnCheck() const { return true; }
    // The active log window's cursor pair and max/min marks, as the main window's buttons show.
    virtual bool cursorsOn() const { return false; }
    virtual void setCursorsOn(bool /*on*/) { }
    virtual bool maxMinOn() const { return false; }
    virtual void setMaxMinOn(bool /*on*/) { }
    // The page of `window` was drawn anew while the max/min marks are on: they are computed
    // again for its new series.
    virtual void showMaxMinMarks(TVen& /*window*/) { }
    // The option put into state `on` and applied to the active log window, whatever state it
    // was in: a window that becomes the active one gets what the option shows.
    virtual void applyCursors(bool on) { setCursorsOn(on); }
    virtual void applyMaxMin(bool on) { setMaxMinOn(on); }
    // What the chart panels of a new window ask of the main window; null leaves them without
    // colours, pop-up menu and refreshes.
    virtual charts::PanelHost* panelHost() const { return nullptr; }
};

// The program's texts in the user's language, and its message boxes.
class LogWindowTexts {
public:
    virtual ~LogWindowTexts() = default;

    // A text of the program's text table by name, and a line of one of its lists; empty where
    // the host has no table.
    virtual QString text(std::string_view /*name*/) const { return {}; }
    virtual QString textLine(std::string_view /*list*/, int /*index*/) const { return {}; }
    // An error message box with an empty caption.
    virtual void showError(const QString& /*text*/) { }
    // A plain message box.
    virtual void showMessage(const QString& /*text*/) { }
};

// The main window's pop-up menus over a page, and the target of its Edit commands.
class LogWindowMenus {
public:
    virtual ~LogWindowMenus() = default;

    // The pop-up menu of a page's own picture or chart (Transients, Screens) or of the Summary
    // page's texts; null for none.
    virtual QMenu* pagePopupMenu(int /*page*/) const { return nullptr; }
    // Which Summary text (1 recording location, 2 client, 3 notes) the Edit commands act on;
    // a press on it also brings the Edit items in line with it.
    virtual void setSummaryEditFocus(int /*field*/) { }
    virtual void summaryEditPressed(int field) { setSummaryEditFocus(field); }
};

class LogWindowHost : public LogWindowList,
                      public LogWindowControls,
                      public LogChartOptions,
                      public LogWindowTexts,
                      public LogWindowMenus { };
