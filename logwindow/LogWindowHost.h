#pragma once

#include <QList>
#include <QStringList>

#include <string_view>
#include <utility>

class QMenu;
class TVen;

// What a log window needs of the main window. The main window implements it; a batch run or a
// test may use the defaults, which leave every main-window duty undone.
class LogWindowHost {
public:
    virtual ~LogWindowHost() = default;

    // Every log window of the program, in creation order.
    virtual QList<TVen*> logWindows() const { return {}; }
    // Set by the print-page command: the next activation of a log window only clears it.
    virtual bool takeSkipNextActivation() { return false; }
    // A log window is closing: drop its Windows-menu item, disable the log commands when it is
    // the last one.
    virtual void logWindowClosing(TVen& /*window*/) { }
    virtual void refreshActiveLog() { }
    // The event navigation buttons for the active log window.
    virtual void updateEventButtons() { }
    // The Save as command as if its button had been pressed, on this window.
    virtual void saveLogWindow(TVen& /*window*/) { }
    // Captions of the main window's eleven channel boxes: Canal1-Canal8, Canal12, Canal23, Canal31.
    virtual void setChannelCaptions(const QStringList& /*captions*/) { }
    // Flags the event commands of the main window consult.
    virtual void setTransientShown() { }
    virtual void setEventProfilesReady() { }
    virtual void setInrushShown() { }
    // Tool bars after a log has been prepared: Time & Zoom shown unless the log holds screens
    // only; Graphic Control and Events hidden; Channels shown.
    virtual void showToolbarsForNewLog(bool /*timeAndZoomVisible*/) { }
    virtual void addWindowMenuItem(TVen& /*window*/) { }
    // The window's charts exist: the pages whose colours every new window takes get them.
    virtual void applyNewWindowColors(TVen& /*window*/) { }
    virtual bool legendShown() const { return true; }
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
    // The active page of `window` changed or was shown again: the event box and its buttons
    // follow it.
    virtual void refillEventBox(TVen& /*window*/) { }
    virtual void showLoadingForm(bool /*show*/) { }
    // A pause with the event loop running, so the loading form can paint.
    virtual void delay(int /*milliseconds*/) { }
    // A text of the program's text table by name, and a line of one of its lists, in the
    // user's language; empty where the host has no table.
    virtual QString text(std::string_view /*name*/) const { return {}; }
    virtual QString textLine(std::string_view /*list*/, int /*index*/) const { return {}; }
    // The From and To pickers of the Time & Zoom tool bar, as date-times; 0 leaves a picker.
    virtual void setTimePickers(double /*from*/, double /*to*/) { }
    virtual std::pair<double, double> timePickers() const { return { 0, 0 }; }
    // Limits both pickers to the days of [first, last].
    virtual void limitTimePickers(double /*first*/, double /*last*/) { }
    // An error message box with an empty caption.
    virtual void showError(const QString& /*text*/) { }
    // A plain message box.
    virtual void showMessage(const QString& /*text*/) { }
    // The pop-up menu of a page's own picture or chart (Transients, Screens) or of the Summary
    // page's texts; null for none.
    virtual QMenu* pagePopupMenu(int /*page*/) const { return nullptr; }
    // Which Summary text (1 recording location, 2 client, 3 notes) the Edit commands act on;
    // a press on it also brings the Edit items in line with it.
    virtual void setSummaryEditFocus(int /*field*/) { }
    virtual void summaryEditPressed(int field) { setSummaryEditFocus(field); }
};
