#include "logwindow/pages/ScreensPage.h"

#include "logwindow/MostrarPantalla.h"
#include "logwindow/TVen.h"
#include "model/MapaDeBits.h"

namespace pages {

void ScreensPage::redraw()
{
    TVen& w = window();
    const int i = w.CurrentScreen;
    MostrarPantalla(&w,
        i >= 0 && std::size_t(i) < w.Screens.size() ? w.Screens[std::size_t(i)].get() : nullptr);
}

} // namespace pages
