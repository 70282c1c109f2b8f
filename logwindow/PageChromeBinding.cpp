/*
 * Ties the main window's shared controls to one log window, in both directions. A change of the
 * page state reaches the widgets through chromeChanged, and a user's click is written into that
 * state before the page controller acts on it. Since several log windows can be bound to the same
 * widgets, both directions first ask whether this window is the active one. Activating a window
 * refreshes its times, its boxes and then its page.
 */
#include "logwindow/PageChromeBinding.h"

#include "logwindow/LogWindowHost.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/ScreensPage.h"
#include "logwindow/pages/TransientsPage.h"

#include <QAction>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

namespace {

void setBox(QCheckBox* box, QAction* item, const BoxState& state)
{
    if (box) {
        // Signals stay blocked while state is copied in, so showing a page does not run handlers
        // as if the user had changed the box.
        const QSignalBlocker quiet(box);
        box->setChecked(state.checked);
        box->setEnabled(state.enabled);
    }
    if (item) {
        const QSignalBlocker quiet(item);
        item->setChecked(state.checked);
        item->setEnabled(state.enabled);
    }
}

void enable(const std::vector<QAction*>& items, bool on)
{
    for (QAction* item : items)
        if (item)
            item->setEnabled(on);
}

void show(const PageChromeWidgets& w, const PageChrome& c)
{
    // Graph boxes have no menu item to keep in step, hence the null action.
    for (int i = 0; i < GraphBoxCount; ++i)
        setBox(w.graphBoxes[std::size_t(i)], nullptr, c.graph[std::size_t(i)]);
    for (int i = 0; i < charts::ChannelBoxCount; ++i)
        setBox(w.channelBoxes[std::size_t(i)], w.channelItems[std::size_t(i)],
            c.channels[std::size_t(i)]);
    const std::pair<QToolBar*, bool> bars[] = { { w.timeZoomToolbar, c.timeZoomToolbar },
        { w.graphControlToolbar, c.graphControlToolbar }, { w.channelsToolbar, c.channelsToolbar },
        { w.eventsToolbar, c.eventsToolbar } };
    for (const auto& [bar, visible] : bars)
        if (bar)
            bar->setVisible(visible);
    if (w.channelsToolbar)
        w.channelsToolbar->setEnabled(c.channelsToolbarEnabled);
    enable(w.zoomIn, c.zoomIn);
    enable(w.zoomOut, c.zoomOut);
    enable(w.restoreZoom, c.restoreZoom);
    enable(w.transientsRestoreZoom, c.transientsRestoreZoom);
    enable(w.colorPreferences, c.colorPreferences);
    enable(w.exportWaveform, c.exportWaveform);
    enable(w.cursors, c.cursors);
    enable(w.legend, c.legend);
    enable(w.maxMinValues, c.maxMinValues);
    enable(w.cut, c.cut);
    enable(w.copy, c.copy);
    enable(w.paste, c.paste);
    enable(w.applyTime, c.timeRange);
    if (w.viewChannels)
        w.viewChannels->setEnabled(c.viewChannels);
    enable(w.leftVertScale, c.leftVertScale);
    enable(w.rightVertScale, c.rightVertScale);
    for (QWidget* picker : w.timePickers)
        if (picker)
            picker->setEnabled(c.timeRange);
    // The item of the page shown is checked, none on a page without one.
    for (int page = 0; page < LogPage::Count; ++page)
        if (QAction* item = w.pageItems[std::size_t(page)])
            item->setChecked(page == c.pagesItem);
}

} // namespace

