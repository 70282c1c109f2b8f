#pragma once
// Ties a log window's page controller to the main window's shared controls, which the main
// window hands over: the controller's state is shown in the tool bars, graph and channel boxes,
// zoom buttons and page-dependent menu items while the window is the active one, and the
// user's clicks on those controls reach the active window's pages.
#include "charts/BuilderContext.h"
#include "logview/PageTable.h"
#include "logwindow/PageChrome.h"

#include <QPointer>

#include <array>
#include <vector>

class QAction;
class QCheckBox;
class QMdiArea;
class QToolBar;
class QWidget;
class TVen;

// The main window's controls a page steers. Any may be null (a main window without it); a
// command shown in several places lists each of its items.
struct PageChromeWidgets {
    QPointer<QWidget> mainWindow; // the owner: nothing is touched once it is gone
    QMdiArea* area = nullptr;
    std::array<QCheckBox*, GraphBoxCount> graphBoxes {};
    // In the order of charts::ChannelBox: the tool bar's boxes and View > Channels items.
    std::array<QCheckBox*, charts::ChannelBoxCount> channelBoxes {};
    std::array<QAction*, charts::ChannelBoxCount> channelItems {};
    QToolBar* timeZoomToolbar = nullptr;
    QToolBar* graphControlToolbar = nullptr;
    QToolBar* channelsToolbar = nullptr;
    QToolBar* eventsToolbar = nullptr;
    std::vector<QAction*> zoomIn, zoomOut, restoreZoom, colorPreferences, exportWaveform, cursors,
        legend, maxMinValues, cut, copy, paste, applyTime, leftVertScale, rightVertScale,
        transientsRestoreZoom;
    std::vector<QWidget*> timePickers;
    QAction* viewLegend = nullptr; // View > Legend, whose check the builders read
    QAction* viewChannels = nullptr; // the View > Channels submenu
    std::array<QAction*, LogPage::Count> pageItems {}; // View > Pages, by page
};

void BindPageChrome(const PageChromeWidgets& widgets, TVen& window);
