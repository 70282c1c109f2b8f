#include "logwindow/pages/ScreensPage.h"

#include "logwindow/MostrarPantalla.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/PageClasses.h"

namespace pages {

void ScreensPage::showFirstItems()
{
    TVen& w = window();
    if (w.count(CountScreens) == 0)
        return;
    w.CurrentScreen = 0;
    w.ScreenZoom = 1;
    MostrarPantalla(&w, w.Screens.front().get());
}

void ScreensPage::redraw()
{
    TVen& w = window();
    MostrarPantalla(&w, screenAt(w, w.CurrentScreen));
}

template<> std::unique_ptr<LogWindowPage> MakePageOf<LogPage::Screens>(PageController& pages)
{
    return std::make_unique<ScreensPage>(pages, LogPage::Screens);
}

} // namespace pages