void BindPageChrome(const PageChromeWidgets& widgets, TVen& window)
{
    PageController& pages = *window.PageControl;
    // The callbacks below outlive this call, so they capture a copy of the widget pointers, not
    // the caller's reference.
    const PageChromeWidgets w = widgets;
    // Evaluated at each event, not once at binding, because the active window changes. Without a
    // main window or area there is no active subwindow, and the guarded callbacks do nothing.
    const auto active = [w, &window] {
        QMdiSubWindow* sub = w.mainWindow && w.area ? w.area->activeSubWindow() : nullptr;
        return sub && sub->isAncestorOf(&window);
    };
    pages.chromeChanged = [w, active](const PageChrome& c) {
        if (w.mainWindow && active())
            show(w, c);
    };
    // An item that cannot be checked counts as legends shown; otherwise the state starts from the
    // item's present check.
    if (w.viewLegend)
        pages.chrome().legendChecked = !w.viewLegend->isCheckable() || w.viewLegend->isChecked();

    // Listens to clicked, which setChecked does not emit, so only the user's clicks reach the
    // handler. With the page controller as context, the connections end when it is destroyed.
    const auto onClick = [&](QCheckBox* box, auto handler) {
        if (box)
            QObject::connect(box, &QCheckBox::clicked, &pages, [active, handler](bool on) {
                if (active())
                    handler(on);
            });
    };
    for (int i = 0; i < GraphBoxCount; ++i)
        onClick(w.graphBoxes[std::size_t(i)], [&pages, i](bool on) {
            // The state is stored first so that the controller finds the new check when it handles
            // the click.
            pages.chrome().graph[std::size_t(i)].checked = on;
            pages.GraphBoxClicked(i);
        });
    for (int i = 0; i < charts::ChannelBoxCount; ++i)
        onClick(w.channelBoxes[std::size_t(i)], [&pages, i](bool on) {
            pages.chrome().channels[std::size_t(i)].checked = on;
            pages.CanalClick(i);
        });
    if (w.viewLegend)
        QObject::connect(w.viewLegend, &QAction::toggled, &pages, [&pages, &window, active](bool on) {
            // Legends change in every bound window, active or not, so that they agree with the
            // shared item; the redraw is left to the active window, and to times when no page is
            // printing.
            pages.ShowLegends(on);
            if (active() && !window.host().printingPage())
                pages.RedibujarPagina();
        });
    const auto onTrigger = [&](const std::vector<QAction*>& items, auto handler) {
        for (QAction* item : items)
            if (item)
                QObject::connect(item, &QAction::triggered, &pages, [active, handler] {
                    if (active())
                        handler();
                });
    };
    // On the Screens page the zoom commands magnify the screen.
    auto& screensPage = static_cast<pages::ScreensPage&>(pages.page(LogPage::Screens));
    // Asked at the moment of the command, as the same buttons serve chart zoom on other pages. The
    // step is 1 for in, -1 for out and 0 for restore.
    const auto screens = [&window] { return window.IndiceHoja() == LogPage::Screens; };
    onTrigger(w.zoomIn, [&window, &screensPage, screens] {
        screens() ? screensPage.stepZoom(1) : window.ZoomMas();
    });
    onTrigger(w.zoomOut, [&window, &screensPage, screens] {
        screens() ? screensPage.stepZoom(-1) : window.ZoomMenos();
    });
    onTrigger(w.restoreZoom, [&window, &screensPage, screens] {
        screens() ? screensPage.stepZoom(0) : window.RestaurarZoom();
    });
    onTrigger(w.transientsRestoreZoom, [&pages] {
        static_cast<pages::TransientsPage&>(pages.page(LogPage::Transients)).restoreBandZoom();
    });
    onTrigger(w.applyTime, [&window] { window.AplicarTiempo(); });
    // A window that becomes the active one shows its page's controls.
    if (w.area)
        QObject::connect(
            w.area, &QMdiArea::subWindowActivated, &pages, [&pages, &window](QMdiSubWindow* sub) {
                // The signal also arrives with null when no subwindow is active, and for other log
                // windows. A window whose views are not ready is passed over. The dates and time
                // bar are set before the page's checks are restored, and the page change comes
                // last, when the checks are in place.
                if (sub && sub->isAncestorOf(&window) && window.ViewsReady) {
                    window.AjustarFechasLog();
                    window.AjustarBarraTiempo();
                    pages.RestaurarChecksPagina();
                    pages.CambiarPagina();
                }
            });
}
