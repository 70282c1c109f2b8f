#include "logwindow/pages/ScreensPage.h"

#include "logwindow/MostrarPantalla.h"
#include "logwindow/TVen.h"

namespace pages {

void ScreensPage::redraw()
{
    TVen& w = window();
    MostrarPantalla(&w, screenAt(w, w.CurrentScreen));
}

} // namespace pages
