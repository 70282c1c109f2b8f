/*
 * Shows one stored screen at a magnification kept by the page. The window holds the current
 * screen's number and the page holds zoom_, so a redraw combines the two.
 */
#include "logwindow/pages/ScreensPage.h"

#include "logwindow/MostrarPantalla.h"
#include "logwindow/PageChrome.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/PageClasses.h"

#include <algorithm>

namespace pages {

void ScreensPage::showFirstItems()
{
    TVen& w = window();
    // Without screens the list is empty and front() below would be undefined.
    if (w.count(CountScreens) == 0)
        return;
    w.CurrentScreen = 0;
    zoom_ = kSmallestZoom;
    MostrarPantalla(&w, w.Screens.front().get(), zoom_);
}

void ScreensPage::redraw()
{
    TVen& w = window();
    MostrarPantalla(&w, screenAt(w, w.CurrentScreen), zoom_);
}

void ScreensPage::stepZoom(int step)
{
    // Clamped at both ends: at 3 a step of +1 stays at 3, and a step of 0 returns to 1.
    zoom_ = step == 0 ? kSmallestZoom : std::clamp(zoom_ + step, kSmallestZoom, kLargestZoom);
    refreshZoomButtons();
    pages_.notify();
    redraw();
}

void ScreensPage::refreshZoomButtons() const
{
    PageChrome& c = chrome();
    c.zoomIn = zoom_ != kLargestZoom;
    c.zoomOut = c.restoreZoom = zoom_ != kSmallestZoom;
}

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::Screens>(PageController& pages)
{
    return std::make_unique<ScreensPage>(pages, LogPage::Screens);
}

} // namespace pages
