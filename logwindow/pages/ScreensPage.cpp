#include "logwindow/pages/ScreensPage.h"

#include "logwindow/MostrarPantalla.h"
#include "logwindow/TVen.h"
#include "logwindow/pages/PageClasses.h"

namespace pages {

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
