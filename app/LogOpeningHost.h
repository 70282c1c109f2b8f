#pragma once

#include "logwindow/LogWindowHost.h"

#include <QString>

#include <array>
#include <functional>
#include <string_view>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// What opening and saving logs needs of the main window, beyond what a log window needs. The
// main window implements it; the batch check runs on a headless implementation.
class LogOpeningHost : public LogWindowHost {
public:
    // The area log windows live in; null when no window may be shown (batch check).
    virtual QMdiArea* mdiArea() { return nullptr; }
    // Puts a new, still hidden log window into the area as an MDI child that frees it when
    // closed; a host without an area keeps it out of sight.
    virtual void addLogWindow(TVen& window);
    // Makes the window the active one, in front of the others; the default activates its MDI
    // child in mdiArea().
    virtual void activateLogWindow(TVen& window);
    // A text of the program's text table by name, in the user's language; the default gives
    // the English table.
    QString text(std::string_view name) const override;
    QString textLine(std::string_view list, int index) const override;
    // Parent of file dialogs and message boxes.
    virtual QWidget* dialogWindow() { return nullptr; }
    // The three identity texts of the last identified instrument become "X".
    virtual void clearIdentity() { }
    // Serial number, firmware and model of the last identified instrument.
    virtual std::array<QString, 3> instrumentIdentity() const { return { "X", "X", "X" }; }
    // Enables the commands that need an open log.
    virtual void setFileCommands(bool /*logOpen*/) { }
    virtual void enableZoomIn(bool /*enabled*/) { }
    // A Kelmarind limit file chosen in the Open dialog.
    virtual void openLimitFile(const QString& /*path*/) { }
    virtual bool isSdCardRoot(const QString& /*path*/) const { return false; }
    // Close all: the Time & Zoom, Events, Graphic Control and Channels tool bars go, with
    // their View menu items unchecked and disabled.
    virtual void hideLogToolbars() { }
    virtual void clearSplashPending() { }
    // Read by the wzd reader: failures raise instead of showing a box.
    virtual void setBatchMode(bool /*on*/) { }
    // The program's temporary folder, with a trailing separator.
    virtual QString tempFolder() const { return {}; }

    void keepResponsive() override
    {
        if (openingPump)
            openingPump();
    }
    // Set by the opening under way while its new window prepares its views.
    std::function<void()> openingPump;
};

// A new MDI child of a log window: freed when closed, hidden until the log is prepared, then
// maximised (600 x 386 when restored), activating the window; fitted to the area whenever shown.
void SetUpLogWindowChild(QMdiSubWindow& child, TVen& window);
