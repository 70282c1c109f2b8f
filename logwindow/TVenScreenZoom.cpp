// The Screens page's magnification and the zoom commands that follow it.
#include "logwindow/MostrarPantalla.h"
#include "logwindow/PageController.h"
#include "logwindow/TVen.h"

#include <algorithm>

namespace {

constexpr int kSmallest = 1;
constexpr int kLargest = 3;

} // namespace

// Step 0 goes back to the smallest magnification; other steps are added and held within 1 to 3, so
// +1 at 3 stays at 3.
void TVen::ZoomScreen(int step)
{
    const int zoom = std::clamp(ScreenZoom, kSmallest, kLargest);
    ScreenZoom = step == 0 ? kSmallest : std::clamp(zoom + step, kSmallest, kLargest);
    RefreshScreenZoomButtons();
    PageControl->notify();
    MostrarPantalla(this, screenAt(*this, CurrentScreen));
}

void TVen::RefreshScreenZoomButtons()
{
    // Only sets the flags; the caller's notify() must follow for them to be passed on.
    PageChrome& chrome = PageControl->chrome();
    chrome.zoomIn = ScreenZoom != kLargest;
    chrome.zoomOut = chrome.restoreZoom = ScreenZoom != kSmallest;
}
